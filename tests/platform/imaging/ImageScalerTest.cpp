// Scaling keeps the picture's content in place, up and down, and turning moves it as expected.
#include <gtest/gtest.h>

#include "ImageScaler.h"
#include "TestPictures.h"

using namespace test_pictures;

TEST(ImageScalerTest, ScalesDownAndUpToTheExactSize) {
    const RgbImage source = MakeQuadrants(400, 300);
    // The sizes cover shrinking both sides by a quarter, narrowing the width alone (400 to 225,
    // height kept), a single pixel, enlarging to 800 x 601 where the two sides grow by different
    // factors, and a small odd size.
    const int32_t sizes[][2] = {{100, 75}, {225, 300}, {1, 1}, {800, 601}, {37, 13}};
    CImageScaler scaler;
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        auto scaled = scaler.Scale(source, size[0], size[1]);
        ASSERT_TRUE(scaled.ok()) << scaled.error().message;
        EXPECT_EQ(scaled.value().width, size[0]);
        EXPECT_EQ(scaled.value().height, size[1]);
        // Three bytes per pixel with no row padding, so 37 x 13 must give exactly 1443 bytes.
        EXPECT_EQ(scaled.value().pixels.size(), static_cast<size_t>(size[0]) * size[1] * 3);
        // Content is checked only when both sides are at least 8 pixels; a 1 x 1 result holds one
        // colour and cannot show four quadrants, while 37 x 13 is still checked.
        if (size[0] >= 8 && size[1] >= 8) {
            EXPECT_EQ(QuadrantOrder(scaled.value()), "0123");
        }
    }
}

TEST(ImageScalerTest, RejectsEmptyPicturesAndSizes) {
    CImageScaler scaler;
    // A source with no pixels and a target width of 0 must both fail rather than yield an empty
    // image.
    EXPECT_FALSE(scaler.Scale(RgbImage{}, 10, 10).ok());
    EXPECT_FALSE(scaler.Scale(MakeQuadrants(10, 10), 0, 10).ok());
}

TEST(RgbImageTest, TurnsClockwise) {
    const RgbImage source = MakeQuadrants(40, 20);
    struct Case {
        int32_t angle, width, height;
        const char* order;
    } cases[] = {{0, 40, 20, "0123"},   {90, 20, 40, "2031"}, {180, 40, 20, "3210"},
                 {270, 20, 40, "1302"}, {45, 40, 20, "0123"}, {-90, 40, 20, "0123"}};
    // A quarter turn swaps width and height, and a clockwise turn puts the old bottom-left
    // quadrant (blue, 2) top left, which gives "2031"; the 45 and -90 cases come back with their
    // size and order unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const RgbImage turned = RotateImage(source, c.angle);
        EXPECT_EQ(turned.width, c.width);
        EXPECT_EQ(turned.height, c.height);
        EXPECT_EQ(QuadrantOrder(turned), c.order);
    }
}
