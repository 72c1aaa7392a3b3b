// Conversions between UTF-8 and UTF-16 without locale dependence.
#include "Utf16.h"

namespace {

// Written in place of anything that cannot be decoded.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `pos`; returns false (and consumes one byte) when it is malformed.
bool DecodeUtf8(std::string_view s, size_t& pos, char32_t& out) {
    // `pos` must be below s.size(); every caller's loop makes sure of that.
    const auto lead = static_cast<unsigned char>(s[pos]);
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        out = lead;
        ++pos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        // `min` is the smallest code point that needs this many bytes. A smaller result is an
        // overlong form, rejected below; for example, C0 80 would decode to 0.
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        // Continuation bytes (10xxxxxx) and lead bytes F8 and above cannot start a sequence.
        ++pos;
        return false;
    }
    // The sequence's last byte sits at pos + extra, which must lie inside `s`. A sequence cut off
    // at the end of the input fails here.
    if (pos + extra >= s.size()) {
        ++pos;
        return false;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto c = static_cast<unsigned char>(s[pos + i]);
        // A missing continuation byte fails after consuming only the lead byte, so the byte that
        // follows is decoded afresh.
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return false;
        }
        // For C3 A9, `cp` starts as 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms, values above U+10FFFF that four bytes can still hold, and the UTF-16
    // surrogate range.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return false;
    }
    pos += extra + 1;
    out = cp;
    return true;
}

// For U+1F600, subtracting 0x10000 leaves 0xF600. That gives a high unit of 0xD800 + 0x3D = 0xD83D
// and a low unit of 0xDC00 + 0x200 = 0xDE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Every caller passes a value no higher than 0x10FFFF and never a surrogate, so four bytes are
// always enough. 0xE9 takes the two-byte branch and becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

// Each malformed byte becomes one U+FFFD, because DecodeUtf8 consumes one byte on failure. The
// reserve covers every result, since no sequence yields more code units than it has bytes.
std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        AppendUtf16(out, DecodeUtf8(utf8, pos, cp) ? cp : kReplacement);
    }
    return out;
}

// Counts by the same decoding rules as Utf8ToUtf16, so the result equals that function's output
// length without building the string.
size_t Utf16Length(std::string_view utf8) {
    size_t length = 0;
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        length += DecodeUtf8(utf8, pos, cp) && cp >= 0x10000 ? 2 : 1;
    }
    return length;
}

// A high surrogate combines with the next unit only when that unit is a low surrogate: 0xD83D
// 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate of either kind becomes
// U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    size_t pos = 0;
    while (pos < bytes.size()) {
        char32_t cp = 0;
        if (!DecodeUtf8(bytes, pos, cp)) return false;
    }
    return true;
}

// A valid sequence is copied byte for byte. A byte that fails to decode is written as the code
// point of its own value; values 0x80 to 0xFF each take two bytes.
std::string ToValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t start = pos;
        char32_t cp = 0;
        if (DecodeUtf8(bytes, pos, cp)) {
            out.append(bytes.substr(start, pos - start));
        } else {
            AppendUtf8(out, static_cast<unsigned char>(bytes[start]));
        }
    }
    return out;
}

std::string CodePointToUtf8(char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        codePoint = kReplacement;
    std::string out;
    AppendUtf8(out, codePoint);
    return out;
}

// One invalid byte anywhere sends the whole input down the Latin-1 path, so any valid multi-byte
// sequences are also widened byte by byte.
std::u16string EightBitToUtf16(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return Utf8ToUtf16(bytes);
    std::u16string out;
    out.reserve(bytes.size());
    for (char c : bytes) out.push_back(static_cast<unsigned char>(c));
    return out;
}

// The low byte comes first: U+00E9 gives E9 00.
std::string Utf16ToLeBytes(std::u16string_view text) {
    std::string out;
    out.resize(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        out[2 * i] = static_cast<char>(text[i] & 0xFF);
        out[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return out;
}

// The division drops an odd last byte. Each unit is the first byte plus the second byte shifted
// left by 8.
std::u16string LeBytesToUtf16(std::string_view bytes) {
    std::u16string out;
    out.resize(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return out;
}
