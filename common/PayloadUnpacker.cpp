// Safe unpacking: every entry is created through descriptors relative to the target folder.
#include "PayloadUnpacker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "PosixIo.h"
#include "UniqueFd.h"

namespace {

// Opens the existing folder `name` inside `parent`, never through a link; no value when it is
// missing.
Result<std::optional<UniqueFd>> OpenExistingFolder(int parent, const std::string& name,
                                                   const std::string& fullPath) {
    UniqueFd fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd) return std::optional<UniqueFd>(std::move(fd));
    if (errno == ENOENT) return std::optional<UniqueFd>();
    return SystemError(fullPath, "not a folder");
}

// Opens (creating when missing) the folder `name` inside `parent`, never through a link.
Result<UniqueFd> OpenOrCreateFolder(int parent, const std::string& name,
                                    const UnpackOptions& options, const std::string& fullPath) {
    bool created = true;
    if (::mkdirat(parent, name.c_str(), options.folderMode) != 0) {
        if (errno != EEXIST) return SystemError(fullPath, "cannot create folder");
        created = false;
    }
    UniqueFd fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) return SystemError(fullPath, "not a folder");
    if (created && options.exactFolderMode && ::fchmod(fd.get(), options.folderMode) != 0) {
        return SystemError(fullPath, "cannot set permissions");
    }
    return fd;
}

}  // namespace

Status UnpackPayloadArchive(IByteSource& source, const std::string& targetFolder,
                            const UnpackOptions& options) {
    std::string base = targetFolder;
    if (base.empty() || base.back() != '/') base += '/';
    UniqueFd root(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root) return SystemError(base, "cannot open target folder");

    // The folder the previous entry went to (relative path, "" for the target itself).
    std::string cachedPath;
    UniqueFd cached(::dup(root.get()));
    if (!cached) return SystemError(base, "cannot open target folder");

    CPayloadArchiveReader reader(source);
    for (;;) {
        ASSIGN_OR_RETURN(std::optional<PayloadEntryHeader> entry, reader.Next());
        if (!entry) return OkStatus();
        const std::string fullPath = base + entry->relativePath;
        if (options.beforeEntry) RETURN_IF_ERROR(options.beforeEntry(*entry, fullPath));

        // Walk the folders of the path down, from the cached folder when the path lies below it.
        std::string path = entry->relativePath;
        if (entry->isFolder) path.pop_back();
        size_t start = 0;
        UniqueFd parent;
        if (cachedPath.empty() || (path.size() > cachedPath.size() &&
                                   path.compare(0, cachedPath.size(), cachedPath) == 0 &&
                                   path[cachedPath.size()] == '/')) {
            parent.reset(::dup(cached.get()));
            start = cachedPath.empty() ? 0 : cachedPath.size() + 1;
        } else {
            parent.reset(::dup(root.get()));
        }
        if (!parent) return SystemError(fullPath, "cannot open its folder");
        bool folderMissing = false;
        for (size_t slash; !folderMissing && (slash = path.find('/', start)) != std::string::npos;
             start = slash + 1) {
            ASSIGN_OR_RETURN(std::optional<UniqueFd> next,
                             OpenExistingFolder(parent.get(), path.substr(start, slash - start),
                                                base + path.substr(0, slash)));
            if (next) {
                parent = std::move(*next);
            } else {
                folderMissing = true;
            }
        }
        // Passed over: a file's data is skipped by the next read of a header.
        if (folderMissing) continue;
        const std::string leaf = path.substr(start);
        if (entry->isFolder) {
            ASSIGN_OR_RETURN(cached, OpenOrCreateFolder(parent.get(), leaf, options, fullPath));
            cachedPath = path;
            continue;
        }
        UniqueFd file(::openat(parent.get(), leaf.c_str(),
                               O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                               options.fileMode));
        if (!file) return SystemError(fullPath, "cannot create file");
        RETURN_IF_ERROR(reader.ReadData([&](const char* data, size_t size) {
            return WriteAll(file.get(), data, size, fullPath);
        }));
        if (::close(file.release()) != 0) return SystemError(fullPath, "close failed");
        const size_t lastSlash = path.rfind('/');
        cachedPath = lastSlash == std::string::npos ? std::string() : path.substr(0, lastSlash);
        cached = std::move(parent);
    }
}
