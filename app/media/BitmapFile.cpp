// Little-endian header fields written and read by hand.
#include "BitmapFile.h"

#include <cstdlib>

namespace {

// Writes the low byte first, which is the little-endian order of the header fields.
void Put16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void Put32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Builds the value from the byte at offset + 3 down to the byte at offset, so the first byte ends
// up as the lowest one.
uint32_t Get32(std::string_view bytes, size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

uint16_t Get16(std::string_view bytes, size_t offset) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) |
                                 (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

Error NotABitmap(const char* what) {
    return MakeError(ErrorCode::kDataLoss, std::string("bitmap: ") + what);
}

}  // namespace

// Writes the file header (magic "BM", total size, two zero reserved fields, pixel offset), then a
// 40-byte info header (width, height, 1 plane, 24 bits), then the pixels exactly as given, so the
// caller supplies rows already in the file's layout.
std::string MakeBitmapFile(int32_t width, int32_t height, const std::vector<uint8_t>& pixels) {
    std::string file;
    file.reserve(kBitmapHeaderSize + pixels.size());
    file += "BM";
    Put32(file, static_cast<uint32_t>(pixels.size() + kBitmapHeaderSize));
    Put16(file, 0);
    Put16(file, 0);
    Put32(file, kBitmapHeaderSize);
    Put32(file, 40);
    Put32(file, static_cast<uint32_t>(width));
    Put32(file, static_cast<uint32_t>(height));
    Put16(file, 1);
    Put16(file, 24);
    for (int i = 0; i < 6; ++i) Put32(file, 0);  // compression, image size, resolutions, colours
    file.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    return file;
}

Result<RgbImage> ReadBitmapFile(std::string_view bytes) {
    if (bytes.size() < kBitmapHeaderSize || bytes.substr(0, 2) != "BM")
        return NotABitmap("no bitmap header");
    // The fields read are the pixel offset at byte 10, width at 18, height at 22, bit count at 28
    // and compression at 30.
    const uint32_t pixelOffset = Get32(bytes, 10);
    const int32_t width = static_cast<int32_t>(Get32(bytes, 18));
    const int32_t signedHeight = static_cast<int32_t>(Get32(bytes, 22));
    if (Get16(bytes, 28) != 24 || Get32(bytes, 30) != 0)
        return NotABitmap("only uncompressed 24-bit pictures");
    // A negative height is allowed (it marks top-down rows). The 65535 bounds keep width * 3 *
    // height far from overflowing size_t in the sizes worked out below.
    if (width <= 0 || signedHeight == 0 || width > 65535 ||
        std::abs(static_cast<int64_t>(signedHeight)) > 65535) {
        return NotABitmap("impossible size");
    }
    const bool bottomUp = signedHeight > 0;
    const int32_t height = bottomUp ? signedHeight : -signedHeight;
    // Each file row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, which rounds
    // up to 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    // Subtracting instead of adding the pixel offset avoids overflow; a short or truncated file is
    // refused before any pixel is read.
    if (pixelOffset > bytes.size() || bytes.size() - pixelOffset < stride * height)
        return NotABitmap("cut short");
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 3);
    for (int32_t y = 0; y < height; ++y) {
        // In a bottom-up file the first picture row is the last stored row, so y 0 reads stored
        // row height - 1.
        const size_t sourceRow =
            bottomUp ? static_cast<size_t>(height - 1 - y) : static_cast<size_t>(y);
        const auto* source =
            reinterpret_cast<const uint8_t*>(bytes.data()) + pixelOffset + sourceRow * stride;
        uint8_t* target = &image.pixels[static_cast<size_t>(y) * width * 3];
        for (int32_t x = 0; x < width; ++x) {
            // Stored pixels are in blue, green, red order; the two outer bytes are swapped to give
            // RGB.
            target[x * 3] = source[x * 3 + 2];
            target[x * 3 + 1] = source[x * 3 + 1];
            target[x * 3 + 2] = source[x * 3];
        }
    }
    return image;
}
