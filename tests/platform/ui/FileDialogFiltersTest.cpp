// The file dialogs' filters and Save...'s default extension.
#include <gtest/gtest.h>

#include "FileDialogFilters.h"

TEST(FileDialogFilters, WildcardsOfTheThreeDialogs) {
    EXPECT_EQ(ToWildcard(AddFilesFilters()),
              "Photo (*.jpg;*.jpeg) Video (*.avi;*.mpeg;*.mpg;*.mov)|"
              "*.jpg;*.jpeg;*.avi;*.mpeg;*.mpg;*.mov");
    EXPECT_EQ(ToWildcard(SaveAlbumFilters()), "Gallery files (*.gal)|*.gal");
    EXPECT_EQ(ToWildcard(OpenAlbumFilters()), "Gallery files (*.gal)|*.gal|All files|*");
    EXPECT_EQ(ToWildcard({}), "");
}

TEST(FileDialogFilters, AnyCasePatternsForTheGtkDialog) {
    EXPECT_EQ(ToAnyCaseWildcard(OpenAlbumFilters()),
              "Gallery files (*.gal)|*.[gG][aA][lL]|All files|*");
    EXPECT_EQ(ToAnyCaseWildcard({{"Mixed", "*.Jp2;x?.Z1"}}), "Mixed|*.[jJ][pP]2;[xX]?.[zZ]1");
}

TEST(FileDialogFilters, DefaultExtensionOnlyForANameWithoutOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/trip", "/home/u/trip.gal"},
        {"/home/u/trip.gal", "/home/u/trip.gal"},
        {"/home/u/trip.album", "/home/u/trip.album"},
        {"/home/u.v/trip", "/home/u.v/trip.gal"},
        {"/home/u/trip.", "/home/u/trip.gal"},
        {"/home/u/.hidden", "/home/u/.hidden.gal"},
        {"trip", "trip.gal"},
    };
    for (const auto& [typed, saved] : cases) {
        EXPECT_EQ(WithDefaultExtension(typed, kAlbumFileExtension), saved) << typed;
    }
}
