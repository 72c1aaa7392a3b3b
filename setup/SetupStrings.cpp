// The string table. Paths and file names follow this platform: the programs have no ".exe", and
// the fallback base folder is a Unix path.
#include "SetupStrings.h"

#include <map>

// The table is a function-local static, built once on the first call; later calls only look the id
// up and return a copy.
std::string LoadSetupString(int id) {
    // Ids are sparse and several share one text; the keys must match SetupStringId, since a
    // mismatch silently gives empty text instead of failing.
    static const std::map<int, std::string> kTable = {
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
        {33, "Albavista"},
        {34, "Albavista"},
        {35, "albavis"},
        {36, "AlbavistaV2"},
    };
    // An unknown id, such as 2, gives an empty string rather than an error, so the caller shows
    // nothing for it.
    const auto found = kTable.find(id);
    return found == kTable.end() ? std::string() : found->second;
}
