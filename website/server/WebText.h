// Text forms of the web: URL decoding and encoding, HTML escaping.
#pragma once

#include <string>
#include <string_view>

/// Decodes percent escapes and "+" as a blank; a "%" without two hex digits stays as it is.
std::string UrlDecode(std::string_view text);

/// Percent-encodes every byte except letters, digits and "-._~", so the result is safe in a URL,
/// an unquoted HTML attribute and a quoted script string alike.
std::string PercentEncode(std::string_view text);

/// Escapes & < > " ' for HTML text and attributes.
std::string EscapeHtml(std::string_view text);
