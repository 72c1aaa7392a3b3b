// Splitting "description;angle" and escaping for the data file.
#include <gtest/gtest.h>

#include "ItemDescription.h"
#include "Utf16.h"

// The angle is read from after the last semicolon, or from the whole value when there is none.
// Leading digits and a sign count ("270deg" gives 270, "-90" gives -90), text without digits gives
// 0, and an overflow stops at 2147483647.
TEST(ItemDescriptionTest, SplitsAtTheLastSemicolon) {
    struct Case {
        const char* value;
        const char* description;
        int32_t angle;
    } cases[] = {
        {"Beach;90", "Beach", 90},
        {"a;b;180", "a;b", 180},
        {"no semicolon", "", 0},
        {"90", "", 90},
        {"", "", 0},
        {"x;", "x", 0},
        {"x;270deg", "x", 270},
        {"x;-90", "x", -90},
        {"x;abc", "x", 0},
        {";0", "", 0},
        {"x;99999999999", "x", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const ItemDescription split = SplitDescription(c.value);
        EXPECT_EQ(split.description, c.description);
        EXPECT_EQ(split.angle, c.angle);
    }
}

// Double and single quotes become numeric entities, and backslashes are doubled. CR, LF, U+2028
// and U+2029 become backslash escapes, while tags, entities, "&", "%", placeholders and non-ASCII
// letters pass unchanged.
TEST(ItemDescriptionTest, EscapesQuotesAndScriptBreakersAndKeepsMarkup) {
    struct Case {
        const char16_t* text;
        const char16_t* escaped;
    } cases[] = {
        {u"He said \"hi\" and 'bye'", u"He said &#034;hi&#034; and &#039;bye&#039;"},
        {u"<b>bold</b> <a href=x>link</a>", u"<b>bold</b> <a href=x>link</a>"},
        {u"</script><i>", u"</script><i>"},
        {u"a &lt; b", u"a &lt; b"},
        {u"C:\\dir", u"C:\\\\dir"},
        {u"one\r\ntwo", u"one\\r\\ntwo"},
        {u"a\u2028b\u2029c", u"a\\u2028b\\u2029c"},
        {u"Tom & Jerry: 100% {ImageFile}", u"Tom & Jerry: 100% {ImageFile}"},
        {u"Grüße, 日本", u"Grüße, 日本"},
    };
    for (const Case& c : cases) {
        // The trace needs UTF-8, so the UTF-16 case text is converted for the failure message.
        SCOPED_TRACE(Utf16ToUtf8(c.text));
        EXPECT_EQ(EscapeForGalleryData(c.text), c.escaped);
    }
}
