// Remove mode: every step runs once the user said Yes, whatever failed before it.
#include "RemoveMode.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "RegistryKeyName.h"
#include "RegistryStore.h"
#include "RemoveInside.h"
#include "SpecialFolders.h"
#include "UniqueFd.h"

namespace {

constexpr const char* kLogName = "uninst.dat";
constexpr const char* kShortcutSuffix = ".desktop";

void Warn(const std::string& message) {
    std::fprintf(stderr, "uninst: %s\n", message.c_str());
}

// Deletes <programs folder>/<ProgGroupName>/<ProgName>.desktop. Returns false when a name is not
// plain, the programs folder is unknown or cannot be opened, or the removal fails.
bool DeleteShortcut(const CProductClient& texts) {
    const std::string group = texts.GetText("ProgGroupName");
    const std::string name = texts.GetText("ProgName") + kShortcutSuffix;
    // The names come from a file anyone in the program folder could edit: one component each.
    if (!IsPlainComponent(group) || !IsPlainComponent(name)) {
        Warn("the shortcut's group or name is not a plain file name; no shortcut deleted");
        return false;
    }
    const Result<std::string> programs = GetSpecialFolder(SpecialFolder::kPrograms, true);
    if (!programs.ok()) return false;
    UniqueFd folder(::open(programs.value().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder && RemoveInside(folder.get(), group + "/" + name).ok();
}

// Returns the working folder's path, or empty when getcwd fails, for instance when the path needs
// more than 4096 bytes; the caller then removes nothing.
std::string WorkingFolder() {
    std::string buffer(4096, '\0');
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return {};
    // getcwd writes a NUL-terminated path into the zero-filled buffer, so the first NUL marks its
    // end.
    buffer.resize(buffer.find('\0'));
    return buffer;
}

// Reads `fd` to end of file, retrying reads cut short by signals; a read error ends with kIoError
// naming the log.
Result<std::string> ReadAll(int fd) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            return MakeError(ErrorCode::kIoError,
                             std::string(kLogName) + ": " + std::strerror(errno));
        if (got == 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

// Removes the logged paths, the log and, when it is then empty, the working folder itself.
void RemoveInstallation(RemoveModeResult& result) {
    // Every removal below goes through this descriptor, so it still names the installation folder
    // after the chdir("..").
    UniqueFd folder(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return;
    // Without a log that can be opened, or when the log is a symbolic link, nothing is removed,
    // not even the folder.
    UniqueFd log(::openat(folder.get(), kLogName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!log) return;
    const std::string folderPath = WorkingFolder();
    if (folderPath.empty()) return;
    const Result<std::string> bytes = ReadAll(log.get());
    log.reset();
    // When reading fails, no logged path is touched, yet the steps below still try to remove the
    // log and the folder.
    if (bytes.ok()) {
        result.logProcessed = true;
        result.log = RemoveLoggedPaths(folder.get(), folderPath, bytes.value());
        for (const std::string& line : result.log.refused)
            Warn("not inside the installation folder, kept: " + line);
    }
    // Leave the folder so that it can go, then delete the log and the folder if it is empty.
    if (::chdir("..") != 0) Warn("cannot leave the installation folder");
    ::unlinkat(folder.get(), kLogName, 0);
    // The folder's own name is whatever follows the last '/': "/opt/app" gives "app", while "/"
    // gives an empty name and the folder is kept.
    const std::string name = folderPath.substr(folderPath.rfind('/') + 1);
    // The parent is reached through the folder's own "..", not by its path, and AT_REMOVEDIR
    // succeeds only once the folder is empty.
    UniqueFd parent(::openat(folder.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    result.folderRemoved =
        !name.empty() && parent && ::unlinkat(parent.get(), name.c_str(), AT_REMOVEDIR) == 0;
}

bool DeleteUninstallKey(const CProductClient& texts) {
    const std::string name = texts.GetText("UninstName");
    const Result<std::vector<std::string>> components = SplitRegistryKeyName(name);
    // A name that splits into no component or into several components is not used.
    if (!components.ok() || components.value().size() != 1) {
        Warn("the uninstall key's name is not one key name; no key deleted");
        return false;
    }
    Result<CRegistryStore> store = CRegistryStore::OpenUserStore();
    // The key deleted is kUninstallKeyParent, a backslash and the name, under
    // RegistryRoot::kLocalMachine. Returns false when the store cannot be opened or the deletion
    // fails.
    return store.ok() && store.value()
                             .DeleteKey(RegistryRoot::kLocalMachine,
                                        std::string(kUninstallKeyParent) + "\\" + name)
                             .ok();
}

}  // namespace

RemoveModeResult RunRemoveMode(IPrompt& prompt, const CProductClient& texts) {
    RemoveModeResult result;
    // Any answer other than Yes returns a result with every field false and nothing touched.
    if (prompt.Show(texts.GetText("UninstallConfirm"), PromptStyle::kYesNoQuestion) !=
        PromptAnswer::kYes) {
        return result;
    }
    result.confirmed = true;
    result.shortcutDeleted = DeleteShortcut(texts);
    RemoveInstallation(result);
    result.keyDeleted = DeleteUninstallKey(texts);
    // The Finish message appears whatever the three steps reported, and its answer is not used.
    prompt.Show(texts.GetText("Finish"), PromptStyle::kOk);
    return result;
}
