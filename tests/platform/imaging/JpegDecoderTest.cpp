// The decoder gives TurboJPEG's pixels at every scale, with and without the scans it skips.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdint>
#include <string>
#include <vector>

#include "JpegDecoder.h"
#include "JpegScanFilter.h"

namespace {

// Pixels are stored row by row with `channels` interleaved bytes per pixel and no row padding.
struct Picture {
    int width;
    int height;
    std::vector<uint8_t> pixels;  // RGB, or CMYK when made for a CMYK file
};

// Detail at every frequency, so every coefficient of every block matters.
Picture Detailed(int width, int height, int channels) {
    Picture picture{width, height,
                    std::vector<uint8_t>(static_cast<size_t>(width) * height * channels)};
    // A fixed seed makes every run build the same picture, so the encoded files and the reference
    // decodes are the same on each run.
    uint32_t seed = 2024;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The noise comes from bits 16 and up of this step, taken modulo 50 (0 to 49);
                // added to a wave of 0 to 199, every value stays between 0 and 248 and fits in a
                // byte.
                seed = seed * 1103515245 + 12345;
                const int wave = ((x * (c + 3) + y * (5 - c)) / 7) % 200;
                picture.pixels[(static_cast<size_t>(y) * width + x) * channels + c] =
                    static_cast<uint8_t>(wave + static_cast<int>((seed >> 16) % 50));
            }
        }
    }
    return picture;
}

std::string Encode(const Picture& picture, int subsampling, bool progressive, bool cmyk = false) {
    tjhandle handle = tjInitCompress();
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // A pitch of 0 asks TurboJPEG for tightly packed rows; quality is fixed at 90 and only the
    // progressive flag changes.
    const int result = tjCompress2(handle, picture.pixels.data(), picture.width, 0, picture.height,
                                   cmyk ? TJPF_CMYK : TJPF_RGB, &buffer, &size, subsampling, 90,
                                   progressive ? TJFLAG_PROGRESSIVE : 0);
    // A failed compression gives an empty string, which the tests then reject with
    // ASSERT_FALSE(jpeg.empty()).
    std::string jpeg = result == 0 ? std::string(reinterpret_cast<char*>(buffer), size) : "";
    // The buffer belongs to TurboJPEG, so it is freed with tjFree only after its bytes have been
    // copied into the string.
    tjFree(buffer);
    tjDestroy(handle);
    return jpeg;
}

// TurboJPEG's decode at the largest scale that fits `width` x `height`, as RGB (CMYK turned into
// RGB the way the decoder does it).
std::vector<uint8_t> Reference(const std::string& jpeg, int width, int height, bool cmyk) {
    tjhandle handle = tjInitDecompress();
    const int channels = cmyk ? 4 : 3;
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * channels);
    tjDecompress2(handle, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(),
                  out.data(), width, 0, height, cmyk ? TJPF_CMYK : TJPF_RGB, 0);
    tjDestroy(handle);
    // Each of the first three channels is multiplied by the fourth and divided by 255, rounding:
    // 200 and 128 give (25600 + 127) / 255 = 100.
    if (!cmyk) return out;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size() / 3; ++i) {
        for (size_t c = 0; c < 3; ++c)
            rgb[i * 3 + c] = static_cast<uint8_t>((out[i * 4 + c] * out[i * 4 + 3] + 127) / 255);
    }
    return rgb;
}

// The last scan of the file cut off, so the coefficients it refines stay short of full precision.
std::string WithoutLastScan(const std::string& jpeg) {
    // Cutting at the start of the last scan and adding the end marker gives a file that ends
    // properly but lacks that scan's data.
    const size_t lastScan = jpeg.rfind("\xFF\xDA");
    return jpeg.substr(0, lastScan) + "\xFF\xD9";
}

}  // namespace

TEST(JpegDecoderTest, GivesTurboJpegsPixelsAtEveryScale) {
    struct Case {
        int subsampling;
        bool progressive;
        int width, height;
        // Every progressive case expects scans to be skipped at 1/8 and every baseline case
        // expects none, whatever the subsampling or size.
        bool skipsAtOneEighth;
    } cases[] = {
        {TJSAMP_444, false, 203, 141, false}, {TJSAMP_444, true, 203, 141, true},
        {TJSAMP_420, false, 203, 141, false}, {TJSAMP_420, true, 203, 141, true},
        {TJSAMP_422, true, 203, 141, true},   {TJSAMP_440, true, 120, 97, true},
        {TJSAMP_411, true, 250, 64, true},    {TJSAMP_GRAY, true, 203, 141, true},
        {TJSAMP_420, true, 13, 9, true},
    };
    CJpegDecoder decoder;
    for (const Case& test : cases) {
        const std::string jpeg =
            Encode(Detailed(test.width, test.height, 3), test.subsampling, test.progressive);
        ASSERT_FALSE(jpeg.empty());
        for (int eighths = 1; eighths <= 8; ++eighths) {
            SCOPED_TRACE("subsampling " + std::to_string(test.subsampling) +
                         (test.progressive ? " progressive" : " baseline") + ", " +
                         std::to_string(eighths) + "/8");
            // The minimum width is the wanted eighth rounded up, e.g. 203 at 3/8 gives (609 + 7) /
            // 8 = 77; the minimum height of 1 leaves the choice of scale to the width alone.
            const int32_t minWidth = (test.width * eighths + 7) / 8;
            RgbImage image;
            ASSERT_TRUE(decoder.DecodeInto(jpeg, minWidth, 1, image).ok());
            EXPECT_EQ(image.width, minWidth);
            // The pixels must match TurboJPEG byte for byte at every scale, including the decodes
            // that skipped scans.
            EXPECT_EQ(image.pixels, Reference(jpeg, image.width, image.height, false));
            // Scans must be skipped exactly at 1/8 for progressive files and never at any larger
            // scale.
            EXPECT_EQ(decoder.ScansSkippedInLastDecode() > 0,
                      eighths == 1 && test.skipsAtOneEighth);
        }
    }
}

