// Conversions between UTF-8 text (paths, everything in memory) and UTF-16 (what the file formats store).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// UTF-8 to UTF-16. Invalid bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

/// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

/// 8-bit text as the old system code page stood: UTF-8 when the bytes are valid UTF-8,
/// otherwise Latin-1 byte by byte.
std::u16string EightBitToUtf16(std::string_view bytes);

/// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

/// Any bytes as valid UTF-8 that loses none of them: each well-formed UTF-8 sequence is kept,
/// each other byte is read as its Latin-1 character (so "caf\xE9" becomes "caf\xC3\xA9").
std::string ToValidUtf8(std::string_view bytes);

/// One code point as UTF-8; a surrogate or a value beyond U+10FFFF becomes U+FFFD.
std::string CodePointToUtf8(char32_t codePoint);

/// The UTF-16LE bytes of the text, two per code unit, no byte-order mark.
std::string Utf16ToLeBytes(std::u16string_view text);

/// UTF-16LE bytes to code units; a single odd byte at the end is ignored.
std::u16string LeBytesToUtf16(std::string_view bytes);

/// The length of UTF-8 text in UTF-16 code units, as a UTF-16 record stores it (a character
/// beyond U+FFFF counts 2; an invalid byte counts 1, as its U+FFFD).
size_t Utf16Length(std::string_view utf8);
