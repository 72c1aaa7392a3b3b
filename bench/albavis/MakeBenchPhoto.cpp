// make-bench-photo PATH WIDTH HEIGHT: writes a JPEG of smooth colour gradients, quality 90.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "JpegCodec.h"

// Each pixel's channels are a pure function of its position, so the same WIDTH and HEIGHT always
// give the same picture before encoding.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make-bench-photo PATH WIDTH HEIGHT\n");
        return 2;
    }
    RgbImage image;
    image.width = std::atoi(argv[2]);
    image.height = std::atoi(argv[3]);
    // Three bytes per pixel, row after row; the size_t cast makes the product in size_t rather
    // than int.
    image.pixels.resize(size_t(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint8_t* pixel = &image.pixels[(size_t(y) * image.width + x) * 3];
            // Red climbs from 0 at the left edge toward 255; for width 4, x=3 gives 3*255/4 = 191.
            // Green does the same downward, and blue wraps every 256 steps along the diagonals.
            pixel[0] = uint8_t(x * 255 / image.width);
            pixel[1] = uint8_t(y * 255 / image.height);
            pixel[2] = uint8_t((x + y) % 256);
        }
    }
    CJpegCodec codec;
    const Result<std::string> jpeg = codec.Encode(image, 90);
    if (!jpeg.ok()) {
        std::fprintf(stderr, "%s\n", jpeg.error().message.c_str());
        return 1;
    }
    // The stream is a temporary and its write is not checked, so exit code 0 only means the
    // encoding succeeded.
    std::ofstream(argv[1], std::ios::binary) << jpeg.value();
    return 0;
}
