// ASCII letters, digits and case in text of any encoding: bytes above 0x7F are never letters here,
// whatever the locale.
#pragma once

#include <string>
#include <string_view>

/// True for 'a'-'z', 'A'-'Z' and '0'-'9'.
inline bool IsAsciiAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

/// 'A'-'Z' as 'a'-'z'; every other byte as it is.
inline char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// The text with its ASCII capitals made small; bytes above 0x7F are left as they are.
inline std::string AsciiLowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = AsciiLower(c);
    return lower;
}
