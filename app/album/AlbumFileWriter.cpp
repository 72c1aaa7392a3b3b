// The album file writer: little-endian fields and every string stored as UTF-16.
#include "AlbumFileWriter.h"

#include <cassert>

#include "Utf16.h"

namespace {

void AppendLe16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void AppendLe32(std::string& out, uint32_t value) {
    AppendLe16(out, static_cast<uint16_t>(value & 0xFFFF));
    AppendLe16(out, static_cast<uint16_t>(value >> 16));
}

// One byte below 255, else 0xFF and 16 bits below 0xFFFE, else 0xFF, 0xFFFF and 32 bits.
void AppendLength(std::string& out, uint32_t length) {
    if (length < 0xFF) {
        out.push_back(static_cast<char>(length));
        return;
    }
    out.push_back('\xFF');
    if (length < 0xFFFE) {
        AppendLe16(out, static_cast<uint16_t>(length));
        return;
    }
    AppendLe16(out, 0xFFFF);
    AppendLe32(out, length);
}

}  // namespace

std::string SerializeAlbumFile(const AlbumFileContents& contents) {
    size_t estimate = 18;
    for (const std::string& s : contents.strings) estimate += 10 + 2 * s.size();
    std::string out;
    out.reserve(estimate);

    AppendLe32(out, static_cast<uint32_t>(contents.reserved));
    AppendLe32(out, 0xFFFFFFFFu);
    AppendLe32(out, 0);
    const size_t count = contents.strings.size();
    assert(count <= 0xFFFFFFFFu && "more album strings than the file can count");
    if (count < 0xFFFF) {
        AppendLe16(out, static_cast<uint16_t>(count));
    } else {
        AppendLe16(out, 0xFFFF);
        AppendLe32(out, static_cast<uint32_t>(count));
    }
    for (const std::string& s : contents.strings) {
        const std::u16string text = Utf8ToUtf16(s);
        assert(text.size() < 0xFFFFFFFFu && "album string too long for its length field");
        out += "\xFF\xFE\xFF";
        AppendLength(out, static_cast<uint32_t>(text.size()));
        out += Utf16ToLeBytes(text);
    }
    return out;
}
