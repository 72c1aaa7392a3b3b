// The setup program's string table: every text the wizard shows, by id.
#pragma once

#include <string>

/// The text of string `id` (1 to 36), or the empty text for an id the table does not hold.
std::string LoadSetupString(int id);

/// Ids of the strings the setup program loads.
enum SetupStringId : int {
    kStrWelcomeText = 1,
    kStrWelcomeTitle = 4,
    kStrLicenseTitle = 5,
    kStrDestinationTitle = 7,
    kStrFinishTitle = 9,
    kStrAgree = 10,
    kStrDestinationText = 18,
    kStrBrowse = 19,
    kStrFinishText = 20,
    kStrBrowserTitle = 21,
    kStrFallbackFolder = 22,
    kStrUnpackError = 23,
    kStrSuccess = 24,
    kStrExitQuestion = 27,
    kStrShortcutDescription = 28,
    kStrDisplayName = 30,
    kStrCannotCreateFolder = 31,
    kStrLaunch = 32,
    kStrProductFolder = 34,
    kStrApplicationFile = 35,
    kStrUninstallKey = 36,
};
