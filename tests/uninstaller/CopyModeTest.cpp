// Copy mode: the program and its text table go into a new private folder, and the copy starts
// there with the installation folder as its working folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "CopyMode.h"
#include "UserFoldersSandbox.h"

namespace fs = std::filesystem;

TEST(CopyMode, CopiesIntoAPrivateFolderAndStartsTheCopyInTheInstallation) {
    UserFoldersSandbox sandbox;
    const std::string program = sandbox.Root() / "inst/";
    // A stand-in for the uninstaller that reports where it runs from and in which folder.
    WriteWholeFile(
        program + "uninst",
        "#!/bin/sh\necho \"$0 $(pwd)\" > \"$HOME/ran.tmp\"; mv \"$HOME/ran.tmp\" \"$HOME/ran\"\n");
    ::chmod((program + "uninst").c_str(), 0755);
    WriteWholeFile(program + "app.dat", "table");
    const Result<std::string> first = RunCopyMode(program);
    ASSERT_TRUE(first.ok()) << first.error().message;
    EXPECT_EQ(first.value().rfind(sandbox.Temp() + "/uninst-", 0), 0u);
    EXPECT_EQ(ReadWholeFile(first.value() + "/uninst"), ReadWholeFile(program + "uninst"));
    EXPECT_EQ(ReadWholeFile(first.value() + "/app.dat"), "table");
    struct stat info {};
    ASSERT_EQ(::stat(first.value().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The copy runs on its own; wait a bounded time for its report.
    for (int i = 0; i < 200 && !fs::exists(sandbox.Home() + "/ran"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(ReadWholeFile(sandbox.Home() + "/ran"),
              first.value() + "/uninst " + sandbox.Root().Path() + "/inst\n");
    // Each run gets a folder of its own; an older one is left alone.
    const Result<std::string> second = RunCopyMode(program);
    ASSERT_TRUE(second.ok());
    EXPECT_NE(second.value(), first.value());
    for (int i = 0; i < 200 && fs::exists(sandbox.Home() + "/ran") &&
                    ReadWholeFile(sandbox.Home() + "/ran").rfind(second.value(), 0) != 0;
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TEST(CopyMode, WithoutTheProgramNothingStarts) {
    UserFoldersSandbox sandbox;
    fs::create_directories(sandbox.Root() / "empty");
    EXPECT_FALSE(RunCopyMode(sandbox.Root() / "empty/").ok());
}
