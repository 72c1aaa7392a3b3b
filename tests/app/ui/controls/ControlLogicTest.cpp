// What the controls decide without a window: turns, descriptions from names, link targets,
// photo and video placement, the info text and the info marker.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "Album.h"
#include "EntryEdits.h"
#include "FileInfoText.h"
#include "InfoMarkerFile.h"
#include "LinkTarget.h"
#include "PreviewGeometry.h"
#include "ProductClient.h"
#include "TestFiles.h"
#include "TestPictures.h"

TEST(RotatedAngle, FollowsTheQuarterTurnRules) {
    const struct {
        int32_t angle;
        bool clockwise;
        int32_t turned;
    } cases[] = {
        {0, false, 270},  {270, true, 0}, {0, true, 90},    {90, true, 180},
        {180, true, 270}, {90, false, 0}, {180, false, 90}, {45, true, 135},
        {45, false, 315}, {315, true, 0}, {400, true, 0},   {-500, false, -230},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.angle) + (c.clockwise ? " clockwise" : " counter-clockwise"));
        EXPECT_EQ(RotatedAngle(c.angle, c.clockwise ? RotationDirection::kClockwise
                                                 : RotationDirection::kCounterClockwise),
                  c.turned);
    }
}

TEST(InsertKeyDescription, IsTheNameWithoutItsLastExtension) {
    const struct {
        const char* path;
        const char* description;
    } cases[] = {
        {"/photos/Summer.beach.jpg", "Summer.beach"},
        {"/photos/a.b/noextension", ""},
        {"/photos/.hidden", ""},
        {"plain.mov", "plain"},
        {"C:\\photos\\Winter.JPG", "Winter"},
        {"/photos/trailing.", "trailing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(InsertKeyDescription(c.path), c.description);
    }
}

TEST(LinkTarget, OpensTheAddressOrTheTextAsPageOrMail) {
    const struct {
        const char* url;
        const char* text;
        std::optional<std::string> target;
    } cases[] = {
        {"", "support@tessaray.example", "mailto:support@tessaray.example"},
        {"", "@tessaray.example", "@tessaray.example"},
        {"", "https://tessaray.example/", "https://tessaray.example/"},
        {"https://tessaray.example/", "abc", "https://tessaray.example/"},
        {"https://tessaray.example/", "me@example.org", "https://tessaray.example/"},
        {"short", "a@b.c", std::nullopt},
        {"", "", std::nullopt},
        {"", "ab@cd", std::nullopt},
        {"", "ab@cde", "mailto:ab@cde"},
        // Five characters, whatever their bytes: "äöüßé" is 10 bytes.
        {"", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA9", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " | " + c.text);
        EXPECT_EQ(LinkTarget(c.url, c.text), c.target);
    }
}

TEST(PlacePhotoInPreview, CentresPortraitsAcrossAndOthersDown) {
    const struct {
        int32_t width, height, boxWidth, boxHeight;
        PreviewRect place;
    } cases[] = {
        // A portrait picture in a landscape preview: centred across, at the top.
        {600, 800, 480, 340, {112, 0, 255, 340}},
        // Landscape and wider than the box: full width, centred down.
        {1600, 800, 480, 340, {0, 50, 480, 240}},
        // Landscape but less wide than the box: full height, at the left edge.
        {400, 300, 480, 340, {0, 0, 453, 340}},
        // Square: full height, at the left edge with the free space on the right.
        {500, 500, 480, 340, {0, 0, 340, 340}},
        // Small pictures are enlarged.
        {48, 64, 480, 340, {112, 0, 255, 340}},
        {0, 10, 480, 340, {}},
        {10, 10, 0, 340, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(PlacePhotoInPreview(c.width, c.height, c.boxWidth, c.boxHeight), c.place);
    }
}

TEST(PlacePhotoInPreview, PlacesATemplatePreviewInItsFrame) {
    const struct {
        const char* name;
        int pictureWidth, pictureHeight, frameWidth, frameHeight;
        PreviewRect expected;
    } cases[] = {
        // Wider than the frame's shape: full width, centred vertically.
        {"wide", 200, 100, 150, 100, {0, 12, 150, 75}},
        // Taller: full height, centred horizontally at the top.
        {"tall", 100, 200, 150, 100, {50, 0, 50, 100}},
        // Square after fitting: centred vertically, at the left edge.
        {"square", 80, 80, 100, 100, {0, 0, 100, 100}},
        {"square in wide frame", 50, 50, 150, 100, {0, 0, 100, 100}},
        // Small pictures are enlarged.
        {"small", 10, 5, 100, 100, {0, 25, 100, 50}},
        // Odd halves are truncated.
        {"odd", 100, 201, 100, 100, {25, 0, 49, 100}},
        {"no height", 100, 0, 100, 100, {}},
        {"no frame", 100, 100, 0, 0, {}},
        // A line too thin to keep a pixel row.
        {"no pixels", 1000, 1, 10, 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlacePhotoInPreview(c.pictureWidth, c.pictureHeight, c.frameWidth, c.frameHeight),
                  c.expected);
    }
}

TEST(FitVideoInHost, KeepsTheClipsAspect) {
    const struct {
        int32_t width, height;
        double aspect;
        PreviewRect place;
    } cases[] = {
        {480, 340, 640.0 / 480.0, {13, 0, 453, 340}},
        {480, 340, 1280.0 / 720.0, {0, 35, 480, 270}},
        {480, 340, 0.0, {0, 0, 480, 340}},
        {0, 340, 1.5, {0, 0, 0, 340}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aspect);
        EXPECT_EQ(FitVideoInHost(c.width, c.height, c.aspect), c.place);
    }
}

TEST(IsPhotoPath, LooksAtTheLastExtensionOnly) {
    EXPECT_TRUE(IsPhotoPath("/a/b.jpg"));
    EXPECT_TRUE(IsPhotoPath("/a/b.JPEG"));
    EXPECT_TRUE(IsPhotoPath("/a/b.Jpg"));
    EXPECT_FALSE(IsPhotoPath("/a/b.jpg.avi"));
    EXPECT_FALSE(IsPhotoPath("/a/jpg"));
    EXPECT_FALSE(IsPhotoPath("/a/b.mov"));
}

TEST(GetFileInfoText, GivesPathSizeAndDimensions) {
    TempFolder folder;
    const std::string photo = folder / "Big photo.JPG";
    const std::string jpeg = test_pictures::MakeQuadrantJpeg(1600, 1200);
    WriteWholeFile(photo, jpeg);
    EXPECT_EQ(GetFileInfoText(photo, 7, 8, nullptr),
              photo + "\r\nSize: " + std::to_string(jpeg.size()) + "b Width: 1600 Height: 1200");

    // A clip takes the size the clip preview found; a sparse clip of 5 GiB shows its full size.
    const std::string clip = folder / "long.avi";
    {
        const int fd = ::open(clip.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 5LL * 1024 * 1024 * 1024 + 3), 0);
        ::close(fd);
    }
    EXPECT_EQ(GetFileInfoText(clip, 640, 480, nullptr),
              clip + "\r\nSize: 5368709123b Width: 640 Height: 480");

    // Unreadable files: size -1; a photo that cannot be read has no width and height.
    EXPECT_EQ(GetFileInfoText(folder / "gone.jpg", 640, 480, nullptr),
              folder / "gone.jpg" + "\r\nSize: -1b Width: 0 Height: 0");
    WriteWholeFile(folder / "broken.jpeg", "not a picture");
    EXPECT_EQ(GetFileInfoText(folder / "broken.jpeg", 640, 480, nullptr),
              folder / "broken.jpeg" + "\r\nSize: 13b Width: 0 Height: 0");
}

TEST(GetFileInfoText, LooksTheLabelsUpInTheTextTable) {
    TempFolder folder;
    const std::string clip = folder / "c.mpg";
    WriteWholeFile(clip, "12345");
    CProductClient texts;
    texts.m_mapText["Size: "] = "Größe: ";
    texts.m_mapText[" Height: "] = " Höhe: ";
    EXPECT_EQ(GetFileInfoText(clip, 1, 2, &texts), clip + "\r\nGröße: 5b Width: 1 Höhe: 2");
}

TEST(InfoMarkerFile, IsCreatedEmptyAndDeleted) {
    TempFolder folder;
    const std::string program = folder.Path() + "/";
    EXPECT_FALSE(InfoMarkerExists(program));
    WriteWholeFile(program + "info", "old contents");
    EXPECT_TRUE(InfoMarkerExists(program));
    EXPECT_TRUE(CreateInfoMarker(program));
    EXPECT_EQ(ReadWholeFile(program + "info"), "");
    DeleteInfoMarker(program);
    EXPECT_FALSE(InfoMarkerExists(program));
    DeleteInfoMarker(program);
    EXPECT_FALSE(CreateInfoMarker(folder / "missing/"));
}
