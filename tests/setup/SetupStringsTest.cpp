// The string table: the ids the program loads, and nothing for the ids it lacks.
#include <gtest/gtest.h>

#include "SetupStrings.h"

TEST(SetupStrings, HoldsTheTextsByIdAndNothingElse) {
    EXPECT_EQ(LoadSetupString(kStrExitQuestion), "Setup is not complete. Exit setup?");
    EXPECT_EQ(LoadSetupString(kStrUnpackError), "Unpack error.");
    EXPECT_EQ(LoadSetupString(kStrCannotCreateFolder), "Can't create target directory.");
    EXPECT_EQ(LoadSetupString(kStrUninstallKey), "AlbavistaV2");
    EXPECT_EQ(LoadSetupString(kStrApplicationFile), "albavis");
    for (int id : {0, 2, 3, 6, 8, 11, 13, 14, 15, 16, 17, 25, 26, 37}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(LoadSetupString(id), "");
    }
    for (int id = 1; id <= 36; ++id) EXPECT_LE(LoadSetupString(id).size(), 1023u) << id;
}
