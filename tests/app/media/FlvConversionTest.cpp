// Arguments, frame sizes, progress and real conversions checked with ffprobe.
#include <gtest/gtest.h>

#include <filesystem>

#include "ChildProcess.h"
#include "ClipTestFiles.h"
#include "FlvConversion.h"

namespace {

// ffprobe's answer for one stream entry, e.g. "codec_name=flv1|width=400|...".
std::vector<std::string> ProbeStreams(const std::string& path) {
    std::vector<std::string> lines;
    auto outcome = RunChildProcess({"ffprobe", "-v", "error", "-show_entries",
                                    "stream=codec_name,width,height,r_frame_rate,sample_rate",
                                    "-of", "compact=nokey=0:print_section=0", path},
                                   [&](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(outcome.ok() && outcome.value().exitCode == 0);
    return lines;
}

}  // namespace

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
                                              "file:/out/w/00.flv"};
    EXPECT_EQ(command, started);
}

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
    } cases[] = {{"clip320.avi", "width=400|height=300", 1},  // enlarged to the box
                 {"odd.mov", "width=368|height=300", 1},    // 175 x 143 gives 367 x 300, raised to 368
                 {"clip.mpg", "width=366|height=300", 2}};  // 352 x 288 gives 366 x 300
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
            EXPECT_EQ(progress[i] % (100 / c.seconds), 0) << progress[i];
            if (i > 0) {
                EXPECT_GE(progress[i], progress[i - 1]);
            }
        }
    }
}

TEST(FlvConversionTest, ATenSecondClipReportsTenPercentSteps) {
    TempFolder folder;
    std::vector<int> progress;
    ASSERT_TRUE(
        ConvertMovieToFlv(TestClip("ten.avi"), folder / "ten.flv", 400, 300, [&](int percent) {
            progress.push_back(percent);
        }).ok());
    ASSERT_FALSE(progress.empty());
    for (size_t i = 0; i < progress.size(); ++i) {
        EXPECT_EQ(progress[i] % 10, 0) << progress[i];
        if (i > 0) {
            EXPECT_GT(progress[i], progress[i - 1]);
        }
    }
    EXPECT_GE(progress.back(), 90);
}

TEST(FlvConversionTest, FailuresAreReportedAndLeaveNoPartialVideo) {
    TempFolder folder;
    WriteWholeFile(folder / "broken.avi", std::string(5000, 'x'));
    const Status broken =
        ConvertMovieToFlv(folder / "broken.avi", folder / "broken.flv", 400, 300, nullptr);
    EXPECT_FALSE(broken.ok());
    EXPECT_FALSE(std::filesystem::exists(folder / "broken.flv"));

    const Status silent =
        ConvertMovieToFlv(TestClip("sound.avi"), folder / "sound.flv", 400, 300, nullptr);
    ASSERT_FALSE(silent.ok());
    EXPECT_NE(silent.error().message.find("Incorrect frame size"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "sound.flv"));

    // ffmpeg itself fails (an output folder that does not exist): its message comes back.
    FlvParameters parameters;
    parameters.inputName = TestClip("clip320.avi");
    parameters.outputName = folder / "missing/x.flv";
    parameters.widthText = "400";
    parameters.heightText = "300";
    const Status failed = RunFlvConversion(parameters, 1, nullptr);
    ASSERT_FALSE(failed.ok());
    EXPECT_FALSE(failed.error().message.empty());
}

TEST(FlvConversionTest, NamesThatLookLikeOptionsOrProtocolsStayFileNames) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "-y");
    std::filesystem::copy_file(TestClip("clip320.avi"), folder / "-y/http:clip.avi");
    const std::string target = folder / "-y/-out.flv";
    ASSERT_TRUE(ConvertMovieToFlv(folder / "-y/http:clip.avi", target, 200, 150, nullptr).ok());
    EXPECT_TRUE(std::filesystem::exists(target));
}
