// The three sizes of real JPEGs: sizes, turns, large modes, names and unreadable pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "ChildProcess.h"
#include "FileUtils.h"
#include "ImageSizes.h"
#include "TestFiles.h"
#include "TestPictures.h"

using namespace test_pictures;

namespace {

// Each test gets a fresh temporary folder, with ToWeb/p, w and f made in SetUp. These are the
// folders MakeImageSizes writes into, and the unreadable-picture test expects them to stay empty.
class ImageSizesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_out = m_folder.Path() + "/ToWeb/";
        for (const char* sub : {"p", "w", "f"}) std::filesystem::create_directories(m_out + sub);
        // Tests start from the default options and change only m_nLargeMode.
        m_options.SetDefaults();
    }

    std::string Photo(int32_t width, int32_t height, const std::string& name = "photo.jpg") {
        const std::string path = m_folder / name;
        WriteWholeFile(path, MakeQuadrantJpeg(width, height));
        return path;
    }

    // Decodes an output at the size its header states. An unreadable header gives an empty image
    // after the failed expectation, instead of calling value() on an error.
    RgbImage Load(const std::string& relative) {
        CJpegCodec codec;
        const std::string bytes = ReadWholeFile(m_out + relative);
        auto info = codec.ReadInfo(bytes);
        EXPECT_TRUE(info.ok()) << relative;
        if (!info.ok()) return {};
        return codec.Decode(bytes, info.value().width, info.value().height).value();
    }

    void ExpectPicture(const std::string& relative, int32_t width, int32_t height,
                       const std::string& order) {
        SCOPED_TRACE(relative);
        // A size above 0 shows the file was written before its decoded size and quadrant order are
        // compared.
        ASSERT_GT(GetFileSize64(m_out + relative), 0);
        const RgbImage image = Load(relative);
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        // QuadrantOrder tells where the four quadrants ended up: "0123" as drawn, "2031" after a
        // quarter turn, as the cases below expect.
        EXPECT_EQ(QuadrantOrder(image), order);
    }

    TempFolder m_folder;
    std::string m_out;
    COptions m_options;
};

}  // namespace

// 4000 x 3000 turned by 90 is 3000 x 4000. Fitted into the boxes 100 x 100, 400 x 300 and 800 x
// 600, it gives 75 x 100, 225 x 300 and 450 x 600 (3000 * 600 / 4000 = 450).
TEST_F(ImageSizesTest, MakesThreeSizesOfALargePhotoTurned) {
    m_options.m_nLargeMode = kLargeSpecifiedSize;
    const std::string photo = Photo(4000, 3000);
    ASSERT_TRUE(MakeImageSizes(m_out, photo, "00.jpg", m_options, 90).ok());
    ExpectPicture("p/00.jpg", 75, 100, "2031");
    ExpectPicture("w/00.jpg", 225, 300, "2031");
    ExpectPicture("f/00.jpg", 450, 600, "2031");
}

TEST_F(ImageSizesTest, EnlargesAndTruncatesAsTheFittingRuleSays) {
    // kLargeNotPublished makes only the small and medium sizes, so f gets neither 01.jpg nor
    // 02.jpg.
    m_options.m_nLargeMode = kLargeNotPublished;
    // 50 x 50 is enlarged to fill the 100 x 100 box, and 720 x 480 becomes 400 x 266, as in the
    // fitting table.
    ASSERT_TRUE(MakeImageSizes(m_out, Photo(50, 50), "01.jpg", m_options, 0).ok());
    ExpectPicture("p/01.jpg", 100, 100, "0123");
    ASSERT_TRUE(MakeImageSizes(m_out, Photo(720, 480), "02.jpg", m_options, 0).ok());
    ExpectPicture("w/02.jpg", 400, 266, "0123");
    EXPECT_FALSE(std::filesystem::exists(m_out + "f/01.jpg"));
    EXPECT_FALSE(std::filesystem::exists(m_out + "f/02.jpg"));
}

