// A picture in memory: 24-bit RGB pixels, top row first, rows packed without padding.
#pragma once

#include <cstdint>
#include <vector>

/// 24-bit RGB pixels (red, green, blue bytes), top row first, `width * 3` bytes per row.
struct RgbImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    bool Empty() const { return width <= 0 || height <= 0; }
};

/// The picture turned clockwise by `angle` degrees: 90, 180 or 270 turn it; any other angle gives
/// an unchanged copy. For 90 and 270 width and height are swapped.
RgbImage RotateImage(const RgbImage& image, int32_t angle);
