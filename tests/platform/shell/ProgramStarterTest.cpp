// Starting programs: arguments arrive unchanged, the working folder is set, failures are reported.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "ProgramStarter.h"
#include "TestFiles.h"

namespace {

int WaitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(ProgramStarter, PassesArgumentsVerbatimInTheWorkingFolder) {
    TempFolder tmp;
    // The arguments hold what a shell would expand; no shell sees them.
    const Result<pid_t> started =
        StartProgram({"/bin/sh", "-c", "pwd > out.txt; printf '%s|' \"$@\" >> out.txt", "sh",
                      "$HOME", "a b", "*"},
                     tmp.Path());
    ASSERT_TRUE(started.ok()) << started.error().message;
    EXPECT_EQ(WaitFor(started.value()), 0);
    EXPECT_EQ(ReadWholeFile(tmp / "out.txt"), tmp.Path() + "\n$HOME|a b|*|");
}

TEST(ProgramStarter, ReportsWhatCannotStart) {
    TempFolder tmp;
    EXPECT_FALSE(StartProgram({}).ok());
    EXPECT_FALSE(StartProgram({tmp / "missing"}).ok());
    WriteWholeFile(tmp / "not-executable", "#!/bin/sh\n");
    EXPECT_FALSE(StartProgram({tmp / "not-executable"}).ok());
    EXPECT_FALSE(StartProgram({"/bin/true"}, tmp / "no-such-folder").ok());
}
