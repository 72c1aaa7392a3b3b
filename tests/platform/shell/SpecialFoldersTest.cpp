// Special folders: the XDG variables, their fallbacks under HOME, and private temporary folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "SpecialFolders.h"
#include "UserFoldersSandbox.h"

// Each case sets or unsets the four variables in a fresh sandbox and asks without creating
// anything. Trailing slashes are dropped, and a relative or empty XDG_DATA_HOME falls back to HOME
// plus "/.local/share". kPrograms adds "/applications" to the data folder. A relative TMPDIR falls
// back to "/tmp", even with no HOME. A missing or relative HOME is kNotFound whenever a fallback
// needs it.
TEST(SpecialFolders, FollowTheVariablesAndTheirFallbacks) {
    const struct {
        const char* name;
        std::optional<std::string> dataHome, configHome, tmpdir, home;
        SpecialFolder folder;
        std::string expected;  // empty: an error
    } kCases[] = {
        {"data home", "/d", std::nullopt, std::nullopt, "/h", SpecialFolder::kProgramFiles, "/d"},
        {"data home with slashes", "/d//", std::nullopt, std::nullopt, "/h",
         SpecialFolder::kProgramFiles, "/d"},
        {"data fallback", std::nullopt, std::nullopt, std::nullopt, "/h",
         SpecialFolder::kProgramFiles, "/h/.local/share"},
        {"relative data home ignored", "rel", std::nullopt, std::nullopt, "/h/",
         SpecialFolder::kProgramFiles, "/h/.local/share"},
        {"applications", "/d", std::nullopt, std::nullopt, "/h", SpecialFolder::kPrograms,
         "/d/applications"},
        {"applications fallback", "", std::nullopt, std::nullopt, "/h", SpecialFolder::kPrograms,
         "/h/.local/share/applications"},
        {"config", std::nullopt, "/c", std::nullopt, "/h", SpecialFolder::kConfig, "/c"},
        {"config fallback", std::nullopt, std::nullopt, std::nullopt, "/h", SpecialFolder::kConfig,
         "/h/.config"},
        {"temporary", std::nullopt, std::nullopt, "/t/", "/h", SpecialFolder::kTemporary, "/t"},
        {"temporary fallback", std::nullopt, std::nullopt, "relative", std::nullopt,
         SpecialFolder::kTemporary, "/tmp"},
        {"no home", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         SpecialFolder::kProgramFiles, ""},
        {"relative home", std::nullopt, std::nullopt, std::nullopt, "h", SpecialFolder::kConfig,
         ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A sandbox per case puts the variables back when the iteration ends, so no case sees
        // another case's settings.
        UserFoldersSandbox sandbox;
        sandbox.Set("XDG_DATA_HOME", c.dataHome);
        sandbox.Set("XDG_CONFIG_HOME", c.configHome);
        sandbox.Set("TMPDIR", c.tmpdir);
        sandbox.Set("HOME", c.home);
        const Result<std::string> folder = GetSpecialFolder(c.folder, false);
        if (c.expected.empty()) {
            ASSERT_FALSE(folder.ok());
            EXPECT_EQ(folder.error().code, ErrorCode::kNotFound);
        } else {
            ASSERT_TRUE(folder.ok()) << folder.error().message;
            EXPECT_EQ(folder.value(), c.expected);
        }
    }
}

// The sandbox creates only its home and tmp folders, so ".local/share/applications" exists only if
// GetSpecialFolder creates it.
TEST(SpecialFolders, CreateMakesTheMissingFolders) {
    UserFoldersSandbox sandbox;
    const Result<std::string> programs = GetSpecialFolder(SpecialFolder::kPrograms, true);
    ASSERT_TRUE(programs.ok()) << programs.error().message;
    EXPECT_EQ(programs.value(), sandbox.Applications());
    EXPECT_TRUE(std::filesystem::is_directory(sandbox.Applications()));
    // A file where the folder should be is an error, not a folder.
    WriteWholeFile(sandbox.Home() + "/.config", "x");
    EXPECT_FALSE(GetSpecialFolder(SpecialFolder::kConfig, true).ok());
}

// Two calls with the same prefix must give different folders, both under the sandbox's TMPDIR, and
// the first is checked to be open to its owner only.
TEST(SpecialFolders, PrivateTempFoldersAreNewAndClosed) {
    UserFoldersSandbox sandbox;
    const Result<std::string> first = CreatePrivateTempFolder("uninst-");
    const Result<std::string> second = CreatePrivateTempFolder("uninst-");
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_NE(first.value(), second.value());
    EXPECT_EQ(first.value().rfind(sandbox.Temp() + "/uninst-", 0), 0u) << first.value();
    struct stat info {};
    ASSERT_EQ(::stat(first.value().c_str(), &info), 0);
    // The 0777 mask keeps the permission bits and drops the file-type bits of st_mode.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}
