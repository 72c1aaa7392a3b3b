// The charset a reply names in its Content-Type, and the reading of bytes in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The charset parameter of a reply's Content-Type value (its name matched whatever its case),
/// without quotes: "iso-8859-1" of "text/html; charset=iso-8859-1". "" when it has none.
[[nodiscard]] std::string CharsetOfContentType(std::string_view contentType);

/// The bytes read in `charset` as UTF-8, a byte sequence that is not of that charset as U+FFFD
/// each, a sequence cut off at the end left out. Nothing when the charset is empty or unknown.
[[nodiscard]] std::optional<std::string> TextInCharset(std::string_view bytes,
                                                       const std::string& charset);
