// The bitmap file's header byte for byte, and reading it back.
#include <gtest/gtest.h>

#include "BitmapFile.h"

// 240 rows of 960 bytes are 230400 pixel bytes; with the 54-byte header that makes 230454 bytes,
// which is 0x038436.
TEST(BitmapFileTest, WritesTheHeaderExactly) {
    // 320 x 240: 240 rows of 960 bytes.
    const std::vector<uint8_t> pixels(240 * 960, 7);
    const std::string file = MakeBitmapFile(320, 240, pixels);
    ASSERT_EQ(file.size(), 230454u);
    // Fields are little-endian. The size 230454 is stored as 36 84 03 00, the pixel offset is 54,
    // the info header size 40, the width 320 (40 01), the height 240 (F0), one plane and 24 bits
    // per pixel. The last 24 bytes, from offset 30 with compression, are zero.
    const unsigned char header[54] = {
        'B', 'M', 0x36, 0x84, 0x03, 0,    0, 0, 0,    0, 54, 0, 0, 0,  // type, file size, reserved,
                                                                       // offset
        40,  0,   0,    0,    0x40, 0x01, 0, 0, 0xF0, 0, 0,  0,        // header size, width, height
        1,   0,   24,   0,                                             // planes, bits per pixel
        0,   0,   0,    0,    0,    0,    0, 0, 0,    0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(file.substr(0, 54), std::string(reinterpret_cast<const char*>(header), 54));
    // The first pixel byte follows the header unchanged.
    EXPECT_EQ(file[54], 7);
}

TEST(BitmapFileTest, ReadsBottomUpRowsAsRgb) {
    // 2 x 2, rows padded to 8 bytes; the bottom row comes first.
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    auto image = ReadBitmapFile(MakeBitmapFile(2, 2, pixels));
    ASSERT_TRUE(image.ok()) << image.error().message;
    const std::vector<uint8_t> expected = {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4};
    EXPECT_EQ(image.value().pixels, expected);
}

TEST(BitmapFileTest, RejectsBrokenFiles) {
    const std::string good = MakeBitmapFile(2, 2, std::vector<uint8_t>(16, 0));
    std::string compressed = good;
    // Byte 30 is the compression field; any non-zero value must be refused.
    compressed[30] = 1;
    // The cases are: empty input, a bare signature, a file cut 6 bytes into its pixels, a wrong
    // signature, compression set, zero width, and a width whose row needs far more than the 16
    // bytes given. Each must fail with kDataLoss.
    const std::string cases[] = {"",
                                 "BM",
                                 good.substr(0, 60),
                                 "XX" + good.substr(2),
                                 compressed,
                                 MakeBitmapFile(0, 2, {}),
                                 MakeBitmapFile(100000, 1, std::vector<uint8_t>(16))};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        auto image = ReadBitmapFile(bytes);
        ASSERT_FALSE(image.ok());
        EXPECT_EQ(image.error().code, ErrorCode::kDataLoss);
    }
}
