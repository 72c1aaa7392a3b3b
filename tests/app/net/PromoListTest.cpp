// Parsing the promotion list: the table of lines, and the built-in list.
#include <gtest/gtest.h>

#include "PromoList.h"
#include "Utf16.h"

namespace {

const std::string kHost = "stats.test:8080";
const std::string kClick = "http://stats.test:8080/cgi-bin/c?a=";

// Parses into a fresh map with a fixed host, so each case sees only its own entries.
PromoMap Parse(std::u16string_view list) {
    PromoMap map;
    AddPromoEntries(list, kHost, map);
    return map;
}

}  // namespace

TEST(PromoListTest, LinesGiveTheirEntries) {
    struct Case {
        const char* name;
        std::u16string list;
        PromoMap expected;
    };
    // A line splits at its first two commas into id, target and text, and the text keeps any later
    // commas; no second comma, an empty id or an empty target yields nothing.
    const Case cases[] = {
        {"two entries, commas and an unencoded query in the target",
         u"5,page1,Name - text\n6,page2?a=1&b=2,A, B",
         {{kClick + "5&u=page1", "Name - text"}, {kClick + "6&u=page2?a=1&b=2", "A, B"}}},
        {"empty target", u"5,,text", {}},
        {"empty id", u",page,text", {}},
        {"one comma", u"5,page", {}},
        {"no comma", u"just words", {}},
        {"empty display text", u"5,page,", {{kClick + "5&u=page", ""}}},
        {"CR LF line ends keep the CR",
         u"1,a,One\r\n2,b,Two\r\n",
         {{kClick + "1&u=a", "One\r"}, {kClick + "2&u=b", "Two\r"}}},
        {"a list that begins with an empty line is one line whose id begins with LF",
         u"\n1,a,One\n2,b,Two",
         {{kClick + "\n1&u=a", "One\n2,b,Two"}}},
        {"an empty line in the middle makes the rest one line",
         u"1,a,One\n\n2,b,Two\n3,c,Three",
         {{kClick + "1&u=a", "One"}, {kClick + "\n2&u=b", "Two\n3,c,Three"}}},
        {"an equal click-through URL takes the later text",
         u"1,a,First\n1,a,Second",
         {{kClick + "1&u=a", "Second"}}},
        {"nothing is trimmed", u" 1 , a ,  spaced ", {{kClick + " 1 &u= a ", "  spaced "}}},
        {"UTF-16 text becomes UTF-8",
         u"7,p,Caf\u00e9 \u65e5\u672c",
         {{kClick + "7&u=p", "Café 日本"}}},
        {"empty list", u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.list), c.expected);
    }
}

TEST(PromoListTest, EntriesOfAnEarlierListStay) {
    PromoMap map;
    AddPromoEntries(u"1,a,One\n2,b,Two", kHost, map);
    // A second call adds to the same map: keys already present take the new text, and the others
    // stay.
    AddPromoEntries(u"2,b,Second two\n3,c,Three", kHost, map);
    EXPECT_EQ(map, (PromoMap{{kClick + "1&u=a", "One"},
                             {kClick + "2&u=b", "Second two"},
                             {kClick + "3&u=c", "Three"}}));
}

TEST(PromoListTest, BuiltInListHasSevenProductsWithIdZeroAndTheQueryA) {
    const std::u16string list = BuiltInPromoList();
    ASSERT_GE(list.size(), kMinPromoListLength);
    const PromoMap map = Parse(list);
    ASSERT_EQ(map.size(), 7u);
    bool galleryProduct = false;
    for (const auto& [url, text] : map) {
        SCOPED_TRACE(url);
        // Every built-in entry has id 0, a target on the same site and, as the next check shows,
        // the query a at its end.
        EXPECT_EQ(url.rfind(kClick + "0&u=http://www.tessaray.example/", 0), 0u);
        EXPECT_EQ(url.substr(url.size() - 3), "/?a");
        EXPECT_NE(text.find(" - "), std::string::npos);
        // The built-in list uses bare LF line ends, since a CR would stay in the display text.
        EXPECT_EQ(text.find('\r'), std::string::npos);
        if (text.rfind("Albavista - ", 0) == 0) galleryProduct = true;
    }
    EXPECT_TRUE(galleryProduct);
}
