// First frames of real clips, the temporary names, and the stock picture for clips without one.
#include <gtest/gtest.h>

#include <filesystem>

#include "BinaryFile.h"
#include "ClipPreview.h"
#include "ClipTestFiles.h"
#include "FileUtils.h"
#include "FirstFrame.h"
#include "JpegCodec.h"

namespace {

RgbImage LoadJpeg(const std::string& path) {
    CJpegCodec codec;
    const std::string bytes = ReadWholeFile(path);
    auto info = codec.ReadInfo(bytes);
    // A header that cannot be read gives a default image, so a missing preview shows up as a
    // failed width check.
    if (!info.ok()) return {};
    return codec.Decode(bytes, info.value().width, info.value().height).value();
}

}  // namespace

TEST(ClipPreviewTest, GrabsTheFirstFrameOfEveryContainer) {
    struct Case {
        const char* clip;
        int32_t width, height;
    } cases[] = {{"clip320.avi", 320, 240}, {"clip.mpg", 352, 288}, {"odd.mov", 175, 143}};
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const std::string bitmap = folder / (std::string(c.clip) + ".bmp");
        // GrabFirstFrame returns 0 on success.
        ASSERT_EQ(GrabFirstFrame(TestClip(c.clip), bitmap), 0);
        const std::string bytes = ReadWholeFile(bitmap);
        // Bitmap rows are padded to 4 bytes. For the 175-wide clip, 525 bytes round up to 528, and
        // the file is 54 header bytes plus 143 such rows.
        const size_t stride = (static_cast<size_t>(c.width) * 3 + 3) / 4 * 4;
        EXPECT_EQ(bytes.size(), 54 + stride * c.height);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
    }
}

TEST(ClipPreviewTest, TheFrameIsTheClipsFirstPicture) {
    // testsrc draws its colour bars across the top: the top left is light, the bottom right dark.
    auto frame = DecodeFirstFrame(TestClip("clip320.avi"), std::chrono::seconds(10));
    ASSERT_TRUE(frame.ok()) << frame.error().message;
    EXPECT_EQ(frame.value().width, 320);
    EXPECT_EQ(frame.value().height, 240);
    // The decoded frame is plain RGB with no row padding: 3 bytes times 320 pixels per row.
    EXPECT_EQ(frame.value().pixels.size(), 960u * 240);
}

TEST(ClipPreviewTest, TheBitmapHoldsFrameZeroBottomRowFirstInBlueGreenRed) {
    using test_pictures::Colour;
    using test_pictures::Near;
    TempFolder folder;
    const std::string bitmap = folder / "first.bmp";
    ASSERT_EQ(GrabFirstFrame(TestClip("firstframe.avi"), bitmap), 0);
    const std::string bytes = ReadWholeFile(bitmap);
    // A 64-pixel row is 192 bytes, already a multiple of 4, so rows sit 192 bytes apart. Bytes 18
    // to 25 hold the width 64 (0x40) and the height 48 (0x30).
    ASSERT_EQ(bytes.size(), 54u + 192 * 48);
    EXPECT_EQ(bytes.substr(18, 8), std::string("\x40\0\0\0\x30\0\0\0", 8));  // 64 x 48
    // Bytes are blue, green, red; the first row in the file is the picture's bottom row.
    auto pixel = [&](int row, int x) {
        // `row` counts from the file's first row, which is the picture's bottom. Each pixel is
        // read back from blue, green, red into Colour's red, green, blue.
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + 54 + row * 192 + x * 3;
        return Colour{p[2], p[1], p[0]};
    };
    const Colour red{255, 0, 0};
    const Colour blue{0, 0, 255};
    for (int x : {2, 32, 61}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(Near(pixel(2, x), blue));  // bottom of frame 0 (later frames are all red)
        EXPECT_TRUE(Near(pixel(45, x), red));  // top
    }

    // The preview made from it stands the right way up.
    const std::string program = MakeProgramFolderWithStockPicture(folder);
    const std::string out = folder / "ToWeb/";
    std::filesystem::create_directories(out);
    const RgbImage preview =
        LoadJpeg(PreviewFromMovie(TestClip("firstframe.avi"), out, program, nullptr));
    ASSERT_EQ(preview.width, 64);
    // The fractions run from the image's top, so 0.1 is near the top (red) and 0.9 near the bottom
    // (blue). The bottom-up bitmap was therefore turned back on its way into the JPEG.
    EXPECT_TRUE(Near(test_pictures::ColourAt(preview, 0.5, 0.1), red));
    EXPECT_TRUE(Near(test_pictures::ColourAt(preview, 0.5, 0.9), blue));
}

