// Arguments, frame sizes, progress, real conversions checked with ffprobe, and stops.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <thread>

#include "ChildProcess.h"
#include "ClipInfo.h"
#include "ClipTestFiles.h"
#include "FlvConversion.h"
#include "IsoMediaFrameSize.h"

namespace {

// ffprobe's answer for one stream entry, e.g. "codec_name=flv1|width=400|...".
std::vector<std::string> ProbeStreams(const std::string& path) {
    // Collects each line ffprobe prints as one element, one line per stream, as the tests below
    // count them.
    std::vector<std::string> lines;
    auto outcome = RunChildProcess({"ffprobe", "-v", "error", "-show_entries",
                                    "stream=codec_name,width,height,r_frame_rate,sample_rate",
                                    "-of", "compact=nokey=0:print_section=0", path},
                                   [&](const std::string& line) { lines.push_back(line); });
    // A failed start or a nonzero exit marks the test failed but still hands back whatever lines
    // arrived, so the caller's size checks can report the rest.
    EXPECT_TRUE(outcome.ok() && outcome.value().exitCode == 0);
    return lines;
}

}  // namespace

// The input name with a space stays a single argument. A video bit rate of "0" comes out as
// "1024k", next to the fixed frame rate 24000/1001, MP3 audio at 128k and 44100 Hz.
TEST(FlvConversionTest, BuildsTheEighteenArguments) {
    FlvParameters parameters;
    parameters.inputName = "/clips/a b.avi";
    parameters.outputName = "/out/w/00.flv";
    parameters.widthText = "376";
    parameters.heightText = "300";
    parameters.videoBitRate = "0";
    const std::vector<std::string> expected = {
        "ffmpeg",     "-i",  "/clips/a b.avi", "-f",  "flv",   "-r",
        "24000/1001", "-s",  "376x300",        "-b",  "1024k", "-acodec",
        "mp3",        "-ab", "128k",           "-ar", "44100", "/out/w/00.flv"};
    EXPECT_EQ(BuildFlvArguments(parameters), expected);

    // ToFfmpegCommand puts -nostdin, -y, -nostats and -loglevel error after the program name and
    // prefixes both file names with "file:". Before the output name it adds a constant frame rate
    // and progress on standard output every microsecond.
    const std::vector<std::string> command = ToFfmpegCommand(expected);
    const std::vector<std::string> started = {"ffmpeg",
                                              "-nostdin",
                                              "-y",
                                              "-nostats",
                                              "-loglevel",
                                              "error",
                                              "-i",
                                              "file:/clips/a b.avi",
                                              "-f",
                                              "flv",
                                              "-r",
                                              "24000/1001",
                                              "-s",
                                              "376x300",
                                              "-b",
                                              "1024k",
                                              "-acodec",
                                              "mp3",
                                              "-ab",
                                              "128k",
                                              "-ar",
                                              "44100",
                                              "-fps_mode",
                                              "cfr",
                                              "-progress",
                                              "pipe:1",
                                              "-stats_period",
                                              "1us",
                                              "file:/out/w/00.flv"};
    EXPECT_EQ(command, started);
}

