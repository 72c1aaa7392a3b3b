// HTML's list of named character references, as a table generated from the standard's list.
#pragma once

#include <span>
#include <string_view>

/// One name of the list and the text it stands for, in UTF-8. The list holds each name that a
/// browser decodes also without its ';' (the older ones, such as "amp" and "eacute") twice: once
/// with and once without.
struct HtmlNamedCharacter {
    std::string_view name;  ///< as written after '&', with the ';' where the list has one
    std::string_view text;
};

/// The whole list, sorted by name (byte order): 2231 entries, names of at most
/// kLongestHtmlCharacterName characters.
[[nodiscard]] std::span<const HtmlNamedCharacter> HtmlNamedCharacters();

/// The length of the list's longest name, ';' included ("CounterClockwiseContourIntegral;").
inline constexpr size_t kLongestHtmlCharacterName = 32;
