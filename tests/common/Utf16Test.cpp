// UTF-8 and UTF-16 conversions, including the 8-bit fallback for old texts.
#include <gtest/gtest.h>

#include "Utf16.h"

TEST(Utf16, RoundTripsAcrossThePlanes) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, e-acute, euro, emoji
    const std::u16string wide = Utf8ToUtf16(text);
    EXPECT_EQ(wide, std::u16string(u"a\u00E9\u20AC\U0001F600"));
    EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(Utf16, EightBitTextFallsBackToLatin1) {
    EXPECT_EQ(EightBitToUtf16("caf\xE9"), std::u16string(u"caf\u00E9"));
    EXPECT_EQ(EightBitToUtf16("caf\xC3\xA9"), std::u16string(u"caf\u00E9"));
    EXPECT_EQ(Utf8ToUtf16("\xC3"), std::u16string(u"\uFFFD"));
}

TEST(Utf16, LittleEndianBytes) {
    EXPECT_EQ(Utf16ToLeBytes(u"A\u20AC"), std::string("A\0\xAC\x20", 4));
    EXPECT_EQ(LeBytesToUtf16(std::string("A\0B", 3)), u"A");
}

TEST(Utf16, LengthCountsCodeUnits) {
    const std::pair<std::string, size_t> cases[] = {
        {"", 0},
        {"http://", 7},
        {"a\xC3\xA9\xE2\x82\xAC", 3},
        {"\xF0\x9F\x98\x80", 2},
        {"\xC3", 1},
        {"ab\xFF\xFE", 4},
    };
    for (const auto& [text, length] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Utf16Length(text), length);
        EXPECT_EQ(Utf16Length(text), Utf8ToUtf16(text).size());
    }
}
