// The first picture of a clip, in the layout of a 24-bit bitmap file's pixel data.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Result.h"

/// A decoded frame: 24-bit pixels in blue, green, red order, rows padded to a multiple of 4 bytes,
/// bottom row first.
struct ClipFrame {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

/// Decodes the clip's first video frame. Gives up with kUnavailable when no frame has come within
/// `timeLimit` (a clip that never yields one does not hold its caller), and fails with kNotFound or
/// kDataLoss when the file cannot be opened, has no video or no decoder for it.
Result<ClipFrame> DecodeFirstFrame(const std::string& path, std::chrono::milliseconds timeLimit);