TEST_F(ImageSizesTest, TurnsEveryQuarterAndIgnoresOtherAngles) {
    // An angle of 45 is handled like 0: same size and same quadrant order.
    struct Case {
        int32_t angle;
        int32_t width, height;
        const char* order;
    } cases[] = {{0, 100, 75, "0123"},
                 {90, 75, 100, "2031"},
                 {180, 100, 75, "3210"},
                 {270, 75, 100, "1302"},
                 {45, 100, 75, "0123"}};
    // One 400 x 300 photo; its small size is 100 x 75, and its own size is four times that.
    const std::string photo = Photo(400, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const std::string name = std::to_string(c.angle) + ".jpg";
        ASSERT_TRUE(MakeImageSizes(m_out, photo, name, m_options, c.angle).ok());
        ExpectPicture("p/" + name, c.width, c.height, c.order);
        // The large picture of mode 0 keeps the photo's own size, turned (lossless where exact).
        ExpectPicture("f/" + name, c.width * 4, c.height * 4, c.order);
    }
}

TEST_F(ImageSizesTest, OriginalSizeIsKeptEvenWhenLargerThanTheBoxAndTurnsOddSizes) {
    // 1010 x 750 is no whole number of 16-pixel blocks: the turn needs a re-encode.
    ASSERT_TRUE(MakeImageSizes(m_out, Photo(1010, 750), "03.jpg", m_options, 90).ok());
    ExpectPicture("f/03.jpg", 750, 1010, "2031");
    ASSERT_TRUE(MakeImageSizes(m_out, Photo(1010, 750), "04.jpg", m_options, 0).ok());
    ExpectPicture("f/04.jpg", 1010, 750, "0123");
}

TEST_F(ImageSizesTest, NoSizeCarriesTheExifOrientation) {
    const std::string path = m_folder / "tagged.jpg";
    // Orientation 6 is added in an EXIF block. The outputs must drop it and keep the pixels as
    // stored, in quadrant order 0123, instead of turning them.
    WriteWholeFile(path, WithExifOrientation(MakeQuadrantJpeg(320, 240), 6));
    for (int32_t mode : {kLargeOriginalSize, kLargeSpecifiedSize}) {
        SCOPED_TRACE(mode);
        m_options.m_nLargeMode = mode;
        const std::string name = "m" + std::to_string(mode) + ".jpg";
        ASSERT_TRUE(MakeImageSizes(m_out, path, name, m_options, 0).ok());
        for (const char* folder : {"p/", "w/", "f/"}) {
            SCOPED_TRACE(folder);
            const std::string bytes = ReadWholeFile(m_out + folder + name);
            // No "Exif" text anywhere in the output shows the tag was not copied.
            EXPECT_EQ(bytes.find("Exif"), std::string::npos);
            EXPECT_EQ(QuadrantOrder(Load(folder + name)), "0123");
        }
    }
}

TEST_F(ImageSizesTest, MakesEverySizeOfACmykPhoto) {
    // Print workflows save CMYK JPEGs; ImageMagick writes them inverted, as Adobe programs do.
    const std::string cmyk = m_folder / "cmyk.jpg";
    // ImageMagick's convert makes a CMYK copy of a 320 x 240 photo, and the header read confirms
    // the codec sees it as CMYK.
    auto made = RunChildProcess(
        {"convert", Photo(320, 240, "rgb.jpg"), "-colorspace", "CMYK", cmyk}, nullptr);
    ASSERT_TRUE(made.ok() && made.value().exitCode == 0);
    CJpegCodec codec;
    ASSERT_TRUE(codec.ReadInfo(ReadWholeFile(cmyk)).value().cmyk);
    struct Case {
        int32_t mode, angle;
        int32_t largeWidth, largeHeight;
        const char* order;
    } cases[] = {{kLargeOriginalSize, 0, 320, 240, "0123"},
                 {kLargeOriginalSize, 90, 240, 320, "2031"},
                 {kLargeSpecifiedSize, 180, 800, 600, "3210"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.angle));
        m_options.m_nLargeMode = c.mode;
        const std::string name = std::to_string(c.mode) + "-" + std::to_string(c.angle) + ".jpg";
        ASSERT_TRUE(MakeImageSizes(m_out, cmyk, name, m_options, c.angle).ok());
        // Only the 90-degree case swaps width and height; 180 keeps the 4:3 shape.
        const bool quarter = c.angle == 90;
        ExpectPicture("p/" + name, quarter ? 75 : 100, quarter ? 100 : 75, c.order);
        ExpectPicture("w/" + name, quarter ? 225 : 400, 300, c.order);
        ExpectPicture("f/" + name, c.largeWidth, c.largeHeight, c.order);
    }
}

