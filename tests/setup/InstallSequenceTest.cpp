// The install sequence headless: a payload unpacked with its log, shortcut and registration;
// hostile and truncated payloads end in "Unpack error." and change nothing outside the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "InstallSequence.h"
#include "PayloadArchiveWriter.h"
#include "PayloadBytes.h"
#include "RegistryStore.h"
#include "ScriptedPrompt.h"
#include "UserFoldersSandbox.h"

namespace fs = std::filesystem;

namespace {

// The key under which the sequence registers the uninstaller; the checks below read DisplayName
// and UninstallString from it.
const std::string kUninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\AlbavistaV2";

// A small installation tree packed as the build packs the real one.
std::string SamplePayload(const TempFolder& tmp) {
    // The tree mixes two programs, which must get execute bits, plain data, options.cfg, which
    // must end up owner-only, a larger file in a folder whose name has a space, an empty folder,
    // and a sessions folder that must end up owner_all.
    WriteWholeFile(tmp / "tree/albavis", "#!/bin/sh\nexit 0\n");
    WriteWholeFile(tmp / "tree/uninst",
                   "\x7F"
                   "ELF-not-really");
    WriteWholeFile(tmp / "tree/app.dat", "text table");
    WriteWholeFile(tmp / "tree/options.cfg", "password inside");
    WriteWholeFile(tmp / "tree/adv/css/qzx.css", "body{}");
    WriteWholeFile(tmp / "tree/html/blue left/a/x.js", std::string(70000, 'j'));
    fs::create_directories(tmp / "tree/empty");
    fs::create_directories(tmp / "tree/website/conf/sessions");
    // The source is given with a trailing slash and an empty second argument; a failed pack is
    // reported here, but the bytes are still returned.
    EXPECT_TRUE(PackFolder(tmp / "tree/", "", tmp / "payload.pkg").ok());
    return ReadWholeFile(tmp / "payload.pkg");
}

// The process's file creation mask as permissions.
fs::perms UmaskPerms() {
    // The umask can only be read by setting it, so it is set to 0 and at once put back; `mask`
    // holds the value the process had.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // mode_t permission bits and fs::perms share the POSIX octal layout, so the cast maps bit for
    // bit.
    return static_cast<fs::perms>(mask);
}

// Every path below `root` except those below `skip`.
std::set<std::string> Listing(const std::string& root, const std::string& skip = "") {
    std::set<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string path = it->path().string();
        // Matching on skip + "/" keeps a sibling such as "install2" from being taken for a child
        // of "install".
        if (!skip.empty() && (path == skip || path.rfind(skip + "/", 0) == 0)) continue;
        paths.insert(path);
    }
    return paths;
}

}  // namespace

