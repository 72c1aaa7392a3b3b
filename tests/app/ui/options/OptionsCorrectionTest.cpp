// What Save makes of typed numbers: the parsing of the edits' texts and the replacement rules.
#include <gtest/gtest.h>

#include "OptionsCorrection.h"

// Only a leading run of ASCII digits, with at most one minus sign directly before it, counts.
// Anything else before the digits, such as a space, a plus sign, a second minus or non-ASCII
// bytes, gives 0. Values beyond the int32 range stop at its ends, e.g. 2147483648 gives
// 2147483647.
TEST(OptionsCorrection, ParsesTheLeadingNumber) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"150", 150},
        {"-3", -3},
        {"0", 0},
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"-", 0},
        {"--5", 0},
        {" 12", 0},
        {"+12", 0},
        {"007", 7},
        {"1 2", 1},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999999999999", -2147483647 - 1},
        {"\xD9\xA1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDialogNumber(c.text), c.expected);
    }
}

// Each text goes through its field's rule into a freshly defaulted COptions. A value below the
// rule's minimum or above its maximum, and unparsable text (which parses to 0), is replaced by
// that field's fallback. E.g. thumb width 9 becomes 150 while 10 stays, and large quality 0 or 101
// becomes 100.
TEST(OptionsCorrection, ReplacesNumbersOutsideTheirRange) {
    const struct {
        // A pointer to member, so one table covers all eleven int32 fields and can be matched
        // against each rule's field.
        int32_t COptions::*field;
        const char* name;
        const char* typed;
        int32_t stored;
    } cases[] = {
        {&COptions::m_nThumbWidth, "thumb width", "letters", 150},
        {&COptions::m_nThumbWidth, "thumb width", "9", 150},
        {&COptions::m_nThumbWidth, "thumb width", "10", 10},
        {&COptions::m_nThumbWidth, "thumb width", "100000", 100000},
        {&COptions::m_nThumbHeight, "thumb height", "9", 150},
        {&COptions::m_nThumbHeight, "thumb height", "10", 10},
        {&COptions::m_nThumbQuality, "thumb quality", "4", 70},
        {&COptions::m_nThumbQuality, "thumb quality", "5", 5},
        {&COptions::m_nThumbQuality, "thumb quality", "100", 100},
        {&COptions::m_nThumbQuality, "thumb quality", "101", 70},
        {&COptions::m_nMediumWidth, "medium width", "5", 400},
        {&COptions::m_nMediumWidth, "medium width", "10", 10},
        {&COptions::m_nMediumHeight, "medium height", "-1", 300},
        {&COptions::m_nMediumHeight, "medium height", "10", 10},
        {&COptions::m_nMediumQuality, "medium quality", "4", 80},
        {&COptions::m_nMediumQuality, "medium quality", "101", 80},
        {&COptions::m_nMediumQuality, "medium quality", "0", 80},
        {&COptions::m_nMediumQuality, "medium quality", "50", 50},
        {&COptions::m_nLargeWidth, "large width", "5", 1024},
        {&COptions::m_nLargeWidth, "large width", "10", 10},
        {&COptions::m_nLargeHeight, "large height", "9", 300},
        {&COptions::m_nLargeHeight, "large height", "10", 10},
        {&COptions::m_nLargeQuality, "large quality", "0", 100},
        {&COptions::m_nLargeQuality, "large quality", "101", 100},
        {&COptions::m_nLargeQuality, "large quality", "5", 5},
        {&COptions::m_nRows, "rows", "0", 1},
        {&COptions::m_nRows, "rows", "-3", 1},
        {&COptions::m_nRows, "rows", "1", 1},
        {&COptions::m_nRows, "rows", "250", 250},
        {&COptions::m_nCols, "columns", "0", 1},
        {&COptions::m_nCols, "columns", "x", 1},
        {&COptions::m_nCols, "columns", "7", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " typed as \"" + c.typed + "\"");
        const OptionsNumberRule* rule = nullptr;
        // The rule is found by its field pointer. A field with no rule leaves rule null and fails
        // the assertion instead of testing nothing.
        for (const OptionsNumberRule& r : kOptionsNumberRules) {
            if (r.field == c.field) rule = &r;
        }
        ASSERT_NE(rule, nullptr);
        COptions options;
        options.SetDefaults();
        // A copy taken before the store, against which every other field is compared.
        COptions untouched = options;
        StoreOptionsNumber(options, *rule, c.typed);
        EXPECT_EQ(options.*c.field, c.stored);
        // No other field changes.
        options.*c.field = untouched.*c.field;
        EXPECT_EQ(options.ToBytes(), untouched.ToBytes());
    }
}

// The rules table must hold exactly these eleven fields, in this order.
TEST(OptionsCorrection, RulesComeInTheOrderOfTheEdits) {
    const int32_t COptions::*order[] = {
        &COptions::m_nThumbWidth,  &COptions::m_nThumbHeight,  &COptions::m_nThumbQuality,
        &COptions::m_nMediumWidth, &COptions::m_nMediumHeight, &COptions::m_nMediumQuality,
        &COptions::m_nLargeWidth,  &COptions::m_nLargeHeight,  &COptions::m_nLargeQuality,
        &COptions::m_nRows,        &COptions::m_nCols};
    // The size check comes first so the index loop cannot read past the shorter of the two lists.
    ASSERT_EQ(std::size(order), kOptionsNumberRules.size());
    for (size_t i = 0; i < kOptionsNumberRules.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kOptionsNumberRules[i].field, order[i]);
    }
}
