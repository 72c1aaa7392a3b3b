// Remove mode in a sandbox: the question, then shortcut, logged paths, log, folder and key; and
// what stays when the user says No, the log is missing or the text table is tampered with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ProductClient.h"
#include "RegistryStore.h"
#include "RemoveMode.h"
#include "ScriptedPrompt.h"
#include "UserFoldersSandbox.h"

namespace fs = std::filesystem;

namespace {

// The product key the installation creates under the local machine root and remove mode must
// delete; its last part matches UninstName in Table.
const std::string kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\AlbavistaV2";

// Each character is widened on its own to one char16_t, which is right only for ASCII text like
// this. Lines end in CRLF, and `extra` follows the base lines.
std::u16string Table(const std::string& extra = "") {
    const std::string text =
        "ProgName=Albavista\r\nProgGroupName=Tessaray\r\nUninstName=AlbavistaV2\r\n"
        "UninstallConfirm=Are you sure you want to remove Albavista?\r\n"
        "Finish=Uninstall complete.\r\n" +
        extra;
    return std::u16string(text.begin(), text.end());
}

// An installation as setup leaves it: files, log, shortcut and key.
struct Installation {
    // The log lists the adv folder before the page and the program, each as an absolute path.
    // Three keys are made: the product key, a subkey under it, and a current-user key that remove
    // mode must leave.
    explicit Installation(UserFoldersSandbox& sandbox)
        : folder(sandbox.Home() + "/.local/share/Tessaray/Albavista") {
        WriteWholeFile(folder + "/adv/0.html", "page");
        WriteWholeFile(folder + "/albavis", "program");
        const std::string f = folder + "/";
        // Written as AppendUninstallLog writes it: the folder with its trailing '/', then the
        // entry.
        WriteWholeFile(f + "uninst.dat", f + "adv/\n" + f + "adv/0.html\n" + f + "albavis\n");
        shortcut = sandbox.Applications() + "/Tessaray/Albavista.desktop";
        WriteWholeFile(shortcut, "[Desktop Entry]\n");
        CRegistryStore registry = CRegistryStore::OpenUserStore().value();
        EXPECT_TRUE(registry.CreateKey(RegistryRoot::kLocalMachine, kKey).ok());
        EXPECT_TRUE(registry.CreateKey(RegistryRoot::kLocalMachine, kKey + "\\Sub").ok());
        EXPECT_TRUE(
            registry.CreateKey(RegistryRoot::kCurrentUser, "Software\\Tessaray\\Albavista").ok());
    }
    // A freshly opened store, so the result reflects what remove mode wrote.
    bool KeyExists() const {
        return CRegistryStore::OpenUserStore().value().KeyExists(RegistryRoot::kLocalMachine, kKey);
    }
    std::string folder;
    std::string shortcut;
};

// Runs remove mode with the working folder set to `folder`.
RemoveModeResult RunIn(const std::string& folder, IPrompt& prompt, const CProductClient& texts) {
    // Remove mode finds the installation through the working folder. The previous folder is
    // restored afterwards, so later tests and the sandbox's cleanup do not start inside a removed
    // folder.
    const fs::path old = fs::current_path();
    fs::current_path(folder);
    RemoveModeResult result = RunRemoveMode(prompt, texts);
    fs::current_path(old);
    return result;
}

}  // namespace

// Yes shows the question and then the finish message, and all four steps report success. Only the
// product key and its subkey go; the user key stays.
TEST(RemoveMode, YesRemovesEverythingSetupMade) {
    UserFoldersSandbox sandbox;
    Installation installation(sandbox);
    CProductClient texts;
    texts.ParseTextTable(Table());
    CScriptedPrompt prompt({"yes"});
    const RemoveModeResult result = RunIn(installation.folder, prompt, texts);
    EXPECT_EQ(prompt.Shown(),
              (std::vector<std::string>{"Are you sure you want to remove Albavista?",
                                        "Uninstall complete."}));
    EXPECT_TRUE(result.shortcutDeleted && result.logProcessed && result.folderRemoved &&
                result.keyDeleted);
    EXPECT_FALSE(fs::exists(installation.folder));
    EXPECT_FALSE(fs::exists(installation.shortcut));
    // The shortcut's group folder is kept even though it is now empty.
    EXPECT_TRUE(fs::is_directory(sandbox.Applications() + "/Tessaray"));
    EXPECT_FALSE(installation.KeyExists());
    EXPECT_TRUE(CRegistryStore::OpenUserStore().value().KeyExists(RegistryRoot::kCurrentUser,
                                                                  "Software\\Tessaray\\Albavista"));
}

// With No, only the question is shown and confirmed is false. The log, shortcut and key are all
// left in place.
TEST(RemoveMode, NoRemovesNothing) {
    UserFoldersSandbox sandbox;
    Installation installation(sandbox);
    CProductClient texts;
    texts.ParseTextTable(Table());
    CScriptedPrompt prompt({"no"});
    EXPECT_FALSE(RunIn(installation.folder, prompt, texts).confirmed);
    EXPECT_EQ(prompt.Shown().size(), 1u);
    EXPECT_TRUE(fs::exists(installation.folder + "/uninst.dat"));
    EXPECT_TRUE(fs::exists(installation.shortcut));
    EXPECT_TRUE(installation.KeyExists());
}

