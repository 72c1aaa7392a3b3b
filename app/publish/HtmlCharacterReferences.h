// Character references in the text of an HTML page ("&eacute;", "&#233;", "&#xE9;") decoded as
// a browser decodes them in text content.
#pragma once

#include <string>
#include <string_view>

/// The text with each character reference replaced by what it stands for, in one pass whose
/// time grows with the length of the text alone.
///
/// A name is matched as browsers match it: the longest name of HTML's list that the text after
/// '&' begins with, so that the older names need no ';' ("&eacute" and "&notit;" give "é" and
/// "¬it;"); an '&' that begins no listed name stays as it is. A number, decimal ("&#233;") or
/// hexadecimal ("&#xE9;"), may end without ';'; zero, a surrogate and a value beyond U+10FFFF give
/// U+FFFD, and 0x80 to 0x9F give the characters that windows-1252 has there (so "&#150;" is
/// "–"). "&#;" and "&#x;" stay as they are.
[[nodiscard]] std::string DecodedCharacterReferences(std::string_view text);
