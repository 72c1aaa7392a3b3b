// Special folders from the XDG base-directory variables, HOME and TMPDIR.
#include "SpecialFolders.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

// An environment value that is set and absolute, or empty.
std::string AbsoluteEnv(const char* name) {
    // A relative value counts as unset, as does an empty one.
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The XDG value when absolute, else HOME plus `fallback`: HOME=/home/u/ with "/.config" gives
// /home/u/.config.
Result<std::string> UnderHome(const char* xdgName, const char* fallback) {
    std::string folder = AbsoluteEnv(xdgName);
    if (folder.empty()) {
        const std::string home = AbsoluteEnv("HOME");
        if (home.empty()) {
            return MakeError(ErrorCode::kNotFound,
                             std::string("neither ") + xdgName + " nor HOME is an absolute path");
        }
        folder = WithoutTrailingSlashes(home) + fallback;
    }
    // Trims slashes from an XDG value as well.
    return WithoutTrailingSlashes(folder);
}

Status CreateTree(const std::string& path) {
    // Starts after the leading '/' and makes each prefix in turn: for /home/u/.config it tries
    // /home, /home/u, then the whole path, whose npos slash ends the loop.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        // An existing entry is accepted here; new folders get mode 0700.
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return MakeError(ErrorCode::kIoError,
                             prefix + ": cannot create folder: " + std::strerror(errno));
        }
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    // EEXIST also covers a file of that name, so the final path is checked to be a folder.
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return MakeError(ErrorCode::kIoError, path + ": not a folder");
    }
    return OkStatus();
}

}  // namespace

Result<std::string> GetSpecialFolder(SpecialFolder folder, bool create) {
    std::string path;
    switch (folder) {
        case SpecialFolder::kProgramFiles: {
            ASSIGN_OR_RETURN(path, UnderHome("XDG_DATA_HOME", "/.local/share"));
            break;
        }
        case SpecialFolder::kPrograms: {
            ASSIGN_OR_RETURN(path, UnderHome("XDG_DATA_HOME", "/.local/share"));
            path += "/applications";
            break;
        }
        case SpecialFolder::kConfig: {
            ASSIGN_OR_RETURN(path, UnderHome("XDG_CONFIG_HOME", "/.config"));
            break;
        }
        case SpecialFolder::kTemporary: {
            path = AbsoluteEnv("TMPDIR");
            // No TMPDIR, or a relative one, falls back to /tmp.
            path = path.empty() ? "/tmp" : WithoutTrailingSlashes(path);
            break;
        }
    }
    // Made only on request, and only once the path holds any appended part.
    if (create) RETURN_IF_ERROR(CreateTree(path));
    return path;
}

Result<std::string> CreatePrivateTempFolder(const std::string& prefix) {
    // Without create, so TMPDIR itself is not made.
    ASSIGN_OR_RETURN(const std::string temp, GetSpecialFolder(SpecialFolder::kTemporary, false));
    std::string pattern = temp + "/" + prefix + "XXXXXX";
    // mkdtemp replaces the six X's in place and creates the folder with mode 0700, failing rather
    // than reusing an existing name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        return MakeError(ErrorCode::kIoError,
                         pattern + ": cannot create private folder: " + std::strerror(errno));
    }
    return pattern;
}
