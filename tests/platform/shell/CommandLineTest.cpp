// Command lines: quoting round-trips through splitting; broken lines are refused.
#include <gtest/gtest.h>

#include "CommandLine.h"

// Each argument is quoted and followed by " -c", and the split must give back exactly that
// argument and "-c". The arguments hold blanks, a tab, quotes, backslashes, shell characters, the
// empty string, "%u" and non-ASCII bytes.
TEST(CommandLine, QuotedArgumentsSplitBackUnchanged) {
    const std::vector<std::string> kArguments = {
        "/home/user/.local/share/Tessaray/Albavista/uninst",
        "/with blanks/and\ttab",
        "quote\"in",
        "back\\slash",
        "$HOME and `cmd`",
        "",
        "%u",
        "ümlaut"};
    for (const std::string& argument : kArguments) {
        SCOPED_TRACE(argument);
        const Result<std::vector<std::string>> split =
            SplitCommandLine(QuoteArgument(argument) + " -c");
        ASSERT_TRUE(split.ok()) << split.error().message;
        EXPECT_EQ(split.value(), (std::vector<std::string>{argument, "-c"}));
    }
}

// Runs of blanks separate words, and outer blanks are dropped. Quoted pieces join the unquoted
// text that touches them ("x\"y z\"w" gives "xy zw"), and an empty line gives no words. An open
// quote, a backslash before "e" inside quotes, and a final backslash are refused.
TEST(CommandLine, SplitsPlainAndQuotedParts) {
    const struct {
        const char* line;
        std::vector<std::string> expected;
        bool ok;
    } kCases[] = {
        {"a b  c", {"a", "b", "c"}, true},
        {"  lead and trail  ", {"lead", "and", "trail"}, true},
        {"\"/a b/uninst\" -c", {"/a b/uninst", "-c"}, true},
        {"x\"y z\"w", {"xy zw"}, true},
        {"", {}, true},
        {"\"open", {}, false},
        {"\"bad \\escape\"", {}, false},
        {"\"ends in \\", {}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.line);
        const Result<std::vector<std::string>> split = SplitCommandLine(c.line);
        // This is ASSERT rather than EXPECT, so value() is never read from a failed result.
        ASSERT_EQ(split.ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(split.value(), c.expected);
        } else {
            EXPECT_EQ(split.error().code, ErrorCode::kInvalidArgument);
        }
    }
}
