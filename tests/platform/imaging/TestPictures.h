// Pictures for tests: four coloured quadrants (so turns can be told apart) with a little noise.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "JpegCodec.h"
#include "RgbImage.h"

namespace test_pictures {

struct Colour {
    int red, green, blue;
};

// Top left red, top right green, bottom left blue, bottom right white.
inline constexpr Colour kQuadrants[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

inline RgbImage MakeQuadrants(int32_t width, int32_t height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 3);
    uint32_t seed = 12345;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const Colour colour = kQuadrants[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
            seed = seed * 1103515245 + 12345;
            const int noise = static_cast<int>((seed >> 16) % 9) - 4;
            uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * width + x) * 3];
            pixel[0] = static_cast<uint8_t>(std::clamp(colour.red + noise, 0, 255));
            pixel[1] = static_cast<uint8_t>(std::clamp(colour.green + noise, 0, 255));
            pixel[2] = static_cast<uint8_t>(std::clamp(colour.blue + noise, 0, 255));
        }
    }
    return image;
}

inline std::string MakeQuadrantJpeg(int32_t width, int32_t height, int32_t quality = 90) {
    CJpegCodec codec;
    return codec.Encode(MakeQuadrants(width, height), quality).value();
}

// The colour at a point given as fractions of the width and height.
inline Colour ColourAt(const RgbImage& image, double fx, double fy) {
    const int32_t x = static_cast<int32_t>(fx * image.width);
    const int32_t y = static_cast<int32_t>(fy * image.height);
    const uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
    return {pixel[0], pixel[1], pixel[2]};
}

inline bool Near(Colour a, Colour b) {
    return std::abs(a.red - b.red) < 40 && std::abs(a.green - b.green) < 40 &&
           std::abs(a.blue - b.blue) < 40;
}

// Index into kQuadrants of the colour seen in each quadrant (top left, top right, bottom left,
// bottom right), -1 where none matches.
inline std::string QuadrantOrder(const RgbImage& image) {
    std::string order;
    const double points[4][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
    for (const auto& point : points) {
        const Colour seen = ColourAt(image, point[0], point[1]);
        char found = '?';
        for (int i = 0; i < 4; ++i) {
            if (Near(seen, kQuadrants[i])) found = static_cast<char>('0' + i);
        }
        order += found;
    }
    return order;
}

// An EXIF segment (APP1) that tells viewers to turn the picture a quarter clockwise.
inline std::string ExifOrientationSegment(uint16_t orientation) {
    std::string tiff("II*\0\x08\0\0\0", 8);
    tiff += std::string("\x01\0", 2);                    // one entry
    tiff += std::string("\x12\x01\x03\0\x01\0\0\0", 8);  // Orientation, SHORT, count 1
    tiff += static_cast<char>(orientation & 0xFF);
    tiff += static_cast<char>(orientation >> 8);
    tiff += std::string("\0\0\0\0\0\0", 6);  // value padding, no next directory
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    const size_t length = body.size() + 2;
    return std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) +
           static_cast<char>(length & 0xFF) + body;
}

// The JPEG with an EXIF orientation segment put right after its start marker.
inline std::string WithExifOrientation(const std::string& jpeg, uint16_t orientation) {
    return jpeg.substr(0, 2) + ExifOrientationSegment(orientation) + jpeg.substr(2);
}

}  // namespace test_pictures
