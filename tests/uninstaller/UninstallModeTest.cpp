// The mode test: "-c" at the very end of the command line, trailing blanks aside, case-sensitive.
#include <gtest/gtest.h>

#include "UninstallMode.h"

TEST(UninstallMode, CopyModeOnlyForATrailingDashC) {
    // "x-c" is copy mode and "-c" followed by "more" is not, so the end of the whole command line
    // counts rather than one argument; blanks after -c, even as an argument of their own, are
    // passed over.
    const struct {
        std::vector<const char*> argv;
        bool copy;
    } kCases[] = {
        {{"/x/uninst", "-c"}, true},      {{"/x/uninst", "-c  "}, true},
        {{"/x/uninst", "-c", " "}, true}, {{"/x/uninst", "other", "-c\t"}, true},
        {{"/x/uninst", "x-c"}, true},     {{"/x/uninst", "-C"}, false},
        {{"/x/uninst", "-cx"}, false},    {{"/x/uninst", "-c", "more"}, false},
        {{"/x/uninst"}, false},           {{"/x/uninst", ""}, false},
    };
    for (const auto& c : kCases) {
        std::string line;
        // Brackets mark where each argument starts and ends, so blank and empty arguments show in
        // a failure's trace.
        for (const char* argument : c.argv) line += std::string("[") + argument + "]";
        SCOPED_TRACE(line);
        EXPECT_EQ(IsCopyMode(static_cast<int>(c.argv.size()), c.argv.data()), c.copy);
    }
}
