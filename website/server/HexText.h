// The hex form of the upload wire: two hexadecimal digits per byte, high digit first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Decodes two hexadecimal digits (either case) per byte. No value for an odd count of digits or
/// for a character that is no hexadecimal digit, so a garbled header never yields a near-miss text.
std::optional<std::string> HexDecode(std::string_view hex);

/// Whether `text` is exactly `length` lowercase hexadecimal digits, the form of the server's own
/// keys, ids and file names.
bool IsLowerHex(std::string_view text, size_t length);
