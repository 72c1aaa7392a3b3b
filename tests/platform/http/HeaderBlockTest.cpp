// CHeaderBlock: finding a header's value in raw response headers.
#include <gtest/gtest.h>

#include "HeaderBlock.h"

// Going by these cases, GetValue finds the name followed by ": " and returns the text up to the
// next CR LF. The search is case-sensitive, and it gives "" when no CR LF follows or the value is
// empty.
TEST(HeaderBlockTest, FindsValuesTheWayTheClientReadsThem) {
    struct Case {
        const char* text;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"", "Location", ""},
        {"HTTP/1.1 301 Moved\r\nLocation: http://a/b\r\n\r\n", "Location", "http://a/b"},
        {"HTTP/1.1 301 Moved\r\nServer: x\r\n\r\n", "Location", ""},
        // The search is a plain substring search: a Content-Location line that comes first wins.
        {"HTTP/1.1 301 Moved\r\nContent-Location: http://c/\r\nLocation: http://l/\r\n\r\n",
         "Location", "http://c/"},
        {"HTTP/1.1 301 Moved\r\nlocation: http://l/\r\n\r\n", "Location", ""},
        {"Location: http://no-line-feed/", "Location", ""},
        {"Location\r\n", "Location", ""},
        {"Location:\r\n", "Location", ""},
        {"Location: \r\n", "Location", ""},
        {"Location: x\r\n", "Location", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CHeaderBlock block;
        block.SetText(c.text);
        EXPECT_EQ(block.GetValue(c.name), c.value);
    }
}

TEST(HeaderBlockTest, ANewBlockIsEmpty) {
    CHeaderBlock block;
    // A new block starts with empty text, and a lookup on it gives "".
    EXPECT_EQ(block.m_strText, "");
    EXPECT_EQ(block.GetValue("Location"), "");
}