// Each case is {seconds done, clip seconds, percent}. For example, 2 of 3 gives 200 / 3 = 66,
// truncated, and a length of 0 gives 0 even with 5 seconds done.
TEST(FlvConversionTest, ProgressIsWholeSecondsOverTheClipsLength) {
    const int64_t cases[][3] = {{0, 10, 0}, {1, 10, 10}, {9, 10, 90}, {10, 10, 100},
                                {0, 0, 0},  {5, 0, 0},   {2, 3, 66}};
    for (const auto& c : cases) {
        EXPECT_EQ(FlvProgressPercent(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
    }
}

TEST(FlvConversionTest, ConvertsClipsToFlashVideoOfTheFittedEvenSize) {
    struct Case {
        const char* clip;
        const char* size;
        int seconds;
    } cases[] = {
        {"clip320.avi", "width=400|height=300", 1},  // enlarged to the box
        {"odd.mov", "width=368|height=300", 1},      // 175 x 143 gives 367 x 300, raised to 368
        {"clip.mpg", "width=366|height=300", 2}};    // 352 x 288 gives 366 x 300
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const std::string target = folder / (std::string(c.clip) + ".flv");
        std::vector<int> progress;
        const Status status = ConvertMovieToFlv(TestClip(c.clip), target, 400, 300,
                                                [&](int percent) { progress.push_back(percent); });
        ASSERT_TRUE(status.ok()) << status.error().message;
        const std::vector<std::string> streams = ProbeStreams(target);
        ASSERT_EQ(streams.size(), 2u);
        // The order of the two lines is not assumed: the one naming flv1 is taken as video and the
        // other as audio.
        const std::string video =
            streams[0].find("flv1") != std::string::npos ? streams[0] : streams[1];
        const std::string audio =
            streams[0].find("flv1") != std::string::npos ? streams[1] : streams[0];
        EXPECT_NE(video.find("codec_name=flv1"), std::string::npos) << video;
        EXPECT_NE(video.find(c.size), std::string::npos) << video;
        EXPECT_NE(video.find("r_frame_rate=24000/1001"), std::string::npos) << video;
        EXPECT_NE(audio.find("codec_name=mp3"), std::string::npos) << audio;
        EXPECT_NE(audio.find("sample_rate=44100"), std::string::npos) << audio;
        // Whole seconds: a clip of D seconds reports steps of 100 / D, never going back.
        for (size_t i = 0; i < progress.size(); ++i) {
            // For a 2-second clip 100 / 2 = 50, so each reported value must be a multiple of 50.
            // For a 1-second clip it must be a multiple of 100.
            EXPECT_EQ(progress[i] % (100 / c.seconds), 0) << progress[i];
            if (i > 0) {
                EXPECT_GE(progress[i], progress[i - 1]);
            }
        }
    }
}

TEST(FlvConversionTest, AClipThatStatesAnotherSizeThanItsStreamIsConvertedAtFfmpegsSize) {
    // ffmpeg starts with the size the file states (64 x 48 stated as 128 x 48: 400 x 150). The
    // track states no length either, so FFmpeg probes the stream and reads 64 x 48 from it: the
    // conversion is done again at 400 x 300.
    std::string bytes = ReadWholeFile(TestClip("firstframe.mp4"));
    const size_t descriptions = bytes.find("stsd");
    ASSERT_NE(descriptions, std::string::npos);
    // Twelve bytes past the type name is the first entry: 4 bytes of version and flags, then 4 of
    // entry count. Its width sits 32 bytes into the entry, after its 8-byte header, 6 reserved
    // bytes, a 2-byte index and 16 more bytes.
    const size_t width = descriptions + 12 + 32;  // the first entry's width
    ASSERT_EQ(bytes.substr(width, 4), std::string("\0\x40\0\x30", 4));
    // Changes the low byte of the stated width so it reads 128, while the coded pictures stay 64 x
    // 48.
    bytes[width + 1] = '\x80';
    const size_t mediaHeader = bytes.find("mdhd");
    ASSERT_NE(mediaHeader, std::string::npos);
    // In a version 0 media header the duration comes after 4 bytes of version and flags and three
    // 4-byte fields, which puts it 20 bytes past the type. Zeroing it leaves the track without a
    // stated length.
    bytes.replace(mediaHeader + 20, 4, std::string(4, '\0'));  // version 0: the duration
    TempFolder folder;
    const std::string clip = folder / "stated.mp4";
    WriteWholeFile(clip, bytes);
    // The two readers now disagree: the file states 128 x 48, while ReadClipInfo reports the
    // stream's width of 64.
    ASSERT_EQ(ReadIsoMediaFrameSize(clip), (StatedFrameSize{128, 48}));
    const auto read = ReadClipInfo(clip);
    ASSERT_TRUE(read.ok()) << read.error().message;
    ASSERT_EQ(read.value().width, 64);

    std::vector<int> progress;
    const Status status = ConvertMovieToFlv(clip, folder / "stated.flv", 400, 300,
                                            [&](int percent) { progress.push_back(percent); });
    ASSERT_TRUE(status.ok()) << status.error().message;
    const std::vector<std::string> streams = ProbeStreams(folder / "stated.flv");
    // A single stream is expected, because this clip has video alone.
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_NE(streams[0].find("width=400|height=300"), std::string::npos) << streams[0];
    EXPECT_FALSE(progress.empty());
}

TEST(FlvConversionTest, ProgressRisesSecondBySecondWhileFfmpegRuns) {
    // Each whole second of the clip converted is one step: 0, 10, ..., 100 for 10 seconds, and
    // every 100 * s / 60 for a minute.
    const struct Case {
        const char* clip;
        int seconds;
    } cases[] = {{"ten.avi", 10}, {"sixty.avi", 60}};
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        std::vector<int> expected;
        // Seconds 0 through the last give seconds + 1 values, so the 60-second clip expects 61.
        // For example, second 7 gives 700 / 60 = 11.
        for (int second = 0; second <= c.seconds; ++second)
            expected.push_back(100 * second / c.seconds);
        std::vector<int> progress;
        const Status status = ConvertMovieToFlv(
            TestClip(c.clip), folder / (std::string(c.clip) + ".flv"), 80, 60,
            [&](int percent) { progress.push_back(percent); });
        ASSERT_TRUE(status.ok()) << status.error().message;
        // Exact equality requires every step once and in order, with no repeats and no skipped
        // second.
        EXPECT_EQ(progress, expected);
    }
}

