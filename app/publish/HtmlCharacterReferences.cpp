// Decoding of character references in a page's text: names by the longest match in HTML's list,
// numbers as browsers repair them; each '&' looks at most a name's length ahead.
#include "HtmlCharacterReferences.h"

#include <algorithm>
#include <optional>

#include "AsciiText.h"
#include "HtmlNamedCharacterTable.h"
#include "Utf16.h"

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kHighestCodePoint = 0x10FFFF;

// What browsers show for the numbers 0x80 to 0x9F: the windows-1252 characters at those bytes.
// The five bytes that windows-1252 leaves unassigned stay as their own code points (0 here).
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A reference found at an '&': the text it stands for and how many bytes it takes, '&' included.
struct Reference {
    std::string text;
    size_t length = 0;
};

// The longest listed name that `after` (the text after an '&') begins with.
std::optional<Reference> NamedReference(std::string_view after) {
    // Names are letters and digits, some ending in ';': nothing longer can match.
    size_t run = 0;
    while (run < after.size() && run < kLongestHtmlCharacterName && IsAsciiAlphanumeric(after[run]))
        ++run;
    if (run < after.size() && run < kLongestHtmlCharacterName && after[run] == ';') ++run;
    const std::span<const HtmlNamedCharacter> names = HtmlNamedCharacters();
    for (size_t length = run; length > 0; --length) {
        const std::string_view candidate = after.substr(0, length);
        const auto found =
            std::lower_bound(names.begin(), names.end(), candidate,
                             [](const HtmlNamedCharacter& entry, std::string_view name) {
                                 return entry.name < name;
                             });
        if (found != names.end() && found->name == candidate)
            return Reference{std::string(found->text), 1 + length};
    }
    return std::nullopt;
}

// The character a browser shows for the number of a numeric reference (surrogates and values
// beyond the last code point become U+FFFD when it is written as UTF-8).
char32_t RepairedCodePoint(char32_t value) {
    if (value == 0) return kReplacementCharacter;
    if (value >= 0x80 && value <= 0x9F && kWindows1252High[value - 0x80] != 0)
        return kWindows1252High[value - 0x80];
    return value;
}

// "#233" or "#xE9", with or without ';', after an '&'; nothing when no digit follows.
std::optional<Reference> NumericReference(std::string_view after) {
    size_t pos = 1;  // past '#'
    const bool hex = pos < after.size() && (after[pos] == 'x' || after[pos] == 'X');
    if (hex) ++pos;
    const size_t firstDigit = pos;
    char32_t value = 0;
    for (int digit; pos < after.size() && (digit = DigitValue(after[pos], hex)) >= 0; ++pos) {
        // Any number past the last code point gives U+FFFD; stop growing there, not overflow.
        value = std::min<char32_t>(value * (hex ? 16 : 10) + static_cast<char32_t>(digit),
                                   kHighestCodePoint + 1);
    }
    if (pos == firstDigit) return std::nullopt;
    if (pos < after.size() && after[pos] == ';') ++pos;
    return Reference{CodePointToUtf8(RepairedCodePoint(value)), 1 + pos};
}

std::optional<Reference> ReferenceAfter(std::string_view after) {
    if (after.empty()) return std::nullopt;
    if (after[0] == '#') return NumericReference(after);
    if (IsAsciiAlphanumeric(after[0])) return NamedReference(after);
    return std::nullopt;
}

}  // namespace

std::string DecodedCharacterReferences(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t amp = text.find('&', pos);
        decoded.append(text.substr(pos, amp - pos));
        if (amp == std::string_view::npos) break;
        const std::optional<Reference> reference = ReferenceAfter(text.substr(amp + 1));
        if (!reference) {
            decoded.push_back('&');
            pos = amp + 1;
            continue;
        }
        decoded += reference->text;
        pos = amp + reference->length;
    }
    return decoded;
}
