// Digit counts, item numbers and the names of an item's files.
#include <gtest/gtest.h>

#include "GalleryNames.h"

TEST(GalleryNamesTest, DigitCountFollowsTheItemCount) {
    // Each pair is an item count and its expected digit count. The result stays 2 through 198 and
    // grows by one at 199, 1999 and 19999.
    const size_t cases[][2] = {{0, 2},   {1, 2},   {3, 2},    {98, 2},   {99, 2},    {150, 2},
                               {198, 2}, {199, 3}, {1998, 3}, {1999, 4}, {19998, 4}, {19999, 5}};
    for (const auto& c : cases) EXPECT_EQ(DigitCount(c[0]), static_cast<int>(c[1])) << c[0];
}

TEST(GalleryNamesTest, NumbersArePaddedButNeverCut) {
    EXPECT_EQ(ItemNumber(0, 2), "00");
    EXPECT_EQ(ItemNumber(2, 2), "02");
    EXPECT_EQ(ItemNumber(99, 2), "99");
    // Padding only adds zeros. A number wider than the digit count, such as 100 with two digits,
    // is written in full.
    EXPECT_EQ(ItemNumber(100, 2), "100");
    EXPECT_EQ(ItemNumber(149, 2), "149");
    EXPECT_EQ(ItemNumber(7, 3), "007");
    EXPECT_EQ(ItemNumber(198, 3), "198");
}

// Photos keep their lowercased extension and have no copy or video names. Other files get a ".jpg"
// still, a copy with the lowercased extension, and a ".flv" video.
TEST(GalleryNamesTest, NamesByKind) {
    struct Case {
        const char* path;
        size_t index;
        bool photo;
        const char *picture, *copy, *video;
    } cases[] = {
        {"/Trip/DSC01.JPG", 0, true, "00.jpg", "", ""},
        {"/Pics/IMG_1.JPEG", 3, true, "03.jpeg", "", ""},
        {"/Pics/clip.MOV", 4, false, "04.jpg", "04.mov", "04.flv"},
        {"/v/Party.AVI", 12, false, "12.jpg", "12.avi", "12.flv"},
        {"/v/movie.Mpeg", 5, false, "05.jpg", "05.mpeg", "05.flv"},
        {"/v.d/noextension", 6, false, "06.jpg", "06.d/noextension", "06.flv"},
        {"/v/plain", 7, false, "07.jpg", "07", "07.flv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Every case uses two digits, so the item index 12 gives "12".
        const ItemNames names = MakeItemNames(c.path, c.index, 2);
        EXPECT_EQ(names.isPhoto, c.photo);
        EXPECT_EQ(names.pictureName, c.picture);
        EXPECT_EQ(names.clipCopyName, c.copy);
        EXPECT_EQ(names.videoName, c.video);
    }
}
