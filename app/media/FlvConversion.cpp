// Frame size, argument list, and ffmpeg's "-progress" lines turned into percent.
#include "FlvConversion.h"

#include <unistd.h>

#include <charconv>

#include "ChildProcess.h"
#include "ClipInfo.h"
#include "FitSize.h"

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
    arguments.insert(arguments.begin() + 17, {"-fps_mode", "cfr", "-progress", "pipe:1"});
    arguments.insert(arguments.begin() + 1, {"-nostdin", "-y", "-nostats", "-loglevel", "error"});
    return arguments;
}

int FlvProgressPercent(int64_t outputSeconds, int64_t clipSeconds) {
    if (clipSeconds <= 0) return 0;
    return static_cast<int>(100 * outputSeconds / clipSeconds);
}

Status RunFlvConversion(const FlvParameters& parameters, int64_t clipSeconds,
                        const FlvProgress& progress, const std::atomic<bool>* stop) {
    int lastPercent = -1;
    auto onLine = [&](const std::string& line) {
        if (line.compare(0, kOutTimeKey.size(), kOutTimeKey) != 0) return;
        int64_t microseconds = 0;
        const char* begin = line.data() + kOutTimeKey.size();
        if (std::from_chars(begin, line.data() + line.size(), microseconds).ec != std::errc())
            return;
        const int percent =
            FlvProgressPercent(microseconds < 0 ? 0 : microseconds / 1000000, clipSeconds);
        if (percent != lastPercent && progress) progress(percent);
        lastPercent = percent;
    };
    auto outcome = RunChildProcess(ToFfmpegCommand(BuildFlvArguments(parameters)), onLine, stop);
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

Status ConvertMovieToFlv(const std::string& clipPath, const std::string& targetPath,
                         int32_t mediumWidth, int32_t mediumHeight, const FlvProgress& progress,
                         const std::atomic<bool>* stop) {
    auto info = ReadClipInfo(clipPath);
    if (!info.ok()) return info.error();
    int32_t width = 0;
    int32_t height = 0;
    if (info.value().height > 0) {
        width = info.value().width;
        height = info.value().height;
        FitSize(info.value().width, info.value().height, mediumWidth, mediumHeight, width, height);
    }
    if (width <= 0 || height <= 0)
        return MakeError(ErrorCode::kInvalidArgument, clipPath + ": Incorrect frame size");
    FlvParameters parameters;
    parameters.inputName = clipPath;
    parameters.outputName = targetPath;
    parameters.widthText = std::to_string(width + width % 2);
    parameters.heightText = std::to_string(height + height % 2);
    return RunFlvConversion(parameters, info.value().videoSeconds, progress, stop);
}