// A file that is not in the log keeps the folder: the logged files and the log go, but
// folderRemoved is false.
TEST(RemoveMode, LaterFilesKeepTheFolderAndAMissingLogKeepsEverything) {
    UserFoldersSandbox sandbox;
    Installation installation(sandbox);
    CProductClient texts;
    texts.ParseTextTable(Table());
    WriteWholeFile(installation.folder + "/albavis.gal", "album");
    CScriptedPrompt first({"yes"});
    const RemoveModeResult result = RunIn(installation.folder, first, texts);
    EXPECT_FALSE(result.folderRemoved);
    EXPECT_FALSE(fs::exists(installation.folder + "/uninst.dat"));
    EXPECT_FALSE(fs::exists(installation.folder + "/albavis"));
    EXPECT_TRUE(fs::exists(installation.folder + "/albavis.gal"));

    // Run again without a log: only the shortcut and the key are looked for; the message still
    // shows.
    Installation again(sandbox);
    // A second installation in the same sandbox with its log removed keeps its files. Its shortcut
    // and key are still deleted, and the finish message is still shown.
    fs::remove(again.folder + "/uninst.dat");
    CScriptedPrompt second({"yes"});
    const RemoveModeResult noLog = RunIn(again.folder, second, texts);
    EXPECT_FALSE(noLog.logProcessed);
    EXPECT_TRUE(fs::exists(again.folder + "/albavis"));
    EXPECT_FALSE(fs::exists(again.shortcut));
    EXPECT_FALSE(again.KeyExists());
    EXPECT_EQ(second.Shown().back(), "Uninstall complete.");
}

// An empty log still counts as processed, and the folder, which holds nothing but the log, is
// removed.
TEST(RemoveMode, AnEmptyLogStillGoesWithAnEmptyFolder) {
    UserFoldersSandbox sandbox;
    const std::string folder = sandbox.Root() / "inst";
    WriteWholeFile(folder + "/uninst.dat", "");
    CProductClient texts;
    texts.ParseTextTable(Table());
    CScriptedPrompt prompt({"yes"});
    const RemoveModeResult result = RunIn(folder, prompt, texts);
    EXPECT_TRUE(result.logProcessed);
    EXPECT_TRUE(result.folderRemoved);
    EXPECT_FALSE(fs::exists(folder));
}

// Each case replaces one name with a value that leaves its place: dot-dot segments, a path with
// separators, or an empty key name. Files where such a shortcut name could land, a sibling key and
// the parent Uninstall key must all survive.
TEST(RemoveMode, TamperedTextTableDeletesNothingElse) {
    const struct {
        const char* name;
        std::string extra;
    } kCases[] = {
        {"shortcut name climbs out", "ProgName=../../../../victim\r\n"},
        {"group climbs out", "ProgGroupName=..\r\n"},
        {"group is a path", "ProgGroupName=Tessaray/../..\r\n"},
        {"key climbs out", "UninstName=..\\..\\..\r\n"},
        {"key is a path", "UninstName=AlbavistaV2\\..\\..\r\n"},
        {"key names the parent", "UninstName=\r\n"},
    };
    // Each case gets a fresh sandbox and installation, and SCOPED_TRACE names the case in any
    // failure.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        UserFoldersSandbox sandbox;
        Installation installation(sandbox);
        WriteWholeFile(sandbox.Home() + "/victim.desktop", "keep");
        WriteWholeFile(sandbox.Home() + "/.local/share/victim.desktop", "keep");
        CRegistryStore registry = CRegistryStore::OpenUserStore().value();
        ASSERT_TRUE(registry.CreateKey(RegistryRoot::kLocalMachine, "SOFTWARE\\Other").ok());
        CProductClient texts;
        texts.ParseTextTable(Table(c.extra));
        CScriptedPrompt prompt({"yes"});
        RunIn(installation.folder, prompt, texts);
        EXPECT_TRUE(fs::exists(sandbox.Home() + "/victim.desktop"));
        EXPECT_TRUE(fs::exists(sandbox.Home() + "/.local/share/victim.desktop"));
        EXPECT_TRUE(registry.KeyExists(RegistryRoot::kLocalMachine, "SOFTWARE\\Other"));
        EXPECT_TRUE(registry.KeyExists(RegistryRoot::kLocalMachine,
                                       "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
    }
}

// With no table parsed, each text lookup returns its own key, so the prompts read UninstallConfirm
// and Finish. The shortcut and key names built from those keys match nothing installed, so both
// stay, while the logged paths and the folder still go.
TEST(RemoveMode, MissingTextTableUsesTheKeysThemselves) {
    UserFoldersSandbox sandbox;
    Installation installation(sandbox);
    const CProductClient texts;
    CScriptedPrompt prompt({"yes"});
    const RemoveModeResult result = RunIn(installation.folder, prompt, texts);
    EXPECT_EQ(prompt.Shown(), (std::vector<std::string>{"UninstallConfirm", "Finish"}));
    // The logged paths go; the shortcut and key under other names are not found.
    EXPECT_TRUE(result.folderRemoved);
    EXPECT_FALSE(result.shortcutDeleted);
    EXPECT_TRUE(fs::exists(installation.shortcut));
    EXPECT_TRUE(installation.KeyExists());
}
