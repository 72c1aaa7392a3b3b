// The album file writer: little-endian fields and every string stored as UTF-16.
#include "AlbumFileWriter.h"

#include <algorithm>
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

// The string's length field and its UTF-16LE code units. Album strings are mostly paths in
// ASCII, which widen byte by byte without a detour through a UTF-16 string.
void AppendString(std::string& out, const std::string& text) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        const std::u16string wide = Utf8ToUtf16(text);
        assert(wide.size() < 0xFFFFFFFFu && "album string too long for its length field");
        AppendLength(out, static_cast<uint32_t>(wide.size()));
        out += Utf16ToLeBytes(wide);
        return;
    }
    assert(text.size() < 0xFFFFFFFFu && "album string too long for its length field");
    AppendLength(out, static_cast<uint32_t>(text.size()));
    const size_t start = out.size();
    out.resize(start + 2 * text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) out[start + 2 * i] = text[i];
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
        out += "\xFF\xFE\xFF";
        AppendString(out, s);
    }
    return out;
}
