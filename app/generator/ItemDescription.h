// An item's description and angle from the album's description map, and its escaping.
#pragma once

#include <cstdint>
#include <string>

/// The description and angle of one item.
struct ItemDescription {
    std::string description;
    int32_t angle = 0;
};

/// Splits "description;angle" at its last ";". Without ";" the description is empty and the
/// whole value is read as the angle. The angle is an optional "-" and the digits up to the first
/// other character; 0 without digits.
ItemDescription SplitDescription(const std::string& value);

/// Makes a name or description safe to stand inside a double-quoted string of galdata.js whose
/// value the page inserts as HTML: `"` becomes "&#034;" and `'` "&#039;" (as the page expects),
/// `<` and `>` become "&lt;" and "&gt;" (no markup gets in), and backslashes and line breaks are
/// written as script escapes so the string stays one valid literal.
std::u16string EscapeForGalleryData(const std::u16string& text);
