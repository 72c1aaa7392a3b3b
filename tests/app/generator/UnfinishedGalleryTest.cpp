// The unfinished mark beside a gallery folder: its place, writing, removing, and its errors.
#include <gtest/gtest.h>

#include <filesystem>

#include "FileUtils.h"
#include "TestFiles.h"
#include "UnfinishedGallery.h"

TEST(UnfinishedGallery, TheMarkLiesBesideTheFolder) {
    struct Case {
        const char* galleryDir;
        const char* marker;
    };
    const Case cases[] = {{"/pics/ToWeb/", "/pics/ToWeb.unfinished"},
                          {"/pics/ToWeb", "/pics/ToWeb.unfinished"},
                          {"/ToWeb//", "/ToWeb.unfinished"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.galleryDir);
        EXPECT_EQ(UnfinishedMarkerPath(c.galleryDir), c.marker);
    }
}

TEST(UnfinishedGallery, MarkedUntilFinishedAndFinishingTwiceIsNoError) {
    TempFolder tmp;
    const std::string gallery = tmp / "ToWeb/";
    std::filesystem::create_directories(gallery);
    EXPECT_FALSE(IsGalleryUnfinished(gallery));
    ASSERT_TRUE(MarkGalleryUnfinished(gallery).ok());
    EXPECT_TRUE(IsGalleryUnfinished(gallery));
    // Marking again (a new build into a folder of that name) keeps it marked.
    ASSERT_TRUE(MarkGalleryUnfinished(gallery).ok());
    EXPECT_TRUE(std::filesystem::is_empty(gallery));
    ASSERT_TRUE(MarkGalleryFinished(gallery).ok());
    EXPECT_FALSE(IsGalleryUnfinished(gallery));
    EXPECT_TRUE(MarkGalleryFinished(gallery).ok());
}

TEST(UnfinishedGallery, AMarkThatCannotBeWrittenNamesItsFile) {
    TempFolder tmp;
    const Status marked = MarkGalleryUnfinished(tmp / "missing/ToWeb/");
    ASSERT_FALSE(marked.ok());
    EXPECT_EQ(marked.error().message.rfind(tmp / "missing/ToWeb.unfinished: ", 0), 0u)
        << marked.error().message;
    // A folder in the mark's place cannot be removed as a mark: an error, and it stays.
    std::filesystem::create_directories(tmp / "ToWeb.unfinished");
    EXPECT_FALSE(MarkGalleryFinished(tmp / "ToWeb/").ok());
    EXPECT_TRUE(IsGalleryUnfinished(tmp / "ToWeb/"));
}
