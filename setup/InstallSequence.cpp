// Install sequence: every step in the order the finish page promises, stopping where it must.
#include "InstallSequence.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "ByteSource.h"
#include "CommandLine.h"
#include "DesktopShortcut.h"
#include "PayloadUnpacker.h"
#include "ProgramStarter.h"
#include "RegistryStore.h"
#include "SetupStrings.h"
#include "SpecialFolders.h"
#include "UninstallLog.h"
#include "UniqueFd.h"

namespace {

constexpr const char* kGroupFolder = "Tessaray";
constexpr const char* kUninstallerFile = "uninst";
constexpr const char* kShortcutSuffix = ".desktop";
// Holds the upload account's password: readable by the user alone.
constexpr const char* kPrivateFile = "options.cfg";
// The server site's login sessions: the server keeps none in a folder others can enter.
constexpr const char* kPrivateFolder = "website/conf/sessions";

void Warn(const Error& error) {
    std::fprintf(stderr, "albavista-setup: %s\n", error.message.c_str());
}

// Gives a program file its execute bits; data files keep theirs.
void MarkIfProgram(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) return;
    char head[4] = {};
    const ssize_t got = ::read(fd.get(), head, sizeof head);
    const bool elf =
        got == 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
    const bool script = got >= 2 && head[0] == '#' && head[1] == '!';
    if (elf || script) ::fchmod(fd.get(), 0755);
}

// Makes `path` a file that only its owner can read or write before its data is written into it.
void PrepareOwnerOnlyFile(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd) ::fchmod(fd.get(), 0600);
}

// Closes the folder at `path` to everyone but its owner; a link in its place is left alone.
void MakeOwnerOnlyFolder(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd) ::fchmod(fd.get(), 0700);
}

std::string Canonical(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string result = resolved;
    ::free(resolved);
    return result;
}

}  // namespace

std::string UninstallKeyPath(const std::string& keyName) {
    return std::string(kUninstallKeyParent) + "\\" + keyName;
}

Status UnpackInstallPayload(std::string_view payload, const std::string& folder) {
    if (payload.empty())
        return MakeError(ErrorCode::kDataLoss, "the setup program carries no payload");
    std::string base = folder;
    if (base.empty() || base.back() != '/') base += '/';
    DeleteUninstallLog(base);
    std::vector<std::string> files;
    UnpackOptions options;
    options.beforeEntry = [&](const PayloadEntryHeader& entry, const std::string& fullPath) {
        // A log line that cannot be written must not stop the installation.
        if (Status logged = AppendUninstallLog(base, entry.relativePath); !logged.ok())
            Warn(logged.error());
        if (!entry.isFolder) files.push_back(fullPath);
        if (!entry.isFolder && entry.relativePath == kPrivateFile) PrepareOwnerOnlyFile(fullPath);
        return OkStatus();
    };
    CMemoryByteSource source(payload);
    const Status unpacked = UnpackPayloadArchive(source, base, options);
    for (const std::string& file : files) MarkIfProgram(file);
    MakeOwnerOnlyFolder(base + kPrivateFolder);
    return unpacked;
}

void CInstallSequence::CreateShortcut(const std::string& target, const std::string& linkPath,
                                      const std::string& description) {
    CDesktopShortcut shortcut;
    if (!shortcut.SetPath(target).ok()) m_prompt.Show("SetPath failed!", PromptStyle::kOkWarning);
    if (!shortcut.SetDescription(description).ok())
        m_prompt.Show("SetDescription failed!", PromptStyle::kOkWarning);
    if (Status saved = shortcut.Save(linkPath); !saved.ok()) {
        Warn(saved.error());
        m_prompt.Show("Save failed!", PromptStyle::kOkWarning);
    }
}

InstallOutcome CInstallSequence::Run(const std::string& installFolder, bool launch) {
    // The destination page made the parents; the folder itself may exist already.
    ::mkdir(installFolder.c_str(), 0755);
    // Log lines carry the real path, so the uninstaller can match them against its folder.
    const std::string folder = Canonical(installFolder);
    if (Status unpacked = UnpackInstallPayload(m_payload, folder); !unpacked.ok()) {
        Warn(unpacked.error());
        m_prompt.Show(LoadSetupString(kStrUnpackError), PromptStyle::kOkWarning);
        return InstallOutcome::kUnpackFailed;
    }

    const Result<std::string> programs = GetSpecialFolder(SpecialFolder::kPrograms, true);
    if (!programs.ok()) {
        Warn(programs.error());
        return InstallOutcome::kNoProgramsFolder;
    }
    const std::string group = programs.value() + "/" + kGroupFolder;
    ::mkdir(group.c_str(), 0755);
    const std::string base = folder == "/" ? folder : folder + "/";
    const std::string application = base + LoadSetupString(kStrApplicationFile);
    const std::string uninstaller = base + kUninstallerFile;
    const std::string link = group + "/" + LoadSetupString(kStrProductFolder) + kShortcutSuffix;
    CreateShortcut(application, link, LoadSetupString(kStrShortcutDescription));

    Result<CRegistryStore> store = CRegistryStore::OpenUserStore();
    const std::string key = UninstallKeyPath(LoadSetupString(kStrUninstallKey));
    if (!store.ok() || !store.value().CreateKey(RegistryRoot::kLocalMachine, key).ok()) {
        if (!store.ok()) Warn(store.error());
        return InstallOutcome::kNoRegistration;
    }
    CRegistryStore& registry = store.value();
    // The path is quoted, so a folder with blanks still names one program.
    for (const Status& written :
         {registry.SetString(RegistryRoot::kLocalMachine, key, "DisplayName",
                             LoadSetupString(kStrDisplayName)),
          registry.SetString(RegistryRoot::kLocalMachine, key, "UninstallString",
                             QuoteArgument(uninstaller) + " -c")}) {
        if (!written.ok()) Warn(written.error());
    }
    m_prompt.Show(LoadSetupString(kStrSuccess), PromptStyle::kOkWarning);
    if (launch) {
        if (m_launch) {
            m_launch(application);
        } else if (Result<pid_t> started = StartProgram({application}); !started.ok()) {
            Warn(started.error());
        }
    }
    return InstallOutcome::kDone;
}
