// The stated frame size of real clips agrees with FFmpeg's; files it cannot follow give nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "ClipInfo.h"
#include "ClipTestFiles.h"
#include "IsoMediaFrameSize.h"

namespace {

// Writes the low `bytes` bytes of value, most significant first; BigEndian(512, 4) gives 00 00 02
// 00.
std::string BigEndian(uint64_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

// Builds a box whose 32-bit size counts its 8-byte header as well as the body.
std::string Box(const std::string& type, const std::string& body) {
    return BigEndian(8 + body.size(), 4) + type + body;
}

// A sample description box with `entries` visual entries of the size.
std::string SampleDescriptions(int width, int height, int entries = 1) {
    // A visual entry holds 6 reserved bytes, data reference index 1, 16 bytes of other fields,
    // then width and height, and 50 zero bytes for the rest.
    const std::string entry =
        Box("avc1", std::string(6, '\0') + BigEndian(1, 2) + std::string(16, '\0') +
                        BigEndian(width, 2) + BigEndian(height, 2) + std::string(50, '\0'));
    // Version and flags come first, then the entry count; a count of 2 makes the reader give
    // nothing, as a case below shows.
    std::string body = std::string(4, '\0') + BigEndian(entries, 4);
    for (int i = 0; i < entries; ++i) body += entry;
    return Box("stsd", body);
}

std::string Track(const std::string& handler, const std::string& descriptions) {
    // The handler type, "vide" or "soun", follows 8 zero bytes and marks whether the track is
    // video.
    const std::string handlerBox =
        Box("hdlr", std::string(8, '\0') + handler + std::string(12, '\0') + "Handler" + '\0');
    return Box("trak", Box("tkhd", std::string(84, '\0')) +
                           Box("mdia", handlerBox + Box("minf", Box("stbl", descriptions))));
}

std::string VideoTrack(int width, int height) {
    return Track("vide", SampleDescriptions(width, height));
}

// An ftyp and an mdat come before moov, so the reader has to skip boxes to reach the movie.
std::string File(const std::string& movieBody) {
    return Box("ftyp", "isom" + BigEndian(512, 4) + "isomavc1") + Box("mdat", "data") +
           Box("moov", movieBody);
}

}  // namespace

// Only the ISO media clips state a size; the AVI, the MPEG and sound.mp4 give nothing. Each stated
// size must equal what ReadClipInfo reports.
TEST(IsoMediaFrameSizeTest, RealClipsStateTheSizeFfmpegReads) {
    struct Case {
        const char* clip;
        bool stated;
    } cases[] = {{"firstframe.mp4", true}, {"firstframe-interlaced.mp4", true},
                 {"odd.mov", true},        {"twovideo.mp4", true},
                 {"sound.mp4", false},     {"clip320.avi", false},
                 {"clip.mpg", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const std::optional<StatedFrameSize> size = ReadIsoMediaFrameSize(TestClip(c.clip));
        ASSERT_EQ(size.has_value(), c.stated);
        if (!size) continue;
        const auto info = ReadClipInfo(TestClip(c.clip));
        ASSERT_TRUE(info.ok()) << info.error().message;
        EXPECT_EQ(size->width, info.value().width);
        EXPECT_EQ(size->height, info.value().height);
    }
    // Of two video tracks the last one counts, as it does for FFmpeg.
    EXPECT_EQ(ReadIsoMediaFrameSize(TestClip("twovideo.mp4")), (StatedFrameSize{96, 64}));
}

TEST(IsoMediaFrameSizeTest, ReadsTheBoxesItFollowsAndNothingElse) {
    const std::string sound = Track("soun", SampleDescriptions(0, 0));
    const std::string movieHeader = Box("mvhd", std::string(100, '\0'));
    const std::string twoEntries = Track("vide", SampleDescriptions(640, 480, 2));
    const std::string largeMovie = [&] {
        const std::string body = movieHeader + VideoTrack(320, 240);
        // A size field of 1 means a 64-bit size follows the type, and that size counts the 16-byte
        // header.
        return BigEndian(1, 4) + "moov" + BigEndian(16 + body.size(), 8) + body;
    }();
    // The cases include a size of 0, meaning the box runs to the end of the file, and a track
    // declaring 4000 bytes past the movie box. They also include a file cut at 150 bytes and a box
    // type of unprintable bytes; each of these last three yields nothing.
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<StatedFrameSize> size;
    } cases[] = {
        {"video after sound", File(movieHeader + sound + VideoTrack(320, 240)),
         StatedFrameSize{320, 240}},
        {"last video wins", File(VideoTrack(320, 240) + VideoTrack(1920, 1080) + sound),
         StatedFrameSize{1920, 1080}},
        {"64-bit box size", Box("ftyp", "qt  ") + largeMovie, StatedFrameSize{320, 240}},
        {"movie box to the end of the file",
         Box("ftyp", "isom") + BigEndian(0, 4) + "moov" + VideoTrack(176, 144),
         StatedFrameSize{176, 144}},
        {"sound only", File(movieHeader + sound), std::nullopt},
        {"two sample descriptions", File(twoEntries), std::nullopt},
        {"no size stated", File(VideoTrack(0, 0)), std::nullopt},
        {"cover picture", File(VideoTrack(320, 240) + Box("udta", Box("covr", "jpeg"))),
         std::nullopt},
        {"track past the movie box",
         File(VideoTrack(320, 240) + BigEndian(4000, 4) + "trak" + std::string(8, '\0')),
         std::nullopt},
        {"movie box past the file", File(VideoTrack(320, 240)).substr(0, 150), std::nullopt},
        {"no movie box", Box("ftyp", "isom") + Box("mdat", std::string(100, 'x')), std::nullopt},
        {"not a media file", "RIFF" + std::string(400, 'x'), std::nullopt},
        {"box type not text", Box(std::string("\1\2\3\4", 4), "") + File(VideoTrack(8, 8)),
         std::nullopt},
        {"empty", "", std::nullopt},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "clip.mp4";
        WriteWholeFile(path, c.bytes);
        EXPECT_EQ(ReadIsoMediaFrameSize(path), c.size);
    }
}

// A pipe, a folder and a missing name each yield nothing. For the pipe, the reader must not block,
// since no writer ever opens it.
TEST(IsoMediaFrameSizeTest, APipeOrAFolderIsNeverRead) {
    TempFolder folder;
    const std::string pipe = folder / "clip.mp4";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(ReadIsoMediaFrameSize(pipe), std::nullopt);  // no writer: a blocking read would hang
    EXPECT_EQ(ReadIsoMediaFrameSize(folder.Path()), std::nullopt);
    EXPECT_EQ(ReadIsoMediaFrameSize(folder / "missing.mp4"), std::nullopt);
}
