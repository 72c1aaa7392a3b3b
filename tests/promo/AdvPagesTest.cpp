// Counting the promotion pages and the random choice among them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "AdvPages.h"
#include "TestFiles.h"

// The folder is passed with its trailing slash, and the page path is that folder followed by
// adv/<n>.html.
TEST(AdvPagesTest, PagePathsLieInAdvBelowTheProgramFolder) {
    EXPECT_EQ(AdvPagePath("/opt/albavista/", 0), "/opt/albavista/adv/0.html");
    EXPECT_EQ(AdvPagePath("/opt/albavista/", 12), "/opt/albavista/adv/12.html");
}

// The count is always at least 1, whatever page 0 holds. It then goes on from page 1 while each
// page exists and is non-empty. Pages 1 and 2 without page 0 give 3; pages 0, 1 and 3 give 2.
TEST(AdvPagesTest, TheCountEndsAtTheFirstMissingOrEmptyPage) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> pages;  // number, contents
        int count;
    };
    const Case cases[] = {
        {"no adv folder", {}, 1},
        {"four pages", {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}}, 4},
        {"page 0 only", {{0, "a"}}, 1},
        {"page 0 is not looked at", {{1, "b"}, {2, "c"}}, 3},
        {"a gap ends the count", {{0, "a"}, {1, "b"}, {3, "d"}}, 2},
        {"no page 1 leaves page 0 alone", {{0, "a"}, {2, "c"}, {3, "d"}}, 1},
        {"an empty page ends the count", {{0, "a"}, {1, "b"}, {2, ""}, {3, "d"}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        for (const auto& [number, contents] : c.pages) {
            // Path() has no trailing slash, so one is added to match the folder form used by
            // AdvPagePath and CountAdvPages.
            WriteWholeFile(AdvPagePath(folder.Path() + "/", number), contents);
        }
        EXPECT_EQ(CountAdvPages(folder.Path() + "/"), c.count);
    }
}

// Reseeding with 77 and comparing the next rand() with the first value of that seed shows that
// neither call took a number from the generator.
TEST(AdvPagesTest, OnePageLeavesTheGeneratorAlone) {
    std::srand(77);
    const int expected = std::rand();
    std::srand(77);
    EXPECT_EQ(ChooseAdvPage(1, 123456), 0);
    EXPECT_EQ(ChooseAdvPage(0, 123456), 0);
    EXPECT_EQ(std::rand(), expected);
}

// The same page count and the same second always give the same page.
TEST(AdvPagesTest, StartsInTheSameSecondChooseAlike) {
    for (std::time_t now : {std::time_t(0), std::time_t(1700000000), std::time_t(1700000001)}) {
        EXPECT_EQ(ChooseAdvPage(4, now), ChooseAdvPage(4, now));
    }
}

// 400 consecutive seconds over four pages average 100 per page; each page must land strictly
// between 60 and 140.
TEST(AdvPagesTest, ThePageChoiceIsSpreadOverManyStarts) {
    // One start a second for 400 seconds: every page comes up, none much more than the rest.
    int shown[4] = {};
    for (std::time_t now = 1700000000; now < 1700000400; ++now) {
        const int page = ChooseAdvPage(4, now);
        ASSERT_GE(page, 0);
        ASSERT_LT(page, 4);
        ++shown[page];
    }
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        EXPECT_GT(shown[page], 60);
        EXPECT_LT(shown[page], 140);
    }
}
