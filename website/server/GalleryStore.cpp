// Gallery folders: created by an atomic mkdir, filled by the safe unpacker, linked by alias.
#include "GalleryStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "ByteSource.h"
#include "FolderTree.h"
#include "PayloadUnpacker.h"
#include "PosixIo.h"
#include "UniqueFd.h"

namespace {

constexpr int kMaxGalleryNumber = 1000000;
constexpr mode_t kFolderMode = 0755;
constexpr size_t kMaxNameLength = 255;

Status WriteSmallFile(int folder, const char* name, const std::string& content) {
    UniqueFd fd(::openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd) return SystemError(name, "cannot create");
    return WriteAll(fd.get(), content.data(), content.size(), name);
}

}  // namespace

bool IsGalleryFolderName(std::string_view name) {
    if (name.size() < 4 || name.size() > 10 || name.substr(0, 3) != "GAL" || name[3] == '0') return false;
    for (const char c : name.substr(3)) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool CGalleryStore::IsAcceptableAlias(std::string_view alias) const {
    if (alias.empty() || alias.size() > kMaxNameLength || alias.front() == '.') return false;
    if (alias.find('/') != std::string_view::npos || alias.find('\0') != std::string_view::npos) return false;
    // "GAL" followed by digits only is a gallery folder's name, now or after a later upload.
    if (alias.size() > 3 && alias.substr(0, 3) == "GAL" &&
        alias.find_first_not_of("0123456789", 3) == std::string_view::npos) {
        return false;
    }
    return alias != m_indexName && alias != "templates" && alias != "gallery" && alias != "gallery.dat";
}

Result<std::string> CGalleryStore::CreateGalleryFolder(int htdocs) {
    for (int number = 1; number <= kMaxGalleryNumber; ++number) {
        const std::string name = "GAL" + std::to_string(number);
        if (::mkdirat(htdocs, name.c_str(), kFolderMode) != 0) {
            if (errno == EEXIST) continue;
            return SystemError(m_htdocs + name, "cannot create gallery folder");
        }
        // The mode is set exactly, whatever the file-creation mask took away.
        UniqueFd folder(::openat(htdocs, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder || ::fchmod(folder.get(), kFolderMode) != 0) {
            const Error error = SystemError(m_htdocs + name, "cannot set permissions");
            ::unlinkat(htdocs, name.c_str(), AT_REMOVEDIR);
            return error;
        }
        return name;
    }
    return MakeError(ErrorCode::kOutOfRange, m_htdocs + ": no free gallery number");
}

Result<std::string> CGalleryStore::InstallGallery(const std::string& packagePath, const std::string& alias,
                                                  const std::string& title) {
    UniqueFd htdocs(::open(m_htdocs.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!htdocs) return SystemError(m_htdocs, "cannot open");
    ASSIGN_OR_RETURN(auto package, CFileByteSource::Open(packagePath));
    ASSIGN_OR_RETURN(const std::string folder, CreateGalleryFolder(htdocs.get()));
    const std::string folderPath = m_htdocs + folder + "/";

    std::vector<std::string> folders;
    UnpackOptions options;
    options.folderMode = kFolderMode;
    options.fileMode = 0666;  // the file-creation mask decides, as for any new file
    options.beforeEntry = [&](const PayloadEntryHeader& entry, const std::string&) {
        if (entry.isFolder) folders.push_back(entry.relativePath);
        return OkStatus();
    };
    Status unpacked = UnpackPayloadArchive(*package, folderPath, options);
    if (unpacked.ok() && !title.empty()) {
        UniqueFd target(::openat(htdocs.get(), folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        unpacked = target ? WriteSmallFile(target.get(), kTitleFileName, title)
                          : Status(SystemError(folderPath, "cannot open"));
    }
    if (!unpacked.ok()) {
        RemoveTreeAt(htdocs.get(), folder);
        return unpacked.error();
    }
    // Folders inside the gallery get 0755 exactly as well; the unpacker made them and no link is there.
    for (const std::string& relative : folders) {
        UniqueFd inner(::open((folderPath + relative).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (inner) ::fchmod(inner.get(), kFolderMode);
    }
    if (alias.size() > 1 && IsAcceptableAlias(alias)) CreateLink(htdocs.get(), folder, alias);
    return folder;
}

void CGalleryStore::CreateLink(int htdocs, const std::string& folder, const std::string& alias) {
    // The link comes first and the alias file only after it, so the file never names an entry
    // that this installation did not make. The relative target works for any HTDOCS.
    if (::symlinkat(folder.c_str(), htdocs, alias.c_str()) != 0) return;
    UniqueFd target(::openat(htdocs, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (target) (void)WriteSmallFile(target.get(), kAliasFileName, m_htdocs + alias);
}

void CGalleryStore::DeleteLink(int htdocs, const std::string& folder) {
    // Every link in HTDOCS that leads to this very folder goes; the alias file is not trusted,
    // since a package could have carried one of its own.
    struct stat gallery {};
    if (::fstatat(htdocs, folder.c_str(), &gallery, AT_SYMLINK_NOFOLLOW) != 0) return;
    UniqueFd listing(::dup(htdocs));
    DIR* dir = listing ? ::fdopendir(listing.release()) : nullptr;
    if (dir == nullptr) return;
    std::vector<std::string> links;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
        struct stat own {};
        struct stat target {};
        if (::fstatat(htdocs, entry->d_name, &own, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(own.st_mode)) continue;
        if (::fstatat(htdocs, entry->d_name, &target, 0) != 0) continue;
        if (target.st_dev == gallery.st_dev && target.st_ino == gallery.st_ino) links.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& link : links) ::unlinkat(htdocs, link.c_str(), 0);
}

Status CGalleryStore::RemoveGallery(const std::string& dir) {
    if (!IsGalleryFolderName(dir)) {
        return MakeError(ErrorCode::kInvalidArgument, "\"" + dir + "\" is no gallery folder name");
    }
    UniqueFd htdocs(::open(m_htdocs.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!htdocs) return SystemError(m_htdocs, "cannot open");
    struct stat st {};
    if (::fstatat(htdocs.get(), dir.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) {
        return MakeError(ErrorCode::kNotFound, m_htdocs + dir + ": no such gallery folder");
    }
    DeleteLink(htdocs.get(), dir);
    if (!RemoveTreeAt(htdocs.get(), dir)) {
        return MakeError(ErrorCode::kIoError, m_htdocs + dir + ": could not be removed whole");
    }
    return OkStatus();
}
