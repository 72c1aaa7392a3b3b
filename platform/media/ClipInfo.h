// What the conversion needs to know of a clip before it starts: frame size and length.
#pragma once

#include <cstdint>
#include <string>

#include "Result.h"

/// Frame size of a clip's video (the last video stream when there are several; 0 x 0 without
/// video) and the length of that stream in whole seconds (0 when the file does not tell).
struct ClipInfo {
    int32_t width = 0;
    int32_t height = 0;
    int64_t videoSeconds = 0;
};

/// Opens the clip and reads its stream information. kNotFound or kDataLoss, naming the file, when
/// FFmpeg cannot open or read it.
Result<ClipInfo> ReadClipInfo(const std::string& path);