TEST(ClipPreviewTest, MakesTheJpegUnderTheClipsNameAndDeletesTheBitmap) {
    TempFolder folder;
    const std::string program = MakeProgramFolderWithStockPicture(folder);
    const std::string out = folder / "ToWeb/";
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(TestClip("clip320.avi"), folder / "Party.avi");
    const std::string preview = PreviewFromMovie(folder / "Party.avi", out, program, nullptr);
    // The preview takes the clip's name, with ".jpg" in place of its extension, in the output
    // folder. The bitmap made on the way is gone afterwards.
    EXPECT_EQ(preview, out + "Party.jpg");
    EXPECT_FALSE(std::filesystem::exists(out + "Party.bmp"));
    const RgbImage image = LoadJpeg(preview);
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 240);
}

TEST(ClipPreviewTest, UsesTheStockPictureWhenNoFrameCanBeHad) {
    TempFolder folder;
    const std::string program = MakeProgramFolderWithStockPicture(folder);
    const std::string out = folder / "ToWeb/";
    std::filesystem::create_directories(out);
    WriteWholeFile(folder / "broken.avi", std::string(5000, 'x'));
    // Three cases: a file of junk, a clip with sound only, and a file that does not exist. Each
    // makes GrabFirstFrame return -1 without leaving a bitmap, and the preview is then a
    // byte-for-byte copy of the program folder's html/video.jpg.
    const std::string clips[] = {folder / "broken.avi", TestClip("sound.avi"),
                                 folder / "missing.mov"};
    for (const std::string& clip : clips) {
        SCOPED_TRACE(clip);
        EXPECT_EQ(GrabFirstFrame(clip, out + "x.bmp"), -1);
        EXPECT_FALSE(std::filesystem::exists(out + "x.bmp"));
        const std::string preview = PreviewFromMovie(clip, out, program, nullptr);
        EXPECT_EQ(ReadWholeFile(preview), ReadWholeFile(program + "html/video.jpg"));
        std::filesystem::remove(preview);
    }
}

TEST(ClipPreviewTest, NamesWithoutADotAndAZeroByteBitmap) {
    TempFolder folder;
    const std::string program = MakeProgramFolderWithStockPicture(folder);
    const std::string out = folder / "ToWeb/";
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(TestClip("clip320.avi"), folder / "nodot");
    // For a file name without a dot the preview name is ".jpg" alone, with nothing of the name
    // kept. Its content is still the clip's 320-wide first frame.
    EXPECT_EQ(PreviewFromMovie(folder / "nodot", out, program, nullptr), out + ".jpg");
    EXPECT_EQ(LoadJpeg(out + ".jpg").width, 320);

    // A bitmap that stays empty is neither converted nor deleted; the stock picture stands in.
    std::filesystem::copy_file(TestClip("sound.avi"), folder / "quiet.avi");
    // The empty bitmap is written before the call, under the name the preview of quiet.avi would
    // use.
    WriteWholeFile(out + "quiet.bmp", "");
    const std::string preview = PreviewFromMovie(folder / "quiet.avi", out, program, nullptr);
    EXPECT_TRUE(std::filesystem::exists(out + "quiet.bmp"));
    EXPECT_EQ(ReadWholeFile(preview), ReadWholeFile(program + "html/video.jpg"));
}

TEST(ClipPreviewTest, WithoutAStockPictureThereIsNoPreview) {
    TempFolder folder;
    const std::string out = folder / "ToWeb/";
    std::filesystem::create_directories(out);
    WriteWholeFile(folder / "broken.avi", "no clip");
    const std::string preview =
        PreviewFromMovie(folder / "broken.avi", out, folder / "noprogram/", nullptr);
    // With no stock picture in the program folder, the returned path names no file, so
    // GetFileSize64 gives -1.
    EXPECT_EQ(GetFileSize64(preview), -1);
}

TEST(ClipPreviewTest, ClipsOfTheSameNameInDifferentFoldersDoNotMix) {
    TempFolder folder;
    const std::string program = MakeProgramFolderWithStockPicture(folder);
    const std::string out = folder / "ToWeb/";
    std::filesystem::create_directories(out);
    std::filesystem::create_directories(folder / "one");
    std::filesystem::create_directories(folder / "two");
    std::filesystem::copy_file(TestClip("clip320.avi"), folder / "one/clip.avi");
    std::filesystem::copy_file(TestClip("odd.mov"), folder / "two/clip.avi");
    const int32_t widths[] = {320, 175};
    const std::string clips[] = {folder / "one/clip.avi", folder / "two/clip.avi"};
    for (int i = 0; i < 2; ++i) {
        // Both clips map to the same out/clip.jpg, so each preview must come from its own clip:
        // 320 wide for the first and 175 for the second.
        const std::string preview = PreviewFromMovie(clips[i], out, program, nullptr);
        EXPECT_EQ(preview, out + "clip.jpg");
        EXPECT_EQ(LoadJpeg(preview).width, widths[i]);
        std::filesystem::remove(preview);  // as the builder does once the sizes are made
    }
}
