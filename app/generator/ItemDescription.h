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

/// Makes a name or description safe to stand inside a double-quoted string of galdata.js: `"`
/// becomes "&#034;" and `'` "&#039;" (the page inserts the value as HTML, so they show as quotes),
/// and backslashes, CR, LF, U+2028 and U+2029 are written as script escapes so the string stays
/// one valid literal. Everything else, markup included, is kept as the user wrote it.
std::u16string EscapeForGalleryData(const std::u16string& text);