TEST(JpegDecoderTest, DamagedAndIncompleteFilesDecodeAsTurboJpegDecodesThem) {
    CJpegDecoder decoder;
    // A large progressive picture first leaves its coefficients in the reused buffer.
    const std::string large = Encode(Detailed(400, 300, 3), TJSAMP_444, true);
    RgbImage image;
    // 50 is an eighth of 400, so this decode runs at the smallest scale and fills the buffer
    // before the damaged files are decoded.
    ASSERT_TRUE(decoder.DecodeInto(large, 50, 1, image).ok());
    const std::string progressive = Encode(Detailed(203, 141, 3), TJSAMP_444, true);
    const std::string cmyk = Encode(Detailed(120, 80, 4), TJSAMP_444, true, true);
    struct Case {
        std::string name;
        std::string jpeg;
        bool cmyk;
    } cases[] = {
        {"cut in the middle", progressive.substr(0, progressive.size() / 2), false},
        {"cut before its last scan", WithoutLastScan(progressive), false},
        {"CMYK", cmyk, true},
    };
    for (const Case& test : cases) {
        // The widths ask for the smallest scale, a middle one, and more than any of these pictures
        // has.
        for (int32_t minWidth : {1, 60, 1000}) {
            SCOPED_TRACE(test.name + ", at least " + std::to_string(minWidth) + " wide");
            ASSERT_TRUE(decoder.DecodeInto(test.jpeg, minWidth, 1, image).ok());
            EXPECT_EQ(image.pixels, Reference(test.jpeg, image.width, image.height, test.cmyk));
            // The truncated cases must decode with no scans skipped; the scan filter also refuses
            // a cut refinement and a cut file, as its own test shows below.
            if (test.name != "CMYK") {
                EXPECT_EQ(decoder.ScansSkippedInLastDecode(), 0);
            }
        }
    }
    // The input starts like a JPEG but holds junk after the first marker, and decoding it must
    // fail.
    EXPECT_FALSE(decoder.DecodeInto("\xFF\xD8\xFF\xDB junk", 1, 1, image).ok());
}

TEST(JpegDecoderTest, ReadsTheHeaderFromTheStartOfAFile) {
    CJpegDecoder decoder;
    const std::string jpeg = Encode(Detailed(64, 48, 3), TJSAMP_420, true);
    auto info = decoder.ReadInfo(jpeg);
    ASSERT_TRUE(info.ok()) << info.error().message;
    EXPECT_EQ(info.value().width, 64);
    EXPECT_EQ(info.value().height, 48);
    // The progressive file has several scans and so needs a coefficient buffer, whose size is
    // checked next.
    EXPECT_TRUE(info.value().multiScan);
    // 8 x 6 luma blocks and 4 x 3 blocks of each chroma component, 128 bytes each.
    EXPECT_EQ(info.value().coefficientBytes, (48u + 12u + 12u) * 128u);
    // The first 40 bytes do not hold the whole header; this is reported as kOutOfRange, not as
    // damaged data.
    auto start = decoder.ReadInfo(std::string_view(jpeg).substr(0, 40));
    ASSERT_FALSE(start.ok());
    EXPECT_EQ(start.error().code, ErrorCode::kOutOfRange);
    auto none = decoder.ReadInfo(std::string_view());
    ASSERT_FALSE(none.ok());
    // Empty input gets its own message, which is checked word for word.
    EXPECT_EQ(none.error().message, "JPEG header: the file is empty");
    auto baseline = decoder.ReadInfo(Encode(Detailed(64, 48, 3), TJSAMP_420, false));
    ASSERT_TRUE(baseline.ok());
    EXPECT_FALSE(baseline.value().multiScan);
    // A baseline file has one scan and is reported as needing no coefficient bytes.
    EXPECT_EQ(baseline.value().coefficientBytes, 0u);
}

TEST(JpegScanFilterTest, DropsOnlyTheAcScansOfTheMarkedComponents) {
    const std::string progressive = Encode(Detailed(64, 48, 3), TJSAMP_420, true);
    // Components are marked by index, the first being luma; the first call marks luma alone and
    // the second marks all three.
    auto lumaOnly = DropAcScans(progressive, {true, false, false});
    auto all = DropAcScans(progressive, {true, true, true});
    ASSERT_TRUE(lumaOnly && all);
    // Marking all components must skip more scans than marking luma alone.
    EXPECT_GT(all->skippedScans, lumaOnly->skippedScans);
    size_t kept = 0;
    // The kept parts are summed to show that the filtered file is shorter than the original.
    for (std::string_view part : all->parts) kept += part.size();
    EXPECT_LT(kept, progressive.size());
    // The kept parts must still begin with the start marker and end with the end marker, so they
    // join into a complete file.
    EXPECT_EQ(all->parts.front().substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(all->parts.back().substr(all->parts.back().size() - 2), "\xFF\xD9");
    // Nothing to drop, an unfinished refinement, a baseline file, bytes that are no JPEG.
    EXPECT_FALSE(DropAcScans(progressive, {false, false, false}));
    EXPECT_FALSE(DropAcScans(WithoutLastScan(progressive), {true, true, true}));
    EXPECT_FALSE(DropAcScans(Encode(Detailed(64, 48, 3), TJSAMP_420, false), {true, true, true}));
    EXPECT_FALSE(DropAcScans(progressive.substr(0, progressive.size() - 30), {true, true, true}));
    EXPECT_FALSE(DropAcScans("GIF89a", {true}));
}
