// The Options dialog's number rules: parsing as the edits are read, and the replacements.
#include "OptionsCorrection.h"

#include <limits>

namespace {

constexpr int32_t kNoUpperBound = std::numeric_limits<int32_t>::max();

}  // namespace

// Each rule is field, minimum, maximum, replacement. A value outside the range is replaced, not
// clamped, so a thumbnail quality of 3 becomes 70.
const std::array<OptionsNumberRule, 11> kOptionsNumberRules = {{
    {&COptions::m_nThumbWidth, 10, kNoUpperBound, 150},
    {&COptions::m_nThumbHeight, 10, kNoUpperBound, 150},
    {&COptions::m_nThumbQuality, 5, 100, 70},
    {&COptions::m_nMediumWidth, 10, kNoUpperBound, 400},
    {&COptions::m_nMediumHeight, 10, kNoUpperBound, 300},
    {&COptions::m_nMediumQuality, 5, 100, 80},
    {&COptions::m_nLargeWidth, 10, kNoUpperBound, 1024},
    {&COptions::m_nLargeHeight, 10, kNoUpperBound, 300},
    {&COptions::m_nLargeQuality, 5, 100, 100},
    {&COptions::m_nRows, 1, kNoUpperBound, 1},
    {&COptions::m_nCols, 1, kNoUpperBound, 1},
}};

int32_t ParseDialogNumber(std::string_view text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    // Accumulated in 64 bits and held at the 32-bit ends, so long digit runs cannot overflow.
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Capping at 2^31 after each digit keeps magnitude * 10 well inside 64 bits. The cap is
        // 2^31 rather than 2^31 - 1 so a negative run can still reach the 32-bit minimum.
        if (magnitude > kLimit) magnitude = kLimit;
    }
    // "-" alone or "-x" gives 0, and "-99999999999" gives -2147483648.
    if (negative) return static_cast<int32_t>(-magnitude);
    // "99999999999" is held at 2147483648 and returned as 2147483647, while "12ab" gives 12.
    return static_cast<int32_t>(magnitude == kLimit ? kLimit - 1 : magnitude);
}

int32_t CorrectOptionsNumber(const OptionsNumberRule& rule, int32_t value) {
    return value < rule.minimum || value > rule.maximum ? rule.replacement : value;
}

void StoreOptionsNumber(COptions& options, const OptionsNumberRule& rule, std::string_view text) {
    // The rule's member pointer picks which field of the record is written.
    options.*rule.field = CorrectOptionsNumber(rule, ParseDialogNumber(text));
}
