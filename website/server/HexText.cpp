// Hex decoding of the upload headers.
#include "HexText.h"

namespace {

// Maps one hexadecimal digit of either case to 0 to 15; any other character gives -1, which
// HexDecode treats as a failed decode.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool IsLowerHex(std::string_view text, size_t length) {
    return text.size() == length && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::optional<std::string> HexDecode(std::string_view hex) {
    // An odd count is refused first, so hex[i + 1] always lies inside the text in the loop below.
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigitValue(hex[i]);
        const int low = HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // For "7f": the high digit is 7, the low one 15, and the byte is 7 * 16 + 15 = 127.
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}
