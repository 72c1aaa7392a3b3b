// Conversion of a clip into the gallery's Flash video with the Debian ffmpeg program.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Result.h"

/// The conversion's parameters. The bit rates are "1024k" and "128k" whenever empty or "0".
struct FlvParameters {
    std::string inputName;
    std::string outputName;
    std::string widthText;
    std::string heightText;
    std::string videoBitRate;
    std::string audioBitRate;
};

/// Receives the conversion's progress in percent.
using FlvProgress = std::function<void(int percent)>;

/// The 18 arguments of the conversion: ffmpeg -i IN -f flv -r 24000/1001 -s WxH -b VBR
/// -acodec mp3 -ab ABR -ar 44100 OUT.
std::vector<std::string> BuildFlvArguments(const FlvParameters& parameters);
/// The 18 arguments as the ffmpeg program is started with them: no standard input, replacing the
/// output, errors only, a constant frame rate, progress on standard output after every step of
/// the work, and the two file names marked as local files so that no name is ever read as an
/// option or a protocol.
std::vector<std::string> ToFfmpegCommand(std::vector<std::string> arguments);
/// The percent that progress at `outputSeconds` of a clip of `clipSeconds` makes (whole seconds,
/// integer division); 0 when the clip's length is 0.
int FlvProgressPercent(int64_t outputSeconds, int64_t clipSeconds);

/// Runs ffmpeg on the parameters, reporting progress. On failure the partial output is deleted and
/// the error carries ffmpeg's own message. When `stop` (may be null) is set, ffmpeg is killed at
/// once (it is looked at least every 50 ms), the partial output is deleted and the result is
/// kCancelled.
Status RunFlvConversion(const FlvParameters& parameters, int64_t clipSeconds,
                        const FlvProgress& progress, const std::atomic<bool>* stop = nullptr);
/// Converts the clip into `targetPath`: its frame size fitted into the medium box, odd sides raised
/// by one. A clip without video fails with "Incorrect frame size" and writes nothing. `stop` as
/// for RunFlvConversion.
Status ConvertMovieToFlv(const std::string& clipPath, const std::string& targetPath,
                         int32_t mediumWidth, int32_t mediumHeight, const FlvProgress& progress,
                         const std::atomic<bool>* stop = nullptr);
