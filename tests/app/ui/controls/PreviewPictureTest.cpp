// The photo preview's picture: scaled decode, turn, fit and placement, and unreadable files.
#include <gtest/gtest.h>

#include "PreviewPicture.h"
#include "TestFiles.h"
#include "TestPictures.h"

using test_pictures::QuadrantOrder;

TEST(PreviewPicture, DecodesAtAReducedScaleTurnsAndFits) {
    TempFolder folder;
    const std::string path = folder / "large.jpg";
    WriteWholeFile(path, test_pictures::MakeQuadrantJpeg(4000, 3000, 80));
    CPreviewPictureLoader loader;

    const struct {
        int32_t angle;
        PreviewRect place;
        const char* order;  // quadrants seen: top left, top right, bottom left, bottom right
    } cases[] = {
        {0, {0, 10, 480, 360}, "0123"},   {90, {97, 0, 285, 380}, "2031"},
        {180, {0, 10, 480, 360}, "3210"}, {270, {97, 0, 285, 380}, "1302"},
        {45, {0, 10, 480, 360}, "0123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        Result<PreviewPicture> picture = loader.Load(path, c.angle, 480, 380);
        ASSERT_TRUE(picture.ok()) << picture.error().message;
        EXPECT_EQ(picture.value().place, c.place);
        EXPECT_EQ(picture.value().image.width, c.place.width);
        EXPECT_EQ(picture.value().image.height, c.place.height);
        EXPECT_EQ(QuadrantOrder(picture.value().image), c.order);
        // 1/8 of 4000 x 3000 still covers the place: the photo is never decoded whole.
        EXPECT_EQ(loader.DecodedWidth(), 500);
    }
}

TEST(PreviewPicture, ReportsFilesItCannotShow) {
    TempFolder folder;
    CPreviewPictureLoader loader;
    Result<PreviewPicture> missing = loader.Load(folder / "gone.jpg", 0, 100, 100);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ErrorCode::kNotFound);

    WriteWholeFile(folder / "text.jpg", "no picture here");
    Result<PreviewPicture> text = loader.Load(folder / "text.jpg", 0, 100, 100);
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().code, ErrorCode::kDataLoss);

    // Header fine, data cut off after the header: nothing to show, no crash.
    const std::string jpeg = test_pictures::MakeQuadrantJpeg(64, 48);
    WriteWholeFile(folder / "cut.jpg", jpeg.substr(0, jpeg.size() / 3));
    EXPECT_FALSE(loader.Load(folder / "cut.jpg", 0, 100, 100).ok());

    WriteWholeFile(folder / "ok.jpg", jpeg);
    Result<PreviewPicture> empty = loader.Load(folder / "ok.jpg", 0, 0, 100);
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().code, ErrorCode::kInvalidArgument);
    Result<PreviewPicture> shown = loader.Load(folder / "ok.jpg", 0, 100, 100);
    EXPECT_TRUE(shown.ok()) << static_cast<int>(shown.error().code) << " " << shown.error().message;
}
