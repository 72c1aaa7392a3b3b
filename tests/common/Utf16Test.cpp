// UTF-8 and UTF-16 conversions, including the 8-bit fallback for old texts.
#include <gtest/gtest.h>

#include "Utf16.h"

// The sample has one character each of 1, 2, 3 and 4 UTF-8 bytes. The emoji becomes a surrogate
// pair, so wide holds 5 units for 4 characters.
TEST(Utf16, RoundTripsAcrossThePlanes) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, e-acute, euro, emoji
    const std::u16string wide = Utf8ToUtf16(text);
    EXPECT_EQ(wide, std::u16string(u"a\u00E9\u20AC\U0001F600"));
    EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(Utf16, EightBitTextFallsBackToLatin1) {
    // "caf\xE9" is not valid UTF-8, so each byte is taken as Latin-1 and 0xE9 becomes U+00E9.
    EXPECT_EQ(EightBitToUtf16("caf\xE9"), std::u16string(u"caf\u00E9"));
    // Valid UTF-8 is decoded as UTF-8, which gives the same é as the Latin-1 case above.
    EXPECT_EQ(EightBitToUtf16("caf\xC3\xA9"), std::u16string(u"caf\u00E9"));
    // Utf8ToUtf16 has no Latin-1 fallback, and a cut sequence becomes U+FFFD.
    EXPECT_EQ(Utf8ToUtf16("\xC3"), std::u16string(u"\uFFFD"));
}

TEST(Utf16, LittleEndianBytes) {
    // Each unit is written low byte first: 'A' becomes 41 00, and U+20AC becomes AC 20.
    EXPECT_EQ(Utf16ToLeBytes(u"A\u20AC"), std::string("A\0\xAC\x20", 4));
    // A trailing odd byte is dropped, so 3 bytes give one unit.
    EXPECT_EQ(LeBytesToUtf16(std::string("A\0B", 3)), u"A");
}

// Each case is checked against Utf8ToUtf16 as well, so Utf16Length must count exactly the units
// that the conversion produces. The emoji counts 2, and each byte that is not UTF-8 counts 1, as
// "ab\xFF\xFE" giving 4 shows.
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

// Each byte outside a valid sequence is read as the Latin-1 code point of the same value and
// written as two UTF-8 bytes. For example, the cut sequence E2 82 becomes C3 A2 C2 82. An embedded
// NUL stays as it is.
TEST(Utf16, AnyBytesBecomeValidUtf8WithEveryOtherByteReadAsLatin1) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"Zugriff f\xFCr G\xE4ste", "Zugriff f\xC3\xBCr G\xC3\xA4ste"},
        // Valid sequences stay as they are beside bytes that are not UTF-8.
        {"\xE9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        // A cut sequence, a lone continuation byte, an overlong form, an encoded surrogate.
        {"a\xE2\x82", "a\xC3\xA2\xC2\x82"},
        {"\x80", "\xC2\x80"},
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"\xFF", "\xC3\xBF"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& [bytes, utf8] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(ToValidUtf8(bytes), utf8);
        // Whatever the input, the output must pass IsValidUtf8.
        EXPECT_TRUE(IsValidUtf8(ToValidUtf8(bytes)));
    }
}

TEST(Utf16, CodePointsAsUtf8) {
    const std::pair<char32_t, std::string> cases[] = {
        {U'A', "A"},
        {0xE9, "\xC3\xA9"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0xD800, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& [codePoint, utf8] : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(codePoint));
        EXPECT_EQ(CodePointToUtf8(codePoint), utf8);
    }
}
