// File and folder utilities. Folder walks work through descriptors and never follow links.
#include "FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "AsciiText.h"
#include "PosixIo.h"
#include "ProductClient.h"
#include "UniqueFd.h"
#include "Utf16.h"

namespace {

// Copy and delete walks stop at this depth, so no tree can make them run without end.
constexpr int kMaxDepth = 256;

// Keeps a lone "/", so "a/b//" becomes "a/b" and "///" becomes "/".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The names in an open folder, without "." and "..".
std::vector<std::string> ListNames(int folderFd) {
    std::vector<std::string> names;
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
    // handed over and folderFd stays open for the caller.
    const int listFd = ::dup(folderFd);
    if (listFd < 0) return names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listFd), ::closedir);
    // When fdopendir fails it has not taken the duplicate, so it is closed here.
    if (!dir) {
        ::close(listFd);
        return names;
    }
    // Names come in readdir order, which is not sorted.
    while (const dirent* entry = ::readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    return names;
}

bool CopyRegularFile(int sourceFolder, int targetFolder, const std::string& name) {
    // O_NOFOLLOW makes the open fail on a link, so a link is never copied through to its target.
    UniqueFd in(::openat(sourceFolder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in) return false;
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) return false;
    // Replace whatever stands at the target name, but never write through a link.
    struct stat existing {};
    // A link at the target name is removed first, because the O_NOFOLLOW open below would fail on
    // it; a regular file there is truncated instead.
    if (::fstatat(targetFolder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(existing.st_mode)) {
        ::unlinkat(targetFolder, name.c_str(), 0);
    }
    // The source's permission bits are used only when the file is created here, and the umask
    // applies to them.
    UniqueFd out(::openat(targetFolder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          st.st_mode & 0777));
    if (!out) return false;
    off_t left = st.st_size;
    // copy_file_range with null offsets moves both file offsets, so when it stops at 0 or an
    // error, the read and write loop below goes on from the same place.
    while (left > 0) {
        const ssize_t copied = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, static_cast<size_t>(left), 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied <= 0) break;
        left -= copied;
    }
    char buffer[65536];
    // A read that returns 0 before `left` reaches zero means the source shrank, and this counts as
    // a failure.
    while (left > 0) {
        const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
        if (got <= 0) return false;
        if (::write(out.get(), buffer, static_cast<size_t>(got)) != got) return false;
        left -= got;
    }
    return true;
}

