// Tree removal relative to descriptors, one folder open at a time, so neither a link swapped in
// nor a very deep tree can lead it astray or past the open-file limit.
#include "FolderTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "UniqueFd.h"

namespace {

// A folder on the way down: its name in its parent, its identity and the folders still to empty.
struct Level {
    std::string name;
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<std::string> folders;
    int scans = 0;
};

// How often a folder is listed again when entries keep appearing in it while it is being emptied.
constexpr int kMaxScans = 4;

bool SameFolder(const struct stat& st, dev_t device, ino_t inode) {
    return st.st_dev == device && st.st_ino == inode;
}

// Removes every entry of `folder` that is no folder; the folders' names go to `level.folders`.
bool EmptyOfFiles(int folder, Level& level) {
    ++level.scans;
    UniqueFd own(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!own) return false;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(own.get()), ::closedir);
    if (!dir) return false;
    own.release();
    while (const dirent* entry = ::readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        if (entry->d_type == DT_DIR) {
            level.folders.emplace_back(entry->d_name);
            continue;
        }
        if (::unlinkat(folder, entry->d_name, 0) == 0 || errno == ENOENT) continue;
        if (errno != EISDIR && errno != EPERM) return false;
        level.folders.emplace_back(entry->d_name);
    }
    return true;
}

}  // namespace

bool RemoveTreeAt(int parent, const std::string& name) {
    if (::unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT) return true;
    if (errno != EISDIR && errno != EPERM) return false;
    struct stat top {};
    if (::fstat(parent, &top) != 0) return false;

    UniqueFd current(
        ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!current || ::fstat(current.get(), &st) != 0) return false;
    std::vector<Level> levels;
    levels.push_back(Level{name, st.st_dev, st.st_ino, {}, 0});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.scans == 0 && !EmptyOfFiles(current.get(), level)) return false;
        if (!level.folders.empty()) {
            const std::string child = std::move(level.folders.back());
            level.folders.pop_back();
            UniqueFd next(::openat(current.get(), child.c_str(),
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!next) {
                if (errno == ENOENT) continue;
                return false;  // a file that refused to go (ENOTDIR), or a folder that cannot be
                               // opened
            }
            if (::fstat(next.get(), &st) != 0) return false;
            levels.push_back(Level{child, st.st_dev, st.st_ino, {}, 0});
            current = std::move(next);
            continue;
        }
        // Back up through "..", which must be the folder the walk came down from.
        UniqueFd up(::openat(current.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!up || ::fstat(up.get(), &st) != 0) return false;
        const bool expected = levels.size() >= 2 ? SameFolder(st, levels[levels.size() - 2].device,
                                                              levels[levels.size() - 2].inode)
                                                 : SameFolder(st, top.st_dev, top.st_ino);
        if (!expected) return false;
        if (::unlinkat(up.get(), level.name.c_str(), AT_REMOVEDIR) != 0) {
            if (errno == ENOENT) {
                // Gone already; nothing more to do at this level.
            } else if (errno == ENOTEMPTY && level.scans < kMaxScans) {
                // Something arrived meanwhile: empty the folder once more.
                if (!EmptyOfFiles(current.get(), level)) return false;
                continue;
            } else {
                return false;
            }
        }
        levels.pop_back();
        current = std::move(up);
    }
    return true;
}
