// Folder creation by climbing to the first existing parent, and the walk that proves a path.
#include "DestinationFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include "SetupStrings.h"
#include "SpecialFolders.h"

namespace {

std::string CurrentFolder() {
    // A path longer than the 4096-byte buffer makes getcwd fail; callers treat the empty result as
    // a refusal.
    std::string buffer(4096, '\0');
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return {};
    buffer.resize(buffer.find('\0'));
    return buffer;
}

// Joins with exactly one '/' between the two.
std::string AppendPath(std::string base, const std::string& name) {
    // Example: base "/opt" and name "/a" give "/opt/a"; an empty base gives "/a".
    if (base.empty() || base.back() != '/') base += '/';
    size_t skip = 0;
    while (skip < name.size() && name[skip] == '/') ++skip;
    return base + name.substr(skip);
}

bool Exists(const std::string& path) {
    // lstat does not follow links, so a dangling link still counts as existing.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

bool CreateDirectoryTree(const std::string& path) {
    if (path.empty() || path[0] != '/') {
        const std::string current = CurrentFolder();
        if (current.empty()) return false;
        return CreateDirectoryTree(AppendPath(current, path));
    }
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    std::string parent = path;
    // Example: "/a/b/" becomes "/a/b" and is cut to "/a/". That parent is created first, then
    // "/a/b/" is tried again. Any first failure climbs, including an existing folder, whose retry
    // then fails too.
    if (parent.back() == '/') parent.pop_back();
    const size_t slash = parent.rfind('/');
    if (slash == std::string::npos) return false;
    parent.resize(slash + 1);
    // At the root, a top-level folder that could not be made ends the climb.
    if (parent == "/") return false;
    if (!CreateDirectoryTree(parent)) return false;
    return ::mkdir(path.c_str(), 0755) == 0;
}

std::string DefaultDestination() {
    const std::string product = LoadSetupString(kStrProductFolder);
    const Result<std::string> programs = GetSpecialFolder(SpecialFolder::kProgramFiles, true);
    if (programs.ok()) return AppendPath(programs.value(), "Tessaray/" + product);
    return AppendPath(LoadSetupString(kStrFallbackFolder), product);
}

std::string DestinationFromBrowser(const std::string& chosen) {
    std::string folder = chosen;
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + LoadSetupString(kStrProductFolder);
}

Result<std::string> CheckDestination(const std::string& text) {
    const Error refused =
        MakeError(ErrorCode::kInvalidArgument, LoadSetupString(kStrCannotCreateFolder));
    if (text.empty()) return refused;
    std::string folder = text;
    if (folder[0] != '/') {
        const std::string current = CurrentFolder();
        if (current.empty()) return refused;
        folder = AppendPath(current, folder);
    }
    // Walk from the root, one component at a time; empty components add nothing.
    std::string prefix;
    // Example: "/opt/x//y" gives the prefixes "/opt", "/opt/x" and "/opt/x/y". The empty piece
    // between the two slashes is skipped.
    size_t start = 1;
    while (start <= folder.size()) {
        const size_t end = std::min(folder.find('/', start), folder.size());
        if (end > start) {
            prefix += "/" + folder.substr(start, end - start);
            if (!Exists(prefix)) {
                // Making "/opt/x/y" recreates the removed "/opt/x" along the way, so only the
                // deepest missing folder is gone in the end.
                if (!CreateDirectoryTree(prefix)) return refused;
                ::rmdir(prefix.c_str());
            }
        }
        start = end + 1;
    }
    return folder;
}
