// Names as "%.*d" and the lower-cased extension make them.
#include "GalleryNames.h"

#include <cstdio>

int DigitCount(size_t itemCount) {
    int digits = 0;
    // Example: 999 items start x at 1000, which drops to 100, 10 and 1, counting 3 digits; 99
    // items give 100, 10, 1 and so 2.
    for (size_t x = itemCount + 1; x > 1; x /= 10) ++digits;
    return digits < 2 ? 2 : digits;
}

std::string ItemNumber(size_t index, int digits) {
    char text[32];
    // The precision pads with zeros, so index 7 with 3 digits gives "007"; 32 bytes hold any
    // 64-bit size_t.
    std::snprintf(text, sizeof text, "%.*zu", digits, index);
    return text;
}

std::string LowerExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return {};
    std::string extension = path.substr(dot);
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

ItemNames MakeItemNames(const std::string& path, size_t index, int digits) {
    const std::string number = ItemNumber(index, digits);
    const std::string extension = LowerExtension(path);
    ItemNames names;
    // The extension is lower-cased first, so "IMG.JPEG" at index 4 with 2 digits is a photo named
    // "04.jpeg"; a clip "a.MOV" there gets "04.jpg", "04.mov" and "04.flv".
    names.isPhoto = extension == ".jpg" || extension == ".jpeg";
    if (names.isPhoto) {
        names.pictureName = number + extension;
    } else {
        names.pictureName = number + ".jpg";
        names.clipCopyName = number + extension;
        names.videoName = number + ".flv";
    }
    return names;
}
