// Descriptor-relative removal: each folder is opened with O_NOFOLLOW from the one above it.
#include "RemoveInside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "UniqueFd.h"

// Bytes from 0x80 up pass, so names in UTF-8 are accepted. Besides the three special names, only
// C0 controls, DEL and '/' are rejected.
bool IsPlainComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/') return false;
    }
    return true;
}

Status RemoveInside(int folderFd, std::string_view relativePath) {
    // Every refusal carries kInvalidArgument, the code that RemoveLoggedPaths sorts into its
    // refused list.
    const auto refused = [&](const char* why) {
        return MakeError(ErrorCode::kInvalidArgument,
                         "\"" + std::string(relativePath) + "\": " + why);
    };
    // A trailing '/' marks a folder: "a/b/" leaves rest "a/b", whose leaf is removed with
    // AT_REMOVEDIR.
    const bool isFolder = !relativePath.empty() && relativePath.back() == '/';
    std::string_view rest =
        isFolder ? relativePath.substr(0, relativePath.size() - 1) : relativePath;
    if (rest.empty() || rest.front() == '/') return refused("not a relative path");
    // Duplicating the caller's descriptor lets `parent` be replaced and closed on the way down
    // while `folderFd` stays open.
    UniqueFd parent(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    if (!parent) return refused("folder not open");
    // Each component before the last is opened in turn: "a/b/c" opens a, then b, and leaves c as
    // the leaf, while "a//c" yields an empty component and is refused.
    for (size_t slash; (slash = rest.find('/')) != std::string_view::npos;
         rest.remove_prefix(slash + 1)) {
        const std::string component(rest.substr(0, slash));
        if (!IsPlainComponent(component)) return refused("not a plain path");
        UniqueFd next(::openat(parent.get(), component.c_str(),
                               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // A component that is a symbolic link or not a folder fails here with its errno, reported
        // as kNotFound rather than as a refusal.
        if (!next)
            return MakeError(ErrorCode::kNotFound,
                             "\"" + std::string(relativePath) + "\": " + std::strerror(errno));
        parent = std::move(next);
    }
    const std::string leaf(rest);
    if (!IsPlainComponent(leaf)) return refused("not a plain path");
    if (::unlinkat(parent.get(), leaf.c_str(), isFolder ? AT_REMOVEDIR : 0) != 0) {
        return MakeError(ErrorCode::kIoError,
                         "\"" + std::string(relativePath) + "\": " + std::strerror(errno));
    }
    return OkStatus();
}
