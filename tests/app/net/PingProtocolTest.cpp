// The ping query and addresses, and how a reply body is read.
#include <gtest/gtest.h>

#include "PingProtocol.h"
#include "Utf16.h"

TEST(PingProtocolTest, QueryJoinsFiveFieldsWithTheVersionUnchanged) {
    // The number, the three SystemIdentity fields and the version are joined with dots; the
    // version's own dot is kept, so the query cannot be split back by dots alone.
    EXPECT_EQ(FormatPingQuery(12, SystemIdentity{1033, 5, 1}, "2.01"), "12.1033.5.1.2.01");
    EXPECT_EQ(FormatPingQuery(12, SystemIdentity{2055, 6, 10}, "2.01"), "12.2055.6.10.2.01");
    // Zeros and an empty version still give all five fields, the last one empty after a trailing
    // dot.
    EXPECT_EQ(FormatPingQuery(0, SystemIdentity{4096, 0, 0}, ""), "0.4096.0.0.");
}

TEST(PingProtocolTest, AddressesAreAppendedWithoutEncoding) {
    EXPECT_EQ(PingUrl("127.0.0.1:8080", "12.1033.5.1.2.01"),
              "http://127.0.0.1:8080/cgi-bin/s?p=12.1033.5.1.2.01");
    // The target's ? and & are not escaped, so the click-through address carries a second ? and
    // the target's own a and b parameters after u.
    EXPECT_EQ(ClickThroughUrl("stats.example", "3", "http://x.example/p?a=1&b=2"),
              "http://stats.example/cgi-bin/c?a=3&u=http://x.example/p?a=1&b=2");
}

TEST(PingProtocolTest, ReplyBodyIsUtf16LeUpToItsFirstNul) {
    struct Case {
        const char* name;
        std::string body;
        std::u16string expected;
    };
    // Bytes pair up little-endian into code units: an odd last byte is dropped, the first zero
    // unit ends the text, and a zero byte paired with a non-zero one still forms a unit, here
    // U+4100.
    const Case cases[] = {
        {"empty", "", u""},
        {"even", Utf16ToLeBytes(u"Hello"), u"Hello"},
        {"odd length: the last byte is ignored", Utf16ToLeBytes(u"Hello") + "X", u"Hello"},
        {"one byte", "X", u""},
        {"a NUL code unit ends it",
         Utf16ToLeBytes(u"AB") + std::string(2, '\0') + std::string("C\0", 2), u"AB"},
        {"a zero byte inside a unit is no NUL", std::string("\x00\x41", 2), u"\u4100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodePingReply(c.body), c.expected);
    }
}

TEST(PingProtocolTest, ReplyMeaning) {
    struct Case {
        const char* name;
        std::u16string reply;
        bool answers;
        bool newVersion;
        std::u16string list;
    };
    // Ten code units is the least a reply needs to count as an answer; the NEWVERSION prefix must
    // match whole and case-sensitively to set the flag, and it is cut from the list.
    const Case cases[] = {
        {"empty", u"", false, false, u""},
        {"nine units", u"123456789", false, false, u""},
        {"ten units", u"1234567890", true, false, u"1234567890"},
        {"NEWVERSION alone", u"NEWVERSION", true, true, u""},
        {"NEWVERSION and a list", u"NEWVERSION1,a,b", true, true, u"1,a,b"},
        {"lower case is a list", u"newversion1,a,b", true, false, u"newversion1,a,b"},
        {"NEWVERSIO and one more unit", u"NEWVERSIOX", true, false, u"NEWVERSIOX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PingAnswer> answer = ReadPingReply(c.reply);
        ASSERT_EQ(answer.has_value(), c.answers);
        if (!answer) continue;
        EXPECT_EQ(answer->newVersion, c.newVersion);
        EXPECT_EQ(answer->promoList, c.list);
    }
}
