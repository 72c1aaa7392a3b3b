// Decoding at reduced scales, encoding with quality and lossless turns of real JPEGs.
#include <gtest/gtest.h>

#include "JpegCodec.h"
#include "TestPictures.h"

using namespace test_pictures;

TEST(JpegCodecTest, ReadsSizeAndColourSpace) {
    CJpegCodec codec;
    // The size comes from the header alone, and a file this codec encoded from RGB is expected to
    // report browserSafeColour.
    auto info = codec.ReadInfo(MakeQuadrantJpeg(64, 48));
    ASSERT_TRUE(info.ok()) << info.error().message;
    EXPECT_EQ(info.value().width, 64);
    EXPECT_EQ(info.value().height, 48);
    EXPECT_TRUE(info.value().browserSafeColour);
}

TEST(JpegCodecTest, RejectsBytesThatAreNoJpeg) {
    CJpegCodec codec;
    // The inputs are empty, a GIF signature, and 1000 bytes of 0xFF; ReadInfo must report each as
    // kDataLoss, and Decode must fail on it too.
    for (const std::string& bytes :
         {std::string(), std::string("GIF89a"), std::string(1000, '\xFF')}) {
        SCOPED_TRACE(bytes.size());
        auto info = codec.ReadInfo(bytes);
        ASSERT_FALSE(info.ok());
        EXPECT_EQ(info.error().code, ErrorCode::kDataLoss);
        EXPECT_FALSE(codec.Decode(bytes, 1, 1).ok());
    }
}

TEST(JpegCodecTest, ReadsAGoodPictureAfterABrokenOne) {
    CJpegCodec codec;
    const std::string jpeg = test_pictures::MakeQuadrantJpeg(64, 48);
    // A file cut to a third fails first; the reads and the decode that follow on the same codec
    // object must still succeed, so a failed call must leave nothing behind that spoils the next
    // one.
    EXPECT_FALSE(codec.ReadInfo(jpeg.substr(0, jpeg.size() / 3)).ok());
    auto info = codec.ReadInfo(jpeg);
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info.value().width, 64);
    EXPECT_EQ(info.value().height, 48);
    auto image = codec.Decode(jpeg, 64, 48);
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image.value().width, 64);
}

TEST(JpegCodecTest, DecodesAtTheSmallestScaleThatCoversTheWantedSize) {
    const std::string jpeg = MakeQuadrantJpeg(800, 600);
    struct Case {
        int32_t minWidth, minHeight, width, height;
    } cases[] = {
        {100, 75, 100, 75},      // 1/8
        {101, 75, 200, 150},     // 2/8: 1/8 would be one pixel too narrow
        {400, 300, 400, 300},    // 4/8
        {401, 1, 500, 375},      // 5/8
        {800, 600, 800, 600},    // full size
        {1600, 1200, 800, 600},  // never enlarged while decoding
    };
    CJpegCodec codec;
    // The expected size is the full size times the smallest n/8 that reaches the minimum on both
    // sides: a 401 minimum gets 400 at 4/8, so 5/8 is taken, and 5/8 of 800 x 600 is 500 x 375.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minWidth) + "x" + std::to_string(c.minHeight));
        auto image = codec.Decode(jpeg, c.minWidth, c.minHeight);
        ASSERT_TRUE(image.ok()) << image.error().message;
        EXPECT_EQ(image.value().width, c.width);
        EXPECT_EQ(image.value().height, c.height);
        EXPECT_EQ(QuadrantOrder(image.value()), "0123");
    }
}

TEST(JpegCodecTest, EncodesWithTheGivenQuality) {
    CJpegCodec codec;
    const RgbImage image = MakeQuadrants(160, 120);
    auto low = codec.Encode(image, 10);
    auto high = codec.Encode(image, 100);
    // A quality of 1000 must be held at 100, so its output equals the quality-100 file byte for
    // byte, while quality 10 must give a smaller file.
    auto clamped = codec.Encode(image, 1000);
    ASSERT_TRUE(low.ok() && high.ok() && clamped.ok());
    EXPECT_LT(low.value().size(), high.value().size());
    EXPECT_EQ(clamped.value(), high.value());
    // Even at quality 10 the four colours must stay close enough to their quadrants to be
    // recognised after decoding.
    auto decoded = codec.Decode(low.value(), 160, 120);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(QuadrantOrder(decoded.value()), "0123");
    // Encoding an image with no pixels must fail rather than produce a file.
    EXPECT_FALSE(codec.Encode(RgbImage{}, 80).ok());
}

TEST(JpegCodecTest, TurnsLosslesslyAndDropsMetadata) {
    // 64 x 48 is a whole number of 16 x 16 blocks, so every turn is exact.
    const std::string jpeg = WithExifOrientation(MakeQuadrantJpeg(64, 48), 6);
    struct Case {
        int32_t angle;
        int32_t width, height;
        const char* order;
    } cases[] = {{90, 48, 64, "2031"}, {180, 64, 48, "3210"}, {270, 48, 64, "1302"}};
    CJpegCodec codec;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        auto turned = codec.TurnLossless(jpeg, c.angle);
        ASSERT_TRUE(turned.ok()) << turned.error().message;
        // The search looks for the "Exif" identifier that the helper writes into the segment body.
        EXPECT_EQ(turned.value().find("Exif"), std::string::npos);
        // The turned size is asked for exactly, so the decode is not scaled down, and the width
        // and height then show whether the sides were swapped.
        auto image = codec.Decode(turned.value(), c.width, c.height);
        ASSERT_TRUE(image.ok());
        EXPECT_EQ(image.value().width, c.width);
        EXPECT_EQ(image.value().height, c.height);
        EXPECT_EQ(QuadrantOrder(image.value()), c.order);
    }
}

TEST(JpegCodecTest, RefusesALosslessTurnThatWouldCutEdgeBlocks) {
    CJpegCodec codec;
    // 70 = 4 x 16 + 6 and 50 = 3 x 16 + 2, so the edge blocks are partial and a quarter turn is
    // refused with kOutOfRange.
    auto turned = codec.TurnLossless(MakeQuadrantJpeg(70, 50), 90);
    ASSERT_FALSE(turned.ok());
    EXPECT_EQ(turned.error().code, ErrorCode::kOutOfRange);
    // An angle that is not a quarter turn fails even on 64 x 48, whose blocks would all turn
    // exactly.
    EXPECT_FALSE(codec.TurnLossless(MakeQuadrantJpeg(64, 48), 45).ok());
}
