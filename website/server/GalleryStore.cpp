// Gallery folders: unpacked in a hidden work folder by the safe unpacker, renamed into place,
// linked by alias; removed by renaming away first.
#include "GalleryStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "FolderTree.h"
#include "PayloadUnpacker.h"
#include "PosixIo.h"

namespace {

constexpr int kMaxGalleryNumber = 1000000;
constexpr mode_t kFolderMode = 0755;
constexpr size_t kMaxNameLength = 255;
constexpr const char* kInstallPrefix = ".install.";
constexpr const char* kRemovePrefix = ".remove.";

Status WriteSmallFile(int folder, const char* name, const std::string& content) {
    UniqueFd fd(
        ::openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd) return SystemError(name, "cannot create");
    return WriteAll(fd.get(), content.data(), content.size(), name);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Renames `from` to `to` in the same folder unless `to` exists.
int RenameNoReplace(int folder, const char* from, const char* to) {
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: the site lock keeps other requests of ours away meanwhile.
    struct stat st {};
    if (::fstatat(folder, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(folder, from, folder, to);
}

// The target of the symbolic link `name` in `folder`; empty when it is none.
std::string LinkTarget(int folder, const std::string& name) {
    char target[kMaxNameLength + 1];
    const ssize_t got = ::readlinkat(folder, name.c_str(), target, sizeof target);
    if (got <= 0 || static_cast<size_t>(got) == sizeof target) return {};
    return std::string(target, static_cast<size_t>(got));
}

// A fresh name for a work folder: the prefix and six random letters.
std::string WorkName(const char* prefix) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[6];
    arc4random_buf(random, sizeof random);
    std::string name = prefix;
    for (const unsigned char byte : random) name.push_back(kLetters[byte % (sizeof kLetters - 1)]);
    return name;
}

// The kind of every path a package names so far: a path named both as a file and as a folder, or
// a folder where the server writes a file of its own, makes a package that can never install.
class CEntryKinds {
public:
    Status Check(const PayloadEntryHeader& entry) {
        std::string path = entry.relativePath;
        if (entry.isFolder) path.pop_back();
        if (entry.isFolder && (path == kTitleFileName || path == kPublishFileName)) {
            return MakeError(ErrorCode::kInvalidArgument, "the package holds a folder \"" + path +
                                                              "\", a name the server keeps");
        }
        const auto [known, added] = m_isFolder.emplace(path, entry.isFolder);
        if (!added && known->second != entry.isFolder) {
            return MakeError(ErrorCode::kInvalidArgument,
                             "the package names \"" + path + "\" as a file and as a folder");
        }
        return OkStatus();
    }

private:
    std::unordered_map<std::string, bool> m_isFolder;
};

}  // namespace

bool IsGalleryFolderName(std::string_view name) {
    if (name.size() < 4 || name.size() > 10 || name.substr(0, 3) != "GAL" || name[3] == '0')
        return false;
    for (const char c : name.substr(3)) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool CGalleryStore::IsAcceptableAlias(std::string_view alias) const {
    if (alias.empty() || alias.size() > kMaxNameLength || alias.front() == '.') return false;
    if (alias.find('/') != std::string_view::npos || alias.find('\0') != std::string_view::npos)
        return false;
    // "GAL" followed by digits only is a gallery folder's name, now or after a later upload.
    if (alias.size() > 3 && alias.substr(0, 3) == "GAL" &&
        alias.find_first_not_of("0123456789", 3) == std::string_view::npos) {
        return false;
    }
    return alias != m_indexName && alias != "templates";
}

Result<UniqueFd> CGalleryStore::OpenHtdocs() const {
    UniqueFd htdocs(::open(m_htdocs.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!htdocs) return SystemError(m_htdocs, "cannot open");
    return htdocs;
}

Result<CWorkFolder> CGalleryStore::LockedWorkFolder(int htdocs, const std::string& name) const {
    UniqueFd folder(
        ::openat(htdocs, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) return SystemError(m_htdocs + name, "cannot open");
    if (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0)
        return SystemError(m_htdocs + name, "in use");
    return CWorkFolder{name, std::move(folder)};
}

Result<CWorkFolder> CGalleryStore::CreateWorkFolder() {
    ASSIGN_OR_RETURN(UniqueFd htdocs, OpenHtdocs());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = WorkName(kInstallPrefix);
        if (::mkdirat(htdocs.get(), name.c_str(), kFolderMode) != 0) {
            if (errno == EEXIST) continue;
            return SystemError(m_htdocs + name, "cannot create");
        }
        Result<CWorkFolder> work = LockedWorkFolder(htdocs.get(), name);
        // The mode is set exactly, whatever the file-creation mask took away.
        if (!work.ok() || ::fchmod(work.value().folder.get(), kFolderMode) != 0) {
            const Error error =
                work.ok() ? SystemError(m_htdocs + name, "cannot set permissions") : work.error();
            ::unlinkat(htdocs.get(), name.c_str(), AT_REMOVEDIR);
            return error;
        }
        return work;
    }
    return MakeError(ErrorCode::kAlreadyExists, m_htdocs + ": no free name for a work folder");
}

Status CGalleryStore::Unpack(const CWorkFolder& work, IByteSource& package,
                             const std::string& title, const PublishMark& mark) {
    UnpackOptions options;
    options.folderMode = kFolderMode;
    options.exactFolderMode = true;
    options.fileMode = 0666;  // the file-creation mask decides, as for any new file
    CEntryKinds kinds;
    options.beforeEntry = [&kinds](const PayloadEntryHeader& entry, const std::string&) {
        return kinds.Check(entry);
    };
    RETURN_IF_ERROR(UnpackPayloadArchive(package, m_htdocs + work.name + "/", options));
    // The alias file is the installation's own record of the link it made; one that came in the
    // package would name a link the installation never made.
    if (!RemoveTreeAt(work.folder.get(), kAliasFileName))
        return SystemError(m_htdocs + work.name + "/" + kAliasFileName, "cannot remove");
    if (!title.empty()) RETURN_IF_ERROR(WriteSmallFile(work.folder.get(), kTitleFileName, title));
    // The mark goes in before the folder is renamed into place, so every gallery on the site
    // whose upload was marked tells which publish it is.
    if (!mark.empty()) {
        RETURN_IF_ERROR(WriteSmallFile(work.folder.get(), kPublishFileName, PublishMarkText(mark)));
    } else if (::unlinkat(work.folder.get(), kPublishFileName, 0) != 0 && errno != ENOENT) {
        // A mark file is only ever the server's own: one that a package brought must go.
        return SystemError(m_htdocs + work.name + "/" + kPublishFileName, "cannot delete");
    }
    return OkStatus();
}

std::optional<std::string> CGalleryStore::FindPublished(const PublishMark& mark) const {
    if (mark.empty()) return std::nullopt;
    Result<UniqueFd> htdocs = OpenHtdocs();
    if (!htdocs.ok()) return std::nullopt;
    UniqueFd listing(::openat(htdocs.value().get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::unique_ptr<DIR, int (*)(DIR*)> dir(listing ? ::fdopendir(listing.get()) : nullptr,
                                            ::closedir);
    if (!dir) return std::nullopt;
    listing.release();
    const std::string wanted = PublishMarkText(mark);
    while (const dirent* entry = ::readdir(dir.get())) {
        // Alias links lead to gallery folders that the listing holds anyway.
        if (!IsGalleryFolderName(entry->d_name) || entry->d_type == DT_LNK) continue;
        UniqueFd gallery(::openat(htdocs.value().get(), entry->d_name,
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!gallery) continue;
        UniqueFd file(::openat(gallery.get(), kPublishFileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        char text[256];
        const ssize_t got = file ? ::read(file.get(), text, sizeof text) : -1;
        if (got > 0 && std::string_view(text, static_cast<size_t>(got)) == wanted)
            return std::string(entry->d_name);
    }
    return std::nullopt;
}

Result<std::string> CGalleryStore::Publish(CWorkFolder& work, const std::string& alias) {
    ASSIGN_OR_RETURN(UniqueFd htdocs, OpenHtdocs());
    for (int number = 1; number <= kMaxGalleryNumber; ++number) {
        const std::string name = "GAL" + std::to_string(number);
        if (RenameNoReplace(htdocs.get(), work.name.c_str(), name.c_str()) != 0) {
            if (errno == EEXIST || errno == ENOTEMPTY) continue;
            return SystemError(m_htdocs + name, "cannot rename the unpacked gallery into place");
        }
        // The gallery is no work folder any more, and no lock is held on it.
        work.name = name;
        work.folder.reset();
        LinkIfUnlinked(name, alias);
        return name;
    }
    return MakeError(ErrorCode::kOutOfRange, m_htdocs + ": no free gallery number");
}

void CGalleryStore::LinkIfUnlinked(const std::string& folder, const std::string& alias) {
    if (!IsGalleryFolderName(folder)) return;
    Result<UniqueFd> htdocs = OpenHtdocs();
    if (!htdocs.ok()) return;
    UniqueFd gallery(::openat(htdocs.value().get(), folder.c_str(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!gallery) return;
    // The gallery has its alias when its file names one: the link is made when a request was
    // killed before it made it, whatever alias this request brings. A file that names none was
    // cut short by a kill as it was written, and is written anew.
    const std::optional<std::string> named = ReadAliasName(htdocs.value().get(), folder);
    if (named) {
        if (IsAcceptableAlias(*named))
            MakeNamedLink(htdocs.value().get(), gallery.get(), folder, *named);
        return;
    }
    if (alias.size() <= 1 || !IsAcceptableAlias(alias)) return;
    CreateLink(htdocs.value().get(), gallery.get(), folder, alias);
}

void CGalleryStore::CreateLink(int htdocs, int gallery, const std::string& folder,
                               const std::string& alias) {
    // The alias file comes first and the link only after it, so every link that an installation
    // makes is named by its gallery's file, whatever moment the request is killed at, and goes
    // when the gallery is removed. A file whose link was never made names nothing to remove:
    // only a link to this very folder is ever removed.
    if (!WriteSmallFile(gallery, kAliasFileName, m_htdocs + alias).ok()) {
        ::unlinkat(gallery, kAliasFileName, 0);
        return;
    }
    MakeNamedLink(htdocs, gallery, folder, alias);
}

void CGalleryStore::MakeNamedLink(int htdocs, int gallery, const std::string& folder,
                                  const std::string& alias) {
    // The relative target works for any HTDOCS. A link of this very target is taken as made: an
    // earlier request of this installation made it.
    if (::symlinkat(folder.c_str(), htdocs, alias.c_str()) == 0) return;
    if (errno == EEXIST && LinkTarget(htdocs, alias) == folder) return;
    // The name is another entry's: the gallery goes without an alias, and no file names that
    // entry, which a removal would otherwise take for the gallery's link.
    ::unlinkat(gallery, kAliasFileName, 0);
}

void CGalleryStore::DeleteLink(int htdocs, const std::string& folder) {
    // Only the link that the installation made goes: the entry its alias file names, directly in
    // HTDOCS, and only while that is a symbolic link leading to this very folder. Links that the
    // site owner made to the gallery stay. Alias files of earlier versions name their links the
    // same way, with the HTDOCS of their day in front.
    struct stat gallery {};
    if (::fstatat(htdocs, folder.c_str(), &gallery, AT_SYMLINK_NOFOLLOW) != 0) return;
    const std::optional<std::string> alias = ReadAliasName(htdocs, folder);
    if (!alias) return;
    struct stat own {};
    struct stat target {};
    if (::fstatat(htdocs, alias->c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(own.st_mode) || ::fstatat(htdocs, alias->c_str(), &target, 0) != 0 ||
        target.st_dev != gallery.st_dev || target.st_ino != gallery.st_ino) {
        return;
    }
    ::unlinkat(htdocs, alias->c_str(), 0);
}

std::optional<std::string> CGalleryStore::ReadAliasName(int htdocs,
                                                        const std::string& folder) const {
    UniqueFd gallery(
        ::openat(htdocs, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!gallery) return std::nullopt;
    UniqueFd file(::openat(gallery.get(), kAliasFileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file) return std::nullopt;
    std::string path(kMaxNameLength + m_htdocs.size() + 2, '\0');
    const ssize_t got = ::read(file.get(), path.data(), path.size());
    if (got <= 0 || static_cast<size_t>(got) == path.size()) return std::nullopt;
    path.resize(static_cast<size_t>(got));
    const size_t slash = path.rfind('/');
    std::string name = path.compare(0, m_htdocs.size(), m_htdocs) == 0
                           ? path.substr(m_htdocs.size())
                           : path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return name;
}

Result<CWorkFolder> CGalleryStore::Detach(const std::string& dir) {
    if (!IsGalleryFolderName(dir)) {
        return MakeError(ErrorCode::kInvalidArgument, "\"" + dir + "\" is no gallery folder name");
    }
    ASSIGN_OR_RETURN(UniqueFd htdocs, OpenHtdocs());
    struct stat st {};
    if (::fstatat(htdocs.get(), dir.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(st.st_mode)) {
        return MakeError(ErrorCode::kNotFound, m_htdocs + dir + ": no such gallery folder");
    }
    ASSIGN_OR_RETURN(CWorkFolder work, LockedWorkFolder(htdocs.get(), dir));
    DeleteLink(htdocs.get(), dir);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = WorkName(kRemovePrefix);
        if (RenameNoReplace(htdocs.get(), dir.c_str(), name.c_str()) == 0) {
            work.name = name;
            return work;
        }
        if (errno != EEXIST && errno != ENOTEMPTY)
            return SystemError(m_htdocs + dir, "cannot rename for removal");
    }
    return MakeError(ErrorCode::kAlreadyExists, m_htdocs + ": no free name for a work folder");
}

std::vector<CWorkFolder> CGalleryStore::ClaimLeftovers() {
    std::vector<CWorkFolder> leftovers;
    Result<UniqueFd> htdocs = OpenHtdocs();
    if (!htdocs.ok()) return leftovers;
    UniqueFd listing(::openat(htdocs.value().get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::unique_ptr<DIR, int (*)(DIR*)> dir(listing ? ::fdopendir(listing.get()) : nullptr,
                                            ::closedir);
    if (!dir) return leftovers;
    listing.release();
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (StartsWith(entry->d_name, kInstallPrefix) || StartsWith(entry->d_name, kRemovePrefix)) {
            names.emplace_back(entry->d_name);
        }
    }
    for (const std::string& name : names) {
        // A work folder whose request still runs is locked by it and stays.
        Result<CWorkFolder> work = LockedWorkFolder(htdocs.value().get(), name);
        if (work.ok()) leftovers.push_back(std::move(work).value());
    }
    return leftovers;
}

Status CGalleryStore::Delete(CWorkFolder&& work) {
    CWorkFolder doomed = std::move(work);
    ASSIGN_OR_RETURN(UniqueFd htdocs, OpenHtdocs());
    if (!RemoveTreeAt(htdocs.get(), doomed.name)) {
        return MakeError(ErrorCode::kIoError,
                         m_htdocs + doomed.name + ": could not be deleted whole");
    }
    return OkStatus();
}

Result<std::string> CGalleryStore::InstallGallery(const std::string& packagePath,
                                                  const std::string& alias,
                                                  const std::string& title) {
    ASSIGN_OR_RETURN(auto package, CFileByteSource::Open(packagePath));
    ASSIGN_OR_RETURN(CWorkFolder work, CreateWorkFolder());
    const Status unpacked = Unpack(work, *package, title);
    Result<std::string> published =
        unpacked.ok() ? Publish(work, alias) : Result<std::string>(unpacked.error());
    if (!published.ok()) (void)Delete(std::move(work));
    return published;
}

Status CGalleryStore::RemoveGallery(const std::string& dir) {
    ASSIGN_OR_RETURN(CWorkFolder work, Detach(dir));
    return Delete(std::move(work));
}
