// Quarter and half turns of an RGB picture.
#include "RgbImage.h"

#include <cstring>

RgbImage RotateImage(const RgbImage& image, int32_t angle) {
    // Other angles return a copy; no turn changes the pixel count.
    if (angle != 90 && angle != 180 && angle != 270) return image;
    const int32_t width = image.width;
    const int32_t height = image.height;
    RgbImage turned;
    turned.width = angle == 180 ? width : height;
    turned.height = angle == 180 ? height : width;
    turned.pixels.resize(image.pixels.size());
    const uint8_t* source = image.pixels.data();
    uint8_t* target = turned.pixels.data();
    // For 90 and 270 this is the source height times 3.
    const size_t targetStride = static_cast<size_t>(turned.width) * 3;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = source + static_cast<size_t>(y) * width * 3;
        for (int32_t x = 0; x < width; ++x) {
            int32_t tx = 0;
            int32_t ty = 0;
            if (angle == 90) {  // clockwise: the left column becomes the top row
                // (x, y) goes to column height-1-y, row x: in a picture 2 wide and 3 high, the
                // top-left pixel lands at (2, 0), the top-right corner.
                tx = height - 1 - y;
                ty = x;
            } else if (angle == 180) {
                tx = width - 1 - x;
                ty = height - 1 - y;
            } else {
                // For 270, (x, y) goes to (y, width-1-x), so the top-left of a 2-wide picture
                // lands at (0, 1), the bottom-left.
                tx = y;
                ty = width - 1 - x;
            }
            std::memcpy(target + ty * targetStride + static_cast<size_t>(tx) * 3, row + x * 3, 3);
        }
    }
    return turned;
}
