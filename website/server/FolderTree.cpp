// Tree removal relative to descriptors, so a link swapped in never leads outside the tree.
#include "FolderTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

bool RemoveTreeAt(int parent, const std::string& name) {
    if (::unlinkat(parent, name.c_str(), 0) == 0) return true;
    if (errno == ENOENT) return true;
    if (errno != EISDIR && errno != EPERM) return false;
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    bool removed = true;
    for (const std::string& child : names) removed = RemoveTreeAt(::dirfd(dir), child) && removed;
    ::closedir(dir);
    return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 && removed;
}
