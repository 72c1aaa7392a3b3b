// The value that the description map holds for an item: the description, ";" and the angle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The angle at the end of a value: the text after the last ";" (the whole value when it has
/// none), read as an optional "-" and the decimal digits up to the first other character; 0 when
/// that text does not begin with a digit or "-". Digits beyond 32 bits wrap around.
int32_t ParseAlbumAngle(std::string_view value);

/// The description in a value: the text before its last ";"; "" when it has none.
std::string AlbumDescription(std::string_view value);

/// The value stored for a description and an angle: the description, ";" and the angle in decimal.
std::string MakeAlbumValue(std::string_view description, int32_t angle);