TEST(InstallSequence, InstallsFilesLogShortcutAndRegistration) {
    UserFoldersSandbox sandbox;
    const std::string payload = SamplePayload(sandbox.Root());
    // Given with a trailing slash: the lines get no doubled separator.
    const std::string folder = sandbox.Home() + "/.local/share/Tessaray/Albavista";
    // Only the parent is made; the installation folder itself is left for Run to create.
    fs::create_directories(sandbox.Home() + "/.local/share/Tessaray");
    // With no scripted answers the prompt only records each message, which Shown() returns later.
    CScriptedPrompt prompt({});
    CInstallSequence sequence(prompt, payload);
    std::vector<std::string> launched;
    // Replacing m_launch records the path instead of starting a process; the second Run, given
    // false, shows that the last argument controls the launch.
    sequence.m_launch = [&](const std::string& application) { launched.push_back(application); };
    EXPECT_EQ(sequence.Run(folder + "/", true), InstallOutcome::kDone);

    EXPECT_EQ(prompt.Shown(), std::vector<std::string>{"Setup was successfully finished."});
    EXPECT_EQ(launched, std::vector<std::string>{folder + "/albavis"});
    // Each installed file is compared byte for byte with its source in the sample tree.
    for (const char* file :
         {"albavis", "uninst", "app.dat", "adv/css/qzx.css", "html/blue left/a/x.js"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadWholeFile(folder + "/" + file),
                  ReadWholeFile(sandbox.Root() / (std::string("tree/") + file)));
    }
    EXPECT_TRUE(fs::is_directory(folder + "/empty"));
    // Programs get their execute bits; data does not.
    EXPECT_EQ(fs::status(folder + "/albavis").permissions() & fs::perms::owner_exec,
              fs::perms::owner_exec);
    EXPECT_EQ(fs::status(folder + "/uninst").permissions() & fs::perms::owner_exec,
              fs::perms::owner_exec);
    EXPECT_EQ(fs::status(folder + "/app.dat").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    // The options hold the upload password: for the user alone. Other data keeps the usual mode.
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    // Exact equality: no group or other bits at all, whatever the umask.
    EXPECT_EQ(fs::status(folder + "/options.cfg").permissions(), ownerOnly);
    EXPECT_EQ(ReadWholeFile(folder + "/options.cfg"), "password inside");
    // The server's sessions folder ships closed to everyone but its owner.
    EXPECT_EQ(fs::status(folder + "/website/conf/sessions").permissions(), fs::perms::owner_all);
    // The parent of sessions keeps the umask-governed mode, so others may pass through it unless
    // the umask removes others_exec.
    EXPECT_EQ(fs::status(folder + "/website/conf").permissions() & fs::perms::others_exec,
              fs::perms::others_exec & ~UmaskPerms());
    // Plain data gets read and write for all, minus the umask, and no execute bit; with a umask of
    // 022 that is 0644.
    EXPECT_EQ(fs::status(folder + "/app.dat").permissions(),
              fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                  ~fs::perms::others_exec & ~UmaskPerms());
    const std::string f = folder + "/";
    // The log holds absolute paths, one per line, with a trailing "/" on folders, in the payload's
    // order: sorted by path for this tree, each folder before its contents. The log does not list
    // itself.
    EXPECT_EQ(ReadWholeFile(folder + "/uninst.dat"),
              f + "adv/\n" + f + "adv/css/\n" + f + "adv/css/qzx.css\n" + f + "albavis\n" + f +
                  "app.dat\n" + f + "empty/\n" + f + "html/\n" + f + "html/blue left/\n" + f +
                  "html/blue left/a/\n" + f + "html/blue left/a/x.js\n" + f + "options.cfg\n" + f +
                  "uninst\n" + f + "website/\n" + f + "website/conf/\n" + f +
                  "website/conf/sessions/\n");

    const std::string link = sandbox.Applications() + "/Tessaray/Albavista.desktop";
    const std::string shortcut = ReadWholeFile(link);
    // The Exec line must hold the whole program path in quotes, on a line of its own.
    EXPECT_NE(shortcut.find("\nExec=\"" + folder + "/albavis\"\n"), std::string::npos) << shortcut;
    // An exit status of 0 means the shortcut passes desktop-file-validate, which must be on the
    // PATH.
    EXPECT_EQ(std::system(("desktop-file-validate '" + link + "'").c_str()), 0);

    // The store lives below the sandbox's user folders, so the test reads back what Run wrote.
    const CRegistryStore registry = CRegistryStore::OpenUserStore().value();
    EXPECT_EQ(
        registry.QueryString(RegistryRoot::kLocalMachine, kUninstallKey, "DisplayName").value(),
        "Albavista (remove only)");
    // The uninstall command is the quoted uninstaller path followed by -c.
    EXPECT_EQ(
        registry.QueryString(RegistryRoot::kLocalMachine, kUninstallKey, "UninstallString").value(),
        "\"" + folder + "/uninst\" -c");

    // A second installation replaces the log instead of extending it, and takes back what an
    // older installation let others read.
    const std::string log = ReadWholeFile(folder + "/uninst.dat");
    // Widening the options' mode stands for an older installation; the rerun must narrow it to
    // exactly owner-only again.
    fs::permissions(folder + "/options.cfg", fs::perms::others_read | fs::perms::group_read,
                    fs::perm_options::add);
    EXPECT_EQ(sequence.Run(folder, false), InstallOutcome::kDone);
    // An identical log proves the second run rewrites it rather than appending. A folder given
    // without a trailing slash gives the same lines.
    EXPECT_EQ(ReadWholeFile(folder + "/uninst.dat"), log);
    EXPECT_EQ(fs::status(folder + "/options.cfg").permissions(), ownerOnly);
    // Run was given false, so nothing more is launched and the count stays at one.
    EXPECT_EQ(launched.size(), 1u);
}

TEST(InstallSequence, BadPayloadsEndInUnpackErrorAndStayInside) {
    // Payloads are built by hand. Each entry is a 32-bit little-endian name length, the name, a
    // 32-bit size and the data. Names use backslashes, and a folder's name ends in one.
    const struct {
        const char* name;
        std::string payload;
    } kCases[] = {
        {"empty", ""},
        {"zero name length", LittleEndian32(0)},
        {"truncated name length", FileEntry("a", "1") + "\x02\x00"},
        {"truncated name", FileEntry("a", "1") + LittleEndian32(10) + "abc"},
        {"truncated size", FileEntry("a", "1") + LittleEndian32(1) + "b" + "\xFF\xFF"},
        {"truncated data",
         FileEntry("a", "1") + LittleEndian32(1) + "b" + LittleEndian32(100) + "short"},
        {"absolute name", FileEntry("\\etc\\evil", "x")},
        {"parent reference", FolderEntry("adv\\") + FileEntry("adv\\..\\..\\evil", "x")},
        {"empty component", FileEntry("adv\\\\evil", "x")},
        {"control character", FileEntry("ev\nil", "x")},
        {"slash inside a name", FileEntry("../evil", "x")},
        {"name too long", FileEntry(std::string(5000, 'n'), "x")},
    };
    // Each case gets a fresh sandbox, so every comparison starts from its own before-listing.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        UserFoldersSandbox sandbox;
        // The folder is not made beforehand; Run may create it, and that is the only change
        // allowed.
        const std::string folder = sandbox.Root() / "install";
        const std::set<std::string> before = Listing(sandbox.Root().Path());
        CScriptedPrompt prompt({});
        CInstallSequence sequence(prompt, c.payload);
        bool launched = false;
        sequence.m_launch = [&](const std::string&) { launched = true; };
        // Even the empty payload counts as a failure, not as a success with nothing installed.
        EXPECT_EQ(sequence.Run(folder, true), InstallOutcome::kUnpackFailed);
        EXPECT_EQ(prompt.Shown(), std::vector<std::string>{"Unpack error."});
        EXPECT_FALSE(launched);
        // Nothing but the installation folder came into being: no shortcut, no registration.
        std::set<std::string> after = Listing(sandbox.Root().Path(), folder);
        after.erase(folder);
        EXPECT_EQ(after, before);
    }
}

