// The destination page's logic: default folder, browser result, the Next walk and its folder
// creation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "DestinationFolder.h"
#include "UserFoldersSandbox.h"

namespace fs = std::filesystem;

namespace {

// Runs in `folder` as the current folder, then returns to the old one.
class CurrentFolder {
public:
    // Saves the current folder before switching, so the destructor can go back even when an
    // assertion ends the test early; fs::current_path throws if `folder` does not exist.
    explicit CurrentFolder(const std::string& folder) : m_old(fs::current_path()) {
        fs::current_path(folder);
    }
    // The working folder belongs to the whole process, so without this restore later tests would
    // resolve relative paths inside a temporary folder that is already removed.
    ~CurrentFolder() { fs::current_path(m_old); }

private:
    fs::path m_old;
};

}  // namespace

TEST(DestinationFolder, DefaultIsUnderTheProgramsFolder) {
    UserFoldersSandbox sandbox;
    // The default is built from the sandbox's home, with no trailing slash.
    EXPECT_EQ(DefaultDestination(), sandbox.Home() + "/.local/share/Tessaray/Albavista");
    // Without any home the fallback base stands with the product folder appended once more.
    sandbox.Set("HOME", std::nullopt);
    sandbox.Set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(DefaultDestination(), "/opt/Tessaray/Albavista/Albavista");
}

TEST(DestinationFolder, BrowserChoiceGetsTheProductFolder) {
    // A trailing slash is dropped before the product folder is appended, so "/srv/apps/" gives the
    // same result as "/srv/apps"; both "/" and the empty text give "/" followed by the product
    // folder.
    EXPECT_EQ(DestinationFromBrowser("/srv/apps"), "/srv/apps/Albavista");
    EXPECT_EQ(DestinationFromBrowser("/srv/apps/"), "/srv/apps/Albavista");
    EXPECT_EQ(DestinationFromBrowser("/"), "/Albavista");
    EXPECT_EQ(DestinationFromBrowser(""), "/Albavista");
}

TEST(DestinationFolder, CreateDirectoryTreeClimbsToTheFirstExistingParent) {
    TempFolder tmp;
    // CreateDirectoryTree reports true only when it made at least one folder; here it makes three
    // levels in one call.
    EXPECT_TRUE(CreateDirectoryTree(tmp / "a/b/c"));
    EXPECT_TRUE(fs::is_directory(tmp / "a/b/c"));
    // An existing folder is not created, and the climb ends at the root.
    EXPECT_FALSE(CreateDirectoryTree(tmp / "a/b/c"));
    // With a trailing slash the path names the same existing folder, so nothing is made and the
    // result stays false.
    EXPECT_FALSE(CreateDirectoryTree(tmp / "a/b/c/"));
    WriteWholeFile(tmp / "file", "x");
    // A regular file on the path blocks the climb: the call reports false instead of throwing.
    EXPECT_FALSE(CreateDirectoryTree(tmp / "file/sub"));
    {
        // A relative path resolves against the current folder, so the scope switches into tmp; the
        // check after the scope uses the absolute path.
        CurrentFolder inside(tmp.Path());
        EXPECT_TRUE(CreateDirectoryTree("rel/x"));
    }
    EXPECT_TRUE(fs::is_directory(tmp / "rel/x"));
}

TEST(DestinationFolder, NextProvesThePathAndLeavesTheLastFolderAbsent) {
    TempFolder tmp;
    fs::create_directories(tmp / "exists/inner");
    WriteWholeFile(tmp / "file", "x");
    const struct {
        const char* name;
        std::string text;
        std::string expected;  // empty: refused
        std::vector<std::string> present, absent;
    } kCases[] = {
        {"all present", tmp / "exists/inner", tmp / "exists/inner", {tmp / "exists/inner"}, {}},
        {"three missing", tmp / "A/B/C", tmp / "A/B/C", {tmp / "A", tmp / "A/B"}, {tmp / "A/B/C"}},
        {"trailing slash", tmp / "D/E/", tmp / "D/E/", {tmp / "D"}, {tmp / "D/E"}},
        {"doubled slashes", tmp / "F//G", tmp / "F//G", {tmp / "F"}, {tmp / "F/G"}},
        {"a file on the path counts as present", tmp / "file", tmp / "file", {}, {}},
        {"below a file", tmp / "file/sub", "", {}, {tmp / "file/sub"}},
        {"empty", "", "", {}, {}},
        {"relative",
         "Apps/Albavista",
         tmp / "Apps/Albavista",
         {tmp / "Apps"},
         {tmp / "Apps/Albavista"}},
    };
    // Entered once for all cases so that the "relative" case resolves against tmp.
    CurrentFolder inside(tmp.Path());
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // CheckDestination makes every missing folder except the last one, so "A/B/C" leaves A and
        // A/B made and C absent. The returned text keeps a trailing slash or doubled slashes as
        // typed, but relative text comes back with tmp in front.
        const Result<std::string> folder = CheckDestination(c.text);
        if (c.expected.empty()) {
            ASSERT_FALSE(folder.ok());
            // Each refusal, whether for empty text or for a path below a file, carries this same
            // message.
            EXPECT_EQ(folder.error().message, "Can't create target directory.");
        } else {
            ASSERT_TRUE(folder.ok()) << folder.error().message;
            EXPECT_EQ(folder.value(), c.expected);
        }
        for (const std::string& path : c.present) EXPECT_TRUE(fs::is_directory(path)) << path;
        for (const std::string& path : c.absent) EXPECT_FALSE(fs::exists(path)) << path;
    }
}
