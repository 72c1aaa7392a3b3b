// Metadata removal keeps the picture and drops what would turn it in a viewer.
#include <gtest/gtest.h>

#include "JpegMetadataFilter.h"
#include "TestPictures.h"

using namespace test_pictures;

TEST(JpegMetadataFilterTest, DropsExifAndCommentsKeepsThePicture) {
    const std::string plain = MakeQuadrantJpeg(64, 48);
    std::string tagged = WithExifOrientation(plain, 6);
    // The length field 7 counts its own two bytes plus the five of "hello"; inserted at offset 2,
    // the comment lands before the EXIF segment.
    tagged.insert(2, std::string("\xFF\xFE\x00\x07hello", 9));  // a comment segment
    auto stripped = StripJpegMetadata(tagged);
    ASSERT_TRUE(stripped.ok()) << stripped.error().message;
    // Stripping must give back the untagged file byte for byte, so only the comment and EXIF
    // segments may go.
    EXPECT_EQ(stripped.value(), plain);
    auto again = StripJpegMetadata(plain);
    ASSERT_TRUE(again.ok());
    // A file with nothing to strip must come back unchanged.
    EXPECT_EQ(again.value(), plain);
}

TEST(JpegMetadataFilterTest, FailsCleanlyOnBrokenData) {
    const std::string plain = MakeQuadrantJpeg(32, 32);
    // The inputs are empty, the start marker alone, a 30-byte prefix, an APP1 whose length 0xFFFF
    // runs past the end, and zero bytes where a marker should be; every one must be kDataLoss.
    const std::string broken[] = {"", "\xFF\xD8", plain.substr(0, 30),
                                  std::string("\xFF\xD8\xFF\xE1\xFF\xFF", 6),
                                  std::string("\xFF\xD8\x00\x00\x00\x00", 6)};
    for (const std::string& bytes : broken) {
        SCOPED_TRACE(bytes.size());
        auto stripped = StripJpegMetadata(bytes);
        ASSERT_FALSE(stripped.ok());
        EXPECT_EQ(stripped.error().code, ErrorCode::kDataLoss);
    }
}