TEST(InstallSequence, AFileWhereTheFolderGoesIsAnUnpackError) {
    UserFoldersSandbox sandbox;
    const std::string payload = SamplePayload(sandbox.Root());
    // A regular file holds the installation path, so the folder cannot be made, and the file's
    // contents must survive.
    WriteWholeFile(sandbox.Root() / "install", "a file");
    CScriptedPrompt prompt({});
    EXPECT_EQ(CInstallSequence(prompt, payload).Run(sandbox.Root() / "install", false),
              InstallOutcome::kUnpackFailed);
    EXPECT_EQ(prompt.Shown(), std::vector<std::string>{"Unpack error."});
    EXPECT_EQ(ReadWholeFile(sandbox.Root() / "install"), "a file");
}

TEST(InstallSequence, UnpackErrorsKeepAnOlderLogOrListWhatWasReached) {
    UserFoldersSandbox sandbox;
    const std::string folder = sandbox.Root() / "install";
    {
        // No payload at all: the log of an earlier installation stays as it was.
        WriteWholeFile(folder + "/uninst.dat", "older log\n");
        CScriptedPrompt prompt({});
        // The failure leaves the earlier installation's log exactly as it was.
        EXPECT_EQ(CInstallSequence(prompt, "").Run(folder, false), InstallOutcome::kUnpackFailed);
        EXPECT_EQ(ReadWholeFile(folder + "/uninst.dat"), "older log\n");
    }
    {
        // A file entry where a folder stands is listed before its creation fails; the unpacking
        // ends there, so the entries after it are neither made nor listed.
        fs::create_directories(folder + "/busy");
        const std::string payload =
            FileEntry("first", "1") + FileEntry("busy", "2") + FileEntry("last", "3");
        CScriptedPrompt prompt({});
        EXPECT_EQ(CInstallSequence(prompt, payload).Run(folder, false),
                  InstallOutcome::kUnpackFailed);
        EXPECT_EQ(prompt.Shown(), std::vector<std::string>{"Unpack error."});
        // The log ends with the entry whose creation failed; "last" was never reached.
        EXPECT_EQ(ReadWholeFile(folder + "/uninst.dat"), folder + "/first\n" + folder + "/busy\n");
        EXPECT_EQ(ReadWholeFile(folder + "/first"), "1");
        EXPECT_FALSE(fs::exists(folder + "/last"));
    }
}

TEST(InstallSequence, StopsQuietlyWithoutMenuFolderOrRegistry) {
    UserFoldersSandbox sandbox;
    const std::string payload = SamplePayload(sandbox.Root());
    {
        // No home at all: the files are installed, then nothing more and no message.
        sandbox.Set("HOME", std::nullopt);
        sandbox.Set("XDG_DATA_HOME", std::nullopt);
        CScriptedPrompt prompt({});
        // The files and the log are in place before the sequence stops with kNoProgramsFolder.
        EXPECT_EQ(CInstallSequence(prompt, payload).Run(sandbox.Root() / "one", true),
                  InstallOutcome::kNoProgramsFolder);
        EXPECT_TRUE(prompt.Shown().empty());
        EXPECT_TRUE(fs::exists(sandbox.Root() / "one/uninst.dat"));
    }
    {
        // The registry cannot be written: shortcut made, no message, no launch.
        sandbox.Set("XDG_DATA_HOME", sandbox.Root() / "data");
        // A regular file where the config folder should be keeps the registry store from being
        // written.
        WriteWholeFile(sandbox.Root() / "config", "a file");
        sandbox.Set("XDG_CONFIG_HOME", sandbox.Root() / "config");
        CScriptedPrompt prompt({});
        CInstallSequence sequence(prompt, payload);
        bool launched = false;
        sequence.m_launch = [&](const std::string&) { launched = true; };
        EXPECT_EQ(sequence.Run(sandbox.Root() / "two", true), InstallOutcome::kNoRegistration);
        EXPECT_TRUE(prompt.Shown().empty());
        EXPECT_FALSE(launched);
        // The shortcut lands in applications below XDG_DATA_HOME, made before the registration
        // failed.
        EXPECT_TRUE(fs::exists(sandbox.Root() / "data/applications/Tessaray/Albavista.desktop"));
    }
}
