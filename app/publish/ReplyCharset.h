// The charset a reply names in its Content-Type, and the reading of bytes in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The charset parameter of the Content-Type line in a reply's header block (lines ending in
/// CR LF or LF; names matched whatever their case), without quotes: "iso-8859-1" of
/// "Content-Type: text/html; charset=iso-8859-1". "" when there is no such line or parameter.
[[nodiscard]] std::string CharsetOfHeaders(std::string_view headerBlock);

/// The bytes read in `charset` as UTF-8, a byte sequence that is not of that charset as U+FFFD
/// each, a sequence cut off at the end left out. Nothing when the charset is empty or unknown.
[[nodiscard]] std::optional<std::string> TextInCharset(std::string_view bytes,
                                                       const std::string& charset);