// targetDev and targetIno identify the top target folder and stay the same at every level. Only
// folders and regular files are copied, and entries that fail are skipped.
void CopyTree(int sourceFd, int targetFd, dev_t targetDev, ino_t targetIno, int depth) {
    // Depth starts at 0, so levels 0 to 256 are copied and anything deeper is left out.
    if (depth > kMaxDepth) return;
    for (const std::string& name : ListNames(sourceFd)) {
        struct stat st {};
        if (::fstatat(sourceFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // Copying a folder into itself must not descend into the copy.
            if (st.st_dev == targetDev && st.st_ino == targetIno) continue;
            UniqueFd sub(::openat(sourceFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!sub) continue;
            ::mkdirat(targetFd, name.c_str(), 0755);
            // The result of mkdirat is ignored, so an existing folder is merged into; the
            // O_NOFOLLOW open refuses a link standing at that name.
            UniqueFd subTarget(::openat(targetFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!subTarget) continue;
            CopyTree(sub.get(), subTarget.get(), targetDev, targetIno, depth + 1);
        } else if (S_ISREG(st.st_mode)) {
            (void)CopyRegularFile(sourceFd, targetFd, name);
        }
    }
}

// Children go first, because AT_REMOVEDIR removes only empty folders. Below kMaxDepth the contents
// stay, and that removal then fails, which leaves the folder in place.
void DeleteTreeAt(int parentFd, const std::string& name, int depth) {
    struct stat st {};
    if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    // A link is removed as an entry and is never followed.
    if (!S_ISDIR(st.st_mode)) {
        ::unlinkat(parentFd, name.c_str(), 0);
        return;
    }
    if (depth <= kMaxDepth) {
        UniqueFd folder(::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder) {
            for (const std::string& child : ListNames(folder.get())) DeleteTreeAt(folder.get(), child, depth + 1);
        }
    }
    ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
}

}  // namespace

// Returns -1 when the path cannot be opened or is not a regular file. O_NONBLOCK keeps a pipe from
// blocking the open.
int64_t GetFileSize64(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return -1;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

// When the file exceeds the limit, kRefuse gives an error; any other choice returns the first
// `limit` bytes, so 100 bytes with a limit of 64 gives 64.
Result<std::string> ReadRegularFile(const std::string& path, size_t limit, LongerFile longer) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return SystemError(path, "cannot open");
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return SystemError(path, "cannot read");
    if (!S_ISREG(st.st_mode)) {
        return MakeError(ErrorCode::kInvalidArgument, path + ": not a regular file");
    }
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size > limit && longer == LongerFile::kRefuse) {
        return MakeError(ErrorCode::kOutOfRange, path + ": larger than " + std::to_string(limit) +
                                                     " bytes");
    }
    // The buffer is sized from fstat, so bytes added later are not read. A file that shrank stops
    // at the 0 below, and resize trims the buffer to what was read.
    std::string bytes(static_cast<size_t>(std::min<uint64_t>(size, limit)), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return SystemError(path, "cannot read");
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

// stat follows links. A folder without search permission counts as missing.
bool FolderExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Tries mkdir first; only ENOENT, a missing parent, leads to building the parents.
bool CreateFolderTree(const std::string& path) {
    const std::string folder = WithoutTrailingSlash(path);
    if (folder.empty()) return false;
    if (::mkdir(folder.c_str(), 0755) == 0) return true;
    if (errno != ENOENT) return false;
    const size_t slash = folder.rfind('/');
    // A path without '/' or directly under "/" has no parent to create here.
    if (slash == std::string::npos || slash == 0) return false;
    // The recursive call returns false when the parent already exists (EEXIST), so FolderExists
    // decides in that case. For "/a/b/c" with only "/a" present, "/a/b" is made first, then
    // "/a/b/c".
    if (!CreateFolderTree(folder.substr(0, slash)) && !FolderExists(folder.substr(0, slash))) return false;
    return ::mkdir(folder.c_str(), 0755) == 0;
}

// Returns false only when the source cannot be opened; the target side is best effort and still
// returns true.
bool CopyFolder(const std::string& source, const std::string& target) {
    if (!FolderExists(target)) (void)CreateFolderTree(target);
    UniqueFd sourceFd(::open(WithoutTrailingSlash(source).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!sourceFd) return false;
    UniqueFd targetFd(::open(WithoutTrailingSlash(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!targetFd) return true;
    struct stat targetStat {};
    if (::fstat(targetFd.get(), &targetStat) != 0) return true;
    // The target's device and inode let the walk recognise the target when it lies inside the
    // source.
    CopyTree(sourceFd.get(), targetFd.get(), targetStat.st_dev, targetStat.st_ino, 0);
    return true;
}

// "" and "/" are refused. The name is deleted through its parent, so a link given as the path is
// removed itself.
void DeleteFolderTree(const std::string& path) {
    const std::string target = WithoutTrailingSlash(path);
    if (target.empty() || target == "/") return;
    const size_t slash = target.rfind('/');
    // "a/b" gives parent "a" and name "b", "/x" gives "/" and "x", and "x" gives "." and "x".
    const std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    UniqueFd parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parentFd) DeleteTreeAt(parentFd.get(), name, 0);
}

// Keeps every mode bit and adds owner write. Links are refused because chmod would follow them.
bool ClearFileAttributes(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
    return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

// Returns 0 for missing (ENOTDIR covers a file where a folder was expected), -1 for other errors,
// 2 for a folder and 1 for anything else. lstat makes a link count as 1.
int GetPathKind(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
    return S_ISDIR(st.st_mode) ? 2 : 1;
}

void AddTrailingBackslash(std::string& path) {
    if (path.empty() || path.back() != '/') path += '/';
}

// The result of ReadTextFile is discarded; the text it left, which starts empty, is returned as it
// is.
std::u16string ReadTemplateText(const std::string& path, bool dropFirst) {
    std::u16string text;
    (void)CProductClient::ReadTextFile(text, path, dropFirst);
    return text;
}

Status WriteTextFile(const std::u16string& text, const std::string& path) {
    return WriteFileAtomically(path, Utf16ToLeBytes(text));
}

// An empty search returns the text unchanged, since find would otherwise match at every position.
std::u16string ReplaceAll(const std::u16string& text, const std::u16string& search, const std::u16string& replacement) {
    if (search.empty()) return text;
    std::u16string out;
    out.reserve(text.size());
    size_t start = 0;
    // Matching goes on after each match, so matches never overlap: "aaa" with "aa" replaced by "b"
    // gives "ba".
    for (size_t found; (found = text.find(search, start)) != std::u16string::npos; start = found + search.size()) {
        out.append(text, start, found - start);
        out += replacement;
    }
    out.append(text, start, std::u16string::npos);
    return out;
}

namespace {

// A count of zero or less gives an empty string. The high nibble comes first, so byte 0x3C gives
// "3C" in upper case.
std::string EncodeHex(const void* bytes, int64_t count, const char* digits) {
    std::string out;
    if (count <= 0) return out;
    const auto* data = static_cast<const unsigned char*>(bytes);
    out.reserve(static_cast<size_t>(count) * 2);
    for (int64_t i = 0; i < count; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

}  // namespace

std::string HexEncode(const void* bytes, int64_t count) {
    return EncodeHex(bytes, count, "0123456789ABCDEF");
}

std::string LowerHexEncode(const void* bytes, int64_t count) {
    return EncodeHex(bytes, count, "0123456789abcdef");
}

// Missing paths and folders give false. stat follows links, so a link reports on its target.
bool IsReadOnlyFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    // The mode bits count too, so a read-only file stays read-only for a process that could
    // override them.
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

namespace {

// mkstemp's template: the six X become letters and digits.
constexpr const char* kTemporarySuffix = ".XXXXXX";

// The folder of `path` (with its '/', "" for none) and the file's name.
std::pair<std::string, std::string> FolderAndName(const std::string& path) {
    // "a/b.txt" gives {"a/", "b.txt"}, and "b.txt" gives {"", "b.txt"}.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

}  // namespace

Status WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode) {
    const auto [folder, name] = FolderAndName(path);
    // The temporary sits in the same folder as the target, so the rename stays within one file
    // system and replaces the target in one step.
    std::string temporary = folder + "." + name + kTemporarySuffix;
    UniqueFd fd(::mkstemp(temporary.data()));
    if (!fd) return MakeError(ErrorCode::kIoError, path + ": cannot create: " + std::strerror(errno));
    // errno is saved before unlink, which may change it.
    auto fail = [&](const char* what) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        return MakeError(ErrorCode::kIoError, path + ": " + what + ": " + reason);
    };
    // fchmod sets the final mode in place of the 0600 that mkstemp creates the file with.
    if (::fchmod(fd.get(), mode) != 0) return fail("cannot set permissions");
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return fail("write failed");
        done += static_cast<size_t>(put);
    }
    // fsync comes before the rename, so readers see either the old content or all of the new,
    // never a part.
    if (::fsync(fd.get()) != 0) return fail("write failed");
    // release() hands the descriptor over, so UniqueFd will not close it a second time, and a
    // failed close is still reported.
    if (::close(fd.release()) != 0) return fail("write failed");
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot replace");
    return OkStatus();
}

// Removes temporaries from WriteFileAtomically that were never renamed, for example from a process
// that stopped between mkstemp and rename.
void RemoveAtomicWriteLeftovers(const std::string& path) {
    const auto [folder, name] = FolderAndName(path);
    const std::string prefix = "." + name + ".";
    const size_t randomLength = std::strlen(kTemporarySuffix) - 1;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                            ::closedir);
    if (!dir) return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string candidate = entry->d_name;
        // Only the exact shape counts, "." + name + "." + six letters or digits; for "cfg" that is
        // ".cfg.a1B2c3".
        if (candidate.size() != prefix.size() + randomLength ||
            candidate.compare(0, prefix.size(), prefix) != 0)
            continue;
        const bool random = std::all_of(candidate.begin() + static_cast<long>(prefix.size()),
                                        candidate.end(), IsAsciiAlphanumeric);
        if (random) leftovers.push_back(candidate);
    }
    // Names are collected first, so nothing is unlinked while readdir is still walking the folder.
    for (const std::string& leftover : leftovers) {
        const std::string leftoverPath = folder + leftover;
        struct stat st {};
        // lstat limits removal to regular files; a link or folder with a matching name stays.
        if (::lstat(leftoverPath.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(leftoverPath.c_str());
    }
}
