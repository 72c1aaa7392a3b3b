// Writing the uninstall log: whole lines in order, folders ending in '/', never through a link.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "UninstallLog.h"

namespace fs = std::filesystem;

// Each append writes the folder given, then the entry, then a newline, to uninst.dat in that
// folder, so the log holds absolute paths in call order. Deleting before any log exists must leave
// no file and not stop the test.
TEST(UninstallLog, AppendsOneLinePerEntryAndDeletesTheLog) {
    TempFolder tmp;
    const std::string folder = tmp.Path() + "/";
    DeleteUninstallLog(folder);
    EXPECT_FALSE(fs::exists(tmp / "uninst.dat"));
    ASSERT_TRUE(AppendUninstallLog(folder, "adv/").ok());
    ASSERT_TRUE(AppendUninstallLog(folder, "adv/css/").ok());
    ASSERT_TRUE(AppendUninstallLog(folder, "adv/css/qzx.css").ok());
    EXPECT_EQ(ReadWholeFile(tmp / "uninst.dat"),
              folder + "adv/\n" + folder + "adv/css/\n" + folder + "adv/css/qzx.css\n");
    DeleteUninstallLog(folder);
    EXPECT_FALSE(fs::exists(tmp / "uninst.dat"));
}

// Neither failure may write anything: a folder that does not exist fails outright, and a log name
// that is a symbolic link fails without its target's bytes changing.
TEST(UninstallLog, MissingFolderOrALinkedLogIsNotWritten) {
    TempFolder tmp;
    EXPECT_FALSE(AppendUninstallLog(tmp / "missing/", "a").ok());
    WriteWholeFile(tmp / "victim", "keep");
    fs::create_directories(tmp / "install");
    fs::create_symlink(tmp / "victim", tmp / "install/uninst.dat");
    EXPECT_FALSE(AppendUninstallLog(tmp / "install/", "a").ok());
    EXPECT_EQ(ReadWholeFile(tmp / "victim"), "keep");
}
