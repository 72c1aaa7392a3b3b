// Frame size, length and first frame of real clips; files FFmpeg cannot use fail cleanly.
#include <gtest/gtest.h>

#include <array>

#include "ClipInfo.h"
#include "FirstFrame.h"
#include "TestFiles.h"

namespace {

// Joins a clip name to the folder named by the macro.
std::string Clip(const std::string& name) {
    return std::string(ALBAVISTA_TEST_CLIPS) + "/" + name;
}

}  // namespace

TEST(ClipReadersTest, ReadsSizeAndLength) {
    struct Case {
        const char* clip;
        int32_t width, height;
        int64_t seconds;
    } cases[] = {{"clip320.avi", 320, 240, 1},
                 {"clip.mpg", 352, 288, 2},
                 {"odd.mov", 175, 143, 1},
                 {"ten.avi", 64, 48, 10},
                 {"sound.avi", 0, 0, 0}};
    // sound.avi has no video, so ReadClipInfo is expected to succeed with a width, height and
    // length of 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        auto info = ReadClipInfo(Clip(c.clip));
        ASSERT_TRUE(info.ok()) << info.error().message;
        EXPECT_EQ(info.value().width, c.width);
        EXPECT_EQ(info.value().height, c.height);
        EXPECT_EQ(info.value().videoSeconds, c.seconds);
    }
}

TEST(ClipReadersTest, FirstFrameIsABottomUpBitmapWithPaddedRows) {
    // Ten seconds is the time allowed for the decode; the zero-time case further down shows that
    // this limit is enforced.
    auto frame = DecodeFirstFrame(Clip("odd.mov"), std::chrono::seconds(10));
    ASSERT_TRUE(frame.ok()) << frame.error().message;
    EXPECT_EQ(frame.value().width, 175);
    EXPECT_EQ(frame.value().height, 143);
    EXPECT_EQ(frame.value().pixels.size(), 528u * 143);  // 175 * 3 = 525, padded to 528
}

TEST(ClipReadersTest, FirstFrameIsTheFirstShownWhateverTheOrderOfDecoding) {
    // Frame 0 is red above blue, every later frame all red; B-frames make the decoder reorder.
    for (const char* name : {"firstframe.avi", "firstframe.mp4", "firstframe-interlaced.mp4"}) {
        SCOPED_TRACE(name);
        auto frame = DecodeFirstFrame(Clip(name), std::chrono::seconds(10));
        ASSERT_TRUE(frame.ok()) << frame.error().message;
        ASSERT_EQ(frame.value().width, 64);
        ASSERT_EQ(frame.value().height, 48);
        // Blue, green, red; the first row is the picture's bottom row.
        const auto pixel = [&](int row, int x) {
            // A row holds 64 x 3 = 192 bytes, already a multiple of 4 and so unpadded; row 2 lies
            // near the bottom of the picture and row 45 near the top.
            const uint8_t* p = frame.value().pixels.data() + row * 192 + x * 3;
            // The bytes are stored blue, green, red, so they are reversed here to give red, green,
            // blue.
            return std::array<int, 3>{p[2], p[1], p[0]};
        };
        // Columns near both edges and at the middle are checked, so a frame that is only partly
        // right would fail.
        for (int x : {2, 32, 61}) {
            const std::array<int, 3> bottom = pixel(2, x);
            const std::array<int, 3> top = pixel(45, x);
            EXPECT_TRUE(bottom[2] > 200 && bottom[0] < 60) << "bottom at " << x << " not blue";
            EXPECT_TRUE(top[0] > 200 && top[2] < 60) << "top at " << x << " not red";
        }
    }
}

TEST(ClipReadersTest, FilesWithoutAUsableVideoFail) {
    TempFolder folder;
    WriteWholeFile(folder / "text.avi", std::string(4000, 'x'));
    WriteWholeFile(folder / "empty.mov", "");
    const std::string missing = folder / "missing.avi";
    for (const std::string& path : {folder / "text.avi", folder / "empty.mov", missing}) {
        SCOPED_TRACE(path);
        auto info = ReadClipInfo(path);
        ASSERT_FALSE(info.ok());
        // Each error message must contain the path of the file it is about.
        EXPECT_NE(info.error().message.find(path), std::string::npos);
        EXPECT_FALSE(DecodeFirstFrame(path, std::chrono::seconds(10)).ok());
    }
    auto silent = DecodeFirstFrame(Clip("sound.avi"), std::chrono::seconds(10));
    ASSERT_FALSE(silent.ok());
    // A clip without video gives kNotFound for its first frame, even though ReadClipInfo succeeds
    // on it.
    EXPECT_EQ(silent.error().code, ErrorCode::kNotFound);
}

TEST(ClipReadersTest, GivesUpWhenTheTimeIsOver) {
    // With no time at all, even a readable clip must fail.
    auto frame = DecodeFirstFrame(Clip("clip320.avi"), std::chrono::milliseconds(0));
    ASSERT_FALSE(frame.ok());
}
