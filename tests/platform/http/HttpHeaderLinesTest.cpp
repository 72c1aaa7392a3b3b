// Extra header lines on their way to the HTTP layer: checks, replacement and empty values.
#include <gtest/gtest.h>

#include "HttpHeaderLines.h"

namespace {

// Runs the conversion and, on failure, records the failure with the library's message and returns
// an empty list, so a refused input also shows up as a mismatch in the caller's comparison.
std::vector<std::string> Entries(const std::vector<std::string>& lines) {
    Result<std::vector<std::string>> entries = ToHttpLayerHeaders(lines);
    EXPECT_TRUE(entries.ok()) << (entries.ok() ? "" : entries.error().message);
    return entries.ok() ? entries.value() : std::vector<std::string>{};
}

}  // namespace

TEST(HttpHeaderLinesTest, JoinsEmptyValuesToANeighbour) {
    struct Case {
        const char* trace;
        std::vector<std::string> lines;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"plain", {"X-A: 1\r\n", "X-B: 2\r\n"}, {"X-A: 1", "X-B: 2"}},
        {"without CR LF", {"X-A: 1"}, {"X-A: 1"}},
        {"empty first", {"X-A: \r\n", "X-B: 2\r\n"}, {"X-A: \r\nX-B: 2"}},
        {"empty last", {"X-A: 1\r\n", "X-B: \r\n"}, {"X-A: 1\r\nX-B: "}},
        {"two empty in the middle",
         {"X-A: 1\r\n", "X-B: \r\n", "X-C:\r\n", "X-D: 4\r\n"},
         {"X-A: 1", "X-B: \r\nX-C:\r\nX-D: 4"}},
        {"only empty", {"X-A: \r\n"}, {"Accept: */*\r\nX-A: "}},
        {"later replaces earlier in place",
         {"X-A: 1\r\n", "X-B: 2\r\n", "x-a: 3\r\n"},
         {"x-a: 3", "X-B: 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        EXPECT_EQ(Entries(c.lines), c.entries);
    }
}

// Each bad line comes second, after a valid one, so the check must cover every line and not only
// the first.
TEST(HttpHeaderLinesTest, RefusesLinesThatCouldSmuggleHeaders) {
    const std::vector<std::string> refused = {
        "X-GalleryAlias: a\r\nX-Command: END\r\n",
        "X-A: a\rb\r\n",
        "X-A: a\nb",
        "no colon\r\n",
        ": no name\r\n",
        "X Bad: name\r\n",
    };
    for (const std::string& line : refused) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ToHttpLayerHeaders({"X-Ok: 1\r\n", line}).ok());
    }
}
