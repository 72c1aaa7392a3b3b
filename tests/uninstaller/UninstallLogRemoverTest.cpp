// Processing the log: last line first, folders only when empty, and nothing outside the folder,
// whatever the log says or the links on the way point at.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "UninstallLogRemover.h"
#include "UniqueFd.h"

namespace fs = std::filesystem;

namespace {

// Opens the install folder as a directory descriptor and passes it, with the folder's path and the
// raw log text, to RemoveLoggedPaths, so each test only writes the log; the report's removed,
// failed and refused lists are what the tests check.
UninstallLogReport Process(const std::string& folder, const std::string& log) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
    return RemoveLoggedPaths(fd.get(), folder, log);
}

}  // namespace

TEST(UninstallLogRemover, RemovesEveryLineFromTheLastToTheFirst) {
    TempFolder tmp;
    const std::string f = tmp / "inst";
    WriteWholeFile(f + "/adv/css/qzx.css", "x");
    WriteWholeFile(f + "/albavis", "x");
    WriteWholeFile(f + "/albavis.gal", "made later");
    // Walked last to first, the lines go gone, albavis, qzx.css, css/, adv/: the file goes before
    // the folders holding it, so both folders are empty when their lines come, and gone, never
    // made, lands in failed.
    const UninstallLogReport report =
        Process(f, f + "/adv/\n" + f + "/adv/css/\n" + f + "/adv/css/qzx.css\n" + f + "/albavis\n" +
                       f + "/gone\n");
    EXPECT_EQ(report.removed, (std::vector<std::string>{f + "/albavis", f + "/adv/css/qzx.css",
                                                        f + "/adv/css/", f + "/adv/"}));
    EXPECT_EQ(report.failed, std::vector<std::string>{f + "/gone"});
    EXPECT_TRUE(report.refused.empty());
    EXPECT_FALSE(fs::exists(f + "/adv"));
    // albavis.gal shares the start of a logged name without being logged itself, so it stays.
    EXPECT_TRUE(fs::exists(f + "/albavis.gal"));
}

TEST(UninstallLogRemover, FoldersGoOnlyWhenEmptyAndTheLastLineNeedsNoFeed) {
    TempFolder tmp;
    const std::string f = tmp / "inst";
    WriteWholeFile(f + "/html/keep.txt", "user file");
    WriteWholeFile(f + "/a.txt", "x");
    // No final line feed: the last line is still whole, not cut by one character.
    const UninstallLogReport report = Process(f, f + "/html/\n\n" + f + "/a.txt");
    // The blank line between the two entries shows up in neither list.
    EXPECT_EQ(report.removed, std::vector<std::string>{f + "/a.txt"});
    // html/ fails rather than going because keep.txt, which the log does not name, is still
    // inside.
    EXPECT_EQ(report.failed, std::vector<std::string>{f + "/html/"});
    EXPECT_TRUE(fs::exists(f + "/html/keep.txt"));
    // An empty log removes nothing.
    EXPECT_TRUE(Process(f, "").removed.empty());
}

TEST(UninstallLogRemover, HostileLinesTouchNothingOutside) {
    TempFolder tmp;
    const std::string f = tmp / "inst";
    WriteWholeFile(tmp / "outside/victim.txt", "keep");
    WriteWholeFile(tmp / "inst2/victim.txt", "keep");
    fs::create_directories(f);
    fs::create_directory_symlink(tmp / "outside", f + "/linked");
    fs::create_symlink(tmp / "outside/victim.txt", f + "/file-link");
    // The first nine lines are refused from their text alone; the last three pass that check, and
    // the victims staying intact shows nothing is done through the links on the way.
    const struct {
        const char* name;
        std::string line;
        bool refused;  // otherwise it fails or removes only something inside
    } kCases[] = {
        {"another folder", tmp / "outside/victim.txt", true},
        {"a folder sharing the prefix", tmp / "inst2/victim.txt", true},
        {"parent reference", f + "/../outside/victim.txt", true},
        {"parent reference folder", f + "/../outside/", true},
        {"the folder itself", f + "/", true},
        {"the folder without slash", f, true},
        {"empty component", f + "//outside/victim.txt", true},
        {"dot component", f + "/./linked/victim.txt", true},
        {"relative line", "outside/victim.txt", true},
        {"through a linked folder", f + "/linked/victim.txt", false},
        {"a linked folder as a folder", f + "/linked/", false},
        {"a link to a file", f + "/file-link", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case is a log of its single line, and the outside files are checked after every
        // case, so SCOPED_TRACE names whichever case did damage.
        const UninstallLogReport report = Process(f, c.line + "\n");
        EXPECT_EQ(report.refused.size(), c.refused ? 1u : 0u);
        EXPECT_EQ(ReadWholeFile(tmp / "outside/victim.txt"), "keep");
        EXPECT_EQ(ReadWholeFile(tmp / "inst2/victim.txt"), "keep");
        EXPECT_TRUE(fs::is_directory(tmp / "outside"));
    }
    // The link itself lay inside and was removed; its target was not.
    EXPECT_FALSE(fs::is_symlink(f + "/file-link"));
    // The two cases naming the folder itself leave it standing.
    EXPECT_TRUE(fs::is_directory(f));
}
