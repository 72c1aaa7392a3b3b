// Splitting and making the description map's values.
#include "AlbumValue.h"

int32_t ParseAlbumAngle(std::string_view value) {
    // Only the last ";" separates, so a description may hold semicolons itself: "a;b;90" gives the
    // description "a;b" and the angle 90.
    const size_t semicolon = value.rfind(';');
    std::string_view text =
        semicolon == std::string_view::npos ? value : value.substr(semicolon + 1);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // Unsigned arithmetic so that an overlong number wraps instead of overflowing.
    uint32_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        number = number * 10u + static_cast<uint32_t>(c - '0');
    }
    // Negating in unsigned arithmetic and casting back gives the signed value: "-45" reads 45,
    // becomes 4294967251, and the cast yields -45.
    if (negative) number = 0u - number;
    return static_cast<int32_t>(number);
}

std::string AlbumDescription(std::string_view value) {
    const size_t semicolon = value.rfind(';');
    // Without a ";" the whole value is the angle, so "90" has an empty description.
    if (semicolon == std::string_view::npos) return {};
    return std::string(value.substr(0, semicolon));
}

std::string MakeAlbumValue(std::string_view description, int32_t angle) {
    std::string value(description);
    value += ';';
    value += std::to_string(angle);
    return value;
}
