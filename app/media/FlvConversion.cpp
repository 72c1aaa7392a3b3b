// Frame size, argument list, and ffmpeg's "-progress" lines turned into percent.
#include "FlvConversion.h"

#include <unistd.h>

#include <charconv>
#include <optional>

#include "ChildProcess.h"
#include "ClipInfo.h"
#include "FitSize.h"
#include "IsoMediaFrameSize.h"

namespace {

constexpr const char* kDefaultVideoBitRate = "1024k";
constexpr const char* kDefaultAudioBitRate = "128k";
constexpr std::string_view kOutTimeKey = "out_time_us=";

// The tool reads "0" and "" alike as no bit rate.
std::string BitRateOrDefault(const std::string& text, const char* fallback) {
    if (text.empty() || std::atoi(text.c_str()) == 0) return fallback;
    return text;
}

std::string LastLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const size_t newline = text.find_last_of('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

}  // namespace

std::vector<std::string> BuildFlvArguments(const FlvParameters& parameters) {
    return {"ffmpeg",
            "-i",
            parameters.inputName,
            "-f",
            "flv",
            "-r",
            "24000/1001",
            "-s",
            parameters.widthText + "x" + parameters.heightText,
            "-b",
            BitRateOrDefault(parameters.videoBitRate, kDefaultVideoBitRate),
            "-acodec",
            "mp3",
            "-ab",
            BitRateOrDefault(parameters.audioBitRate, kDefaultAudioBitRate),
            "-ar",
            "44100",
            parameters.outputName};
}

std::vector<std::string> ToFfmpegCommand(std::vector<std::string> arguments) {
    if (arguments.size() != 18) return arguments;
    arguments[2] = "file:" + arguments[2];
    arguments[17] = "file:" + arguments[17];
    // ffmpeg writes its progress at most every stats period, half a second by default: longer
    // than a short clip takes. The shortest period makes a report after every step of its work.
    arguments.insert(arguments.begin() + 17,
                     {"-fps_mode", "cfr", "-progress", "pipe:1", "-stats_period", "1us"});
    arguments.insert(arguments.begin() + 1, {"-nostdin", "-y", "-nostats", "-loglevel", "error"});
    return arguments;
}

int FlvProgressPercent(int64_t outputSeconds, int64_t clipSeconds) {
    if (clipSeconds <= 0) return 0;
    return static_cast<int>(100 * outputSeconds / clipSeconds);
}

namespace {

// `clipSeconds` is read at each progress line, so `onStarted` may still set it.
Status RunConversion(const FlvParameters& parameters, const int64_t& clipSeconds,
                     const FlvProgress& progress, const std::function<bool()>& stopRequested,
                     const std::function<void()>& onStarted = nullptr) {
    int lastPercent = -1;
    auto onLine = [&](const std::string& line) {
        if (line.compare(0, kOutTimeKey.size(), kOutTimeKey) != 0) return;
        int64_t microseconds = 0;
        const char* begin = line.data() + kOutTimeKey.size();
        if (std::from_chars(begin, line.data() + line.size(), microseconds).ec != std::errc())
            return;
        const int percent =
            FlvProgressPercent(microseconds < 0 ? 0 : microseconds / 1000000, clipSeconds);
        if (!progress || percent == lastPercent) return;
        // ffmpeg's first report comes once its output has begun, which can be a second or more
        // into the clip; the conversion's steps start at 0 all the same.
        if (lastPercent < 0 && percent > 0) progress(0);
        progress(percent);
        lastPercent = percent;
    };
    auto outcome = RunChildProcess(ToFfmpegCommand(BuildFlvArguments(parameters)), onLine,
                                   stopRequested, onStarted);
    if (!outcome.ok()) {
        // A stopped conversion leaves no half-written video behind.
        if (outcome.error().code == ErrorCode::kCancelled) ::unlink(parameters.outputName.c_str());
        return outcome.error();
    }
    if (outcome.value().exitCode != 0) {
        ::unlink(parameters.outputName.c_str());
        std::string message = LastLine(outcome.value().errorTail);
        if (message.empty())
            message = "ffmpeg ended with code " + std::to_string(outcome.value().exitCode);
        return MakeError(ErrorCode::kDataLoss, parameters.inputName + ": " + message);
    }
    return OkStatus();
}

std::function<bool()> StopFlag(const std::atomic<bool>* stop) {
    return [stop] { return stop && stop->load(); };
}

// The size entries of the conversion: the frame fitted into the medium box, each odd side raised
// by one. Nothing for a clip without video.
std::optional<std::pair<std::string, std::string>> SizeTexts(int32_t frameWidth,
                                                             int32_t frameHeight, int32_t boxWidth,
                                                             int32_t boxHeight) {
    if (frameHeight <= 0) return std::nullopt;
    int32_t width = frameWidth;
    int32_t height = frameHeight;
    FitSize(frameWidth, frameHeight, boxWidth, boxHeight, width, height);
    if (width <= 0 || height <= 0) return std::nullopt;
    return std::pair{std::to_string(width + width % 2), std::to_string(height + height % 2)};
}

FlvParameters MakeParameters(const std::string& clipPath, const std::string& targetPath,
                             const std::pair<std::string, std::string>& size) {
    FlvParameters parameters;
    parameters.inputName = clipPath;
    parameters.outputName = targetPath;
    parameters.widthText = size.first;
    parameters.heightText = size.second;
    return parameters;
}

// The conversion at the size FFmpeg reads from the clip.
Status ConvertAtFfmpegsSize(const ClipInfo& info, const std::string& clipPath,
                            const std::string& targetPath, int32_t mediumWidth,
                            int32_t mediumHeight, const FlvProgress& progress,
                            const std::atomic<bool>* stop) {
    const auto size = SizeTexts(info.width, info.height, mediumWidth, mediumHeight);
    if (!size) return MakeError(ErrorCode::kInvalidArgument, clipPath + ": Incorrect frame size");
    return RunConversion(MakeParameters(clipPath, targetPath, *size), info.videoSeconds, progress,
                         StopFlag(stop));
}

}  // namespace

Status RunFlvConversion(const FlvParameters& parameters, int64_t clipSeconds,
                        const FlvProgress& progress, const std::atomic<bool>* stop) {
    return RunConversion(parameters, clipSeconds, progress, StopFlag(stop));
}

Status ConvertMovieToFlv(const std::string& clipPath, const std::string& targetPath,
                         int32_t mediumWidth, int32_t mediumHeight, const FlvProgress& progress,
                         const std::atomic<bool>* stop) {
    // Reading the frame size through FFmpeg first loads its libraries, which takes longer than
    // ffmpeg needs to start. So when the file states its frame size itself, ffmpeg starts at once
    // with that size, and FFmpeg's reading runs while ffmpeg starts; should FFmpeg find another
    // size (or nothing), that run is stopped and the clip converted again at FFmpeg's size.
    const auto stopped = StopFlag(stop);
    const std::optional<StatedFrameSize> stated = ReadIsoMediaFrameSize(clipPath);
    const auto statedSize =
        stated ? SizeTexts(stated->width, stated->height, mediumWidth, mediumHeight) : std::nullopt;
    if (!statedSize) {
        if (stopped()) return MakeError(ErrorCode::kCancelled, clipPath + ": stopped");
        auto info = ReadClipInfo(clipPath);
        if (!info.ok()) return info.error();
        return ConvertAtFfmpegsSize(info.value(), clipPath, targetPath, mediumWidth, mediumHeight,
                                    progress, stop);
    }

    // FFmpeg's own reading, done once ffmpeg runs; until then the stated size stands.
    Result<ClipInfo> info = MakeError(ErrorCode::kInternal, clipPath + ": not read");
    int64_t seconds = 0;
    bool differs = false;
    const auto readClip = [&] {
        info = ReadClipInfo(clipPath);
        if (info.ok()) seconds = info.value().videoSeconds;
        differs = !info.ok() || SizeTexts(info.value().width, info.value().height, mediumWidth,
                                          mediumHeight) != statedSize;
    };
    const Status converted = RunConversion(
        MakeParameters(clipPath, targetPath, *statedSize), seconds, progress,
        [&] { return stopped() || differs; }, readClip);
    if (!differs) return converted;
    ::unlink(targetPath.c_str());
    if (stopped()) return MakeError(ErrorCode::kCancelled, clipPath + ": stopped");
    if (!info.ok()) return info.error();
    return ConvertAtFfmpegsSize(info.value(), clipPath, targetPath, mediumWidth, mediumHeight,
                                progress, stop);
}