TEST(FlvConversionTest, FailuresAreReportedAndLeaveNoPartialVideo) {
    TempFolder folder;
    // Five thousand repeated letters form no media file, so the conversion must fail and leave no
    // output.
    WriteWholeFile(folder / "broken.avi", std::string(5000, 'x'));
    const Status broken =
        ConvertMovieToFlv(folder / "broken.avi", folder / "broken.flv", 400, 300, nullptr);
    EXPECT_FALSE(broken.ok());
    EXPECT_FALSE(std::filesystem::exists(folder / "broken.flv"));

    const Status silent =
        ConvertMovieToFlv(TestClip("sound.avi"), folder / "sound.flv", 400, 300, nullptr);
    // This clip is refused with a message about the frame size, and no output is left behind.
    ASSERT_FALSE(silent.ok());
    EXPECT_NE(silent.error().message.find("Incorrect frame size"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "sound.flv"));

    // ffmpeg itself fails (an output folder that does not exist): its message comes back.
    FlvParameters parameters;
    parameters.inputName = TestClip("clip320.avi");
    parameters.outputName = folder / "missing/x.flv";
    parameters.widthText = "400";
    parameters.heightText = "300";
    // Calling RunFlvConversion with ready parameters reaches ffmpeg itself. The check only asks
    // that some message comes back, not what it says.
    const Status failed = RunFlvConversion(parameters, 1, nullptr);
    ASSERT_FALSE(failed.ok());
    EXPECT_FALSE(failed.error().message.empty());
}

// The folder "-y", an input name starting "http:" and an output starting with "-" all look like
// options or protocols. The "file:" prefix that ToFfmpegCommand adds keeps them plain file names.
TEST(FlvConversionTest, NamesThatLookLikeOptionsOrProtocolsStayFileNames) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "-y");
    std::filesystem::copy_file(TestClip("clip320.avi"), folder / "-y/http:clip.avi");
    const std::string target = folder / "-y/-out.flv";
    ASSERT_TRUE(ConvertMovieToFlv(folder / "-y/http:clip.avi", target, 200, 150, nullptr).ok());
    EXPECT_TRUE(std::filesystem::exists(target));
}

