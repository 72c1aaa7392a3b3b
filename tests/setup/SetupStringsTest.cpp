// The string table: every text by id, exactly, and nothing for the ids it lacks.
#include <gtest/gtest.h>

#include <map>

#include "SetupStrings.h"

TEST(SetupStrings, HoldsTheTextsByIdAndNothingElse) {
    // Paths follow this platform: the fallback base is a Unix folder, programs carry no ".exe".
    const std::map<int, std::string> kTexts = {
        {1,
         "Welcome to the Albavista setup program. This program will install Albavista on your "
         "computer."},
        {4, "Welcome!"},
        {5, "License Agreement"},
        {7, "Choose destination folder"},
        {9, "Finish"},
        {10, "I agree."},
        {12, "Albavista"},
        {18,
         "Select the folder where you would like Albavista to be installed. Click Next to "
         "continue."},
        {19, "Browse..."},
        {20, "Click Finish to install Albavista and exit setup program."},
        {21, "Destination folder"},
        {22, "/opt/Tessaray/Albavista/"},
        {23, "Unpack error."},
        {24, "Setup was successfully finished."},
        {27, "Setup is not complete. Exit setup?"},
        {28, "Albavista"},
        {29, "Albavista"},
        {30, "Albavista (remove only)"},
        {31, "Can't create target directory."},
        {32, "Launch Albavista"},
        {34, "Albavista"},
        {35, "albavis"},
        {36, "AlbavistaV2"},
    };
    for (int id = 0; id <= 37; ++id) {
        SCOPED_TRACE(id);
        if (id == 33) {
            // Loaded nowhere; its text is ours to choose.
            EXPECT_LE(LoadSetupString(id).size(), 1023u);
            continue;
        }
        const auto expected = kTexts.find(id);
        EXPECT_EQ(LoadSetupString(id), expected == kTexts.end() ? "" : expected->second);
    }
}
