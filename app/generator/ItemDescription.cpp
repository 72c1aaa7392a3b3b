// The angle is read like the C library's integer parsing, without its overflow.
#include "ItemDescription.h"

#include <limits>

namespace {

int32_t ParseAngle(const std::string& text) {
    size_t position = 0;
    // Only a leading "-" is taken; a "+" or a space before the digits ends the scan at once and
    // the angle is 0.
    const bool negative = position < text.size() && text[position] == '-';
    if (negative) ++position;
    int64_t value = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        // The loop stops once the value passes the int32 maximum, so the 64-bit value stays far
        // from its own limit.
        value = value * 10 + (text[position] - '0');
        if (value > std::numeric_limits<int32_t>::max()) break;  // no real angle gets here
    }
    if (negative) value = -value;
    // "99999999999" stops at 9999999999 and returns the int32 maximum; "-2147483648" stops at
    // 2147483648, which negated is exactly the minimum and is kept.
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

ItemDescription SplitDescription(const std::string& value) {
    ItemDescription result;
    const size_t separator = value.find_last_of(';');
    // A value without ";" is all angle with an empty description; an empty value, as for an item
    // missing from the map, gives angle 0.
    if (separator == std::string::npos) {
        result.angle = ParseAngle(value);
        return result;
    }
    result.description = value.substr(0, separator);
    result.angle = ParseAngle(value.substr(separator + 1));
    return result;
}

std::u16string EscapeForGalleryData(const std::u16string& text) {
    std::u16string escaped;
    escaped.reserve(text.size());
    // Works per UTF-16 code unit; surrogates match no case and pass through unchanged.
    for (char16_t c : text) {
        switch (c) {
            case u'"':
                escaped += u"&#034;";
                break;
            case u'\'':
                escaped += u"&#039;";
                break;
            case u'\\':
                escaped += u"\\\\";
                break;
            case u'\r':
                escaped += u"\\r";
                break;
            case u'\n':
                escaped += u"\\n";
                break;
            case u'\u2028':
                escaped += u"\\u2028";
                break;
            case u'\u2029':
                escaped += u"\\u2029";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}
