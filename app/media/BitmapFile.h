// The 24-bit bitmap file that holds a clip's first frame between the grab and the JPEG.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Result.h"
#include "RgbImage.h"

/// Size of the file header plus the information header.
inline constexpr uint32_t kBitmapHeaderSize = 54;

/// The bitmap file: "BM", file size (buffer length + 54), two reserved zeros, pixel offset 54,
/// then the 40-byte information header (width, height, 1 plane, 24 bits, no compression, zeros),
/// then `pixels` exactly as given (blue, green, red; rows padded to 4 bytes; bottom row first).
std::string MakeBitmapFile(int32_t width, int32_t height, const std::vector<uint8_t>& pixels);
/// Reads an uncompressed 24-bit bitmap (rows bottom first for a positive height, top first for a
/// negative one) into RGB. kDataLoss when the bytes are not such a bitmap or are cut short.
Result<RgbImage> ReadBitmapFile(std::string_view bytes);