namespace {

// Blocks until `name` is created in the folder watched by `inotifyFd`; false after a minute.
bool WaitForCreation(int inotifyFd, const std::string& name) {
    // The buffer is aligned for inotify_event so each record can be read in place through the cast
    // below. 4096 bytes hold several records with their names.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        pollfd ready{inotifyFd, POLLIN, 0};
        // poll waits at most 60000 ms for an event in the folder; a timeout or an error gives
        // false.
        if (::poll(&ready, 1, 60000) <= 0) return false;  // a guard against a hang, not a wait
        const ssize_t length = ::read(inotifyFd, buffer, sizeof buffer);
        if (length <= 0) return false;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events about the watched folder itself carry len 0. Named events are NUL-padded, so
            // the comparison with the std::string stops at the end of the name.
            if (event->len > 0 && name == event->name) return true;
            // Each record is its fixed header followed by len bytes of name; this steps to the
            // next record in the same read.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

}  // namespace

TEST(FlvConversionTest, AStopKillsTheRunningFfmpegAndDeletesItsPartialVideo) {
    // ffmpeg reads the clip from a pipe that stays open, so it cannot end by itself: only the
    // stop can end this conversion. The stop comes once ffmpeg has created its output.
    ::signal(SIGPIPE, SIG_IGN);
    TempFolder tmp;
    const std::string input = tmp / "in.avi";
    // A named pipe serves as the input clip, and ffmpeg gets no end of file while the writer keeps
    // it open.
    ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Watches the folder for created files so the stopper learns when ffmpeg creates out.flv.
    ASSERT_GE(::inotify_add_watch(watch, tmp.Path().c_str(), IN_CREATE), 0);

    std::promise<void> conversionEnded;
    // The writer owns the future and keeps its end of the pipe open until the conversion has
    // returned.
    std::thread writer([&, ended = conversionEnded.get_future()] {
        const int fd = ::open(input.c_str(), O_WRONLY | O_CLOEXEC);  // waits for ffmpeg
        const std::string clip = ReadWholeFile(TestClip("ten.avi"));
        for (size_t done = 0; fd >= 0 && done < clip.size();) {
            const ssize_t written = ::write(fd, clip.data() + done, clip.size() - done);
            if (written <= 0) break;  // ffmpeg was killed
            done += static_cast<size_t>(written);
        }
        // Keeping the write end open after the whole clip is written denies ffmpeg an end of file,
        // so it keeps waiting for input.
        ended.wait();
        if (fd >= 0) ::close(fd);
    });
    std::atomic<bool> stop = false;
    bool outputSeen = false;
    // Sets the stop flag once out.flv exists. After the one-minute guard it sets the flag anyway,
    // so the conversion cannot hang, and outputSeen records the timeout.
    std::thread stopper([&] {
        outputSeen = WaitForCreation(watch, "out.flv");
        stop = true;
    });

    FlvParameters parameters;
    parameters.inputName = input;
    parameters.outputName = tmp / "out.flv";
    parameters.widthText = "64";
    parameters.heightText = "48";
    // RunFlvConversion watches the stop flag while ffmpeg runs. The outcome must be kCancelled,
    // with out.flv removed.
    const Status converted = RunFlvConversion(parameters, 10, nullptr, &stop);
    // Releases the writer only after RunFlvConversion has returned, so the pipe stays open for the
    // whole run.
    conversionEnded.set_value();
    // Should the conversion have ended before ffmpeg opened the pipe, this releases the writer.
    const int unblock = ::open(input.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer.join();
    stopper.join();
    if (unblock >= 0) ::close(unblock);
    ::close(watch);

    EXPECT_TRUE(outputSeen);
    ASSERT_FALSE(converted.ok());
    EXPECT_EQ(converted.error().code, ErrorCode::kCancelled);
    EXPECT_FALSE(std::filesystem::exists(tmp / "out.flv"));
}

TEST(FlvConversionTest, AStopBeforeTheStartRunsNothing) {
    TempFolder tmp;
    // The flag is set before the call, so the conversion must return kCancelled without writing
    // output or reporting any progress.
    std::atomic<bool> stop = true;
    int progressCalls = 0;
    const Status converted = ConvertMovieToFlv(
        TestClip("clip320.avi"), tmp / "out.flv", 400, 300, [&](int) { ++progressCalls; }, &stop);
    ASSERT_FALSE(converted.ok());
    EXPECT_EQ(converted.error().code, ErrorCode::kCancelled);
    EXPECT_FALSE(std::filesystem::exists(tmp / "out.flv"));
    EXPECT_EQ(progressCalls, 0);

    // A program that ends by itself is not touched by a flag that stays clear.
    std::atomic<bool> clear = false;
    // RunChildProcess with a stop flag that stays false lets the program run to its own exit code.
    auto outcome = RunChildProcess({"true"}, nullptr, &clear);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value().exitCode, 0);
}