// A name counts as taken only when a file with content already holds it in p or w. Then the i
// prefix is used, as i05 and i06 show, while the empty p/07.jpg is replaced.
TEST_F(ImageSizesTest, PrefixesTakenNames) {
    const std::string photo = Photo(400, 300);
    WriteWholeFile(m_out + "p/05.jpg", "taken");
    WriteWholeFile(m_out + "w/06.jpg", "taken");
    WriteWholeFile(m_out + "p/07.jpg", "");
    for (const char* name : {"05.jpg", "06.jpg", "07.jpg"}) {
        ASSERT_TRUE(MakeImageSizes(m_out, photo, name, m_options, 0).ok());
    }
    struct Case {
        const char* path;
        bool picture;
    } cases[] = {
        {"p/05.jpg", false}, {"p/i05.jpg", true}, {"w/i05.jpg", true}, {"f/i05.jpg", true},
        {"p/06.jpg", true},  {"w/06.jpg", false}, {"w/i06.jpg", true}, {"f/i06.jpg", true},
        {"f/06.jpg", false}, {"p/07.jpg", true},  {"w/07.jpg", true},  {"f/07.jpg", true},
    };
    // A file of at most 5 bytes means the untouched five-byte placeholder or no picture; real
    // pictures are over 100 bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.picture) {
            EXPECT_GT(GetFileSize64(m_out + c.path), 100);
        } else {
            EXPECT_LE(GetFileSize64(m_out + c.path), 5);
        }
    }
}

TEST_F(ImageSizesTest, WritesNothingForAPictureThatCannotBeRead) {
    const std::string broken = m_folder / "broken.jpg";
    WriteWholeFile(broken, "this is no picture");
    // An unreadable file and a missing one both fail, and the loop below shows no size was written
    // for either.
    EXPECT_FALSE(MakeImageSizes(m_out, broken, "08.jpg", m_options, 0).ok());
    EXPECT_FALSE(MakeImageSizes(m_out, m_folder / "missing.jpg", "09.jpg", m_options, 0).ok());
    for (const char* folder : {"p", "w", "f"}) {
        EXPECT_TRUE(std::filesystem::is_empty(m_out + folder)) << folder;
    }
}

TEST_F(ImageSizesTest, EstimatesTheMemoryOfAPictureFromItsHeader) {
    const std::string baseline = Photo(640, 480, "baseline.jpg");
    const std::string progressive = m_folder / "progressive.jpg";
    auto made = RunChildProcess(
        {"convert", baseline, "-sampling-factor", "2x2", "-interlace", "JPEG", progressive},
        nullptr);
    ASSERT_TRUE(made.ok() && made.value().exitCode == 0);
    // A progressive picture keeps all its coefficients, packed: 80 x 60 luma and 2 x 40 x 30
    // chroma blocks, each its 8-byte mask and its values, never more than the 128 bytes of the
    // block as it is; a baseline one only the file and the decoded picture.
    constexpr size_t kBlocks = 80 * 60 + 2 * 40 * 30;
    const auto progressiveFile = static_cast<size_t>(GetFileSize64(progressive));
    auto progressiveMemory = ImageSizesMemory(progressive, m_options, 0);
    auto baselineMemory = ImageSizesMemory(baseline, m_options, 0);
    ASSERT_TRUE(progressiveMemory.ok() && baselineMemory.ok());
    // The lower bound is each block's 8-byte mask plus three times the file size. The upper bound
    // is 128 bytes per block, plus the file once, plus 921600 bytes of decoded RGB.
    EXPECT_GE(progressiveMemory.value(), kBlocks * 8 + progressiveFile * 2 + progressiveFile);
    EXPECT_LE(progressiveMemory.value(), kBlocks * 128 + progressiveFile + 640 * 480 * 3);
    // A baseline picture must stay under 7200 * 128 = 921600 bytes, yet be at least its own file
    // size.
    EXPECT_LT(baselineMemory.value(), kBlocks * 128);
    EXPECT_GE(baselineMemory.value(), static_cast<size_t>(GetFileSize64(baseline)));
    EXPECT_FALSE(ImageSizesMemory(m_folder / "missing.jpg", m_options, 0).ok());
}
