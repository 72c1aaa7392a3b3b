// Payload archive writer and the sorted folder walk that packs a gallery or an installation tree.
#include "PayloadArchiveWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "PayloadArchiveReader.h"
#include "PayloadEntryName.h"
#include "PosixIo.h"

namespace {

// Stores the lowest byte first; 0x01020304 is appended as 04 03 02 01.
void PutLittleEndian32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Names longer than any reader accepts are refused when written.
Status CheckNameLength(const std::string& name) {
    // On refusal the message quotes only the first 60 bytes of the name, so the error text stays
    // short.
    if (name.size() <= kPayloadMaxNameLength) return OkStatus();
    return MakeError(ErrorCode::kOutOfRange, "\"" + name.substr(0, 60) + "...\": names of more than " +
                                                 std::to_string(kPayloadMaxNameLength) + " bytes cannot be packed");
}

// Strips every trailing '/', so "a/b//" becomes "a/b".
std::string WithoutTrailingSlash(std::string_view path) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

}  // namespace

Result<CPayloadArchiveWriter> CPayloadArchiveWriter::OpenForAppend(const std::string& package) {
    // O_NOFOLLOW makes the open fail when a symbolic link stands at the package path. The seek to
    // the end puts new entries after any bytes the package already holds.
    UniqueFd fd(::open(package.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!fd) return SystemError(package, "cannot open package");
    if (::lseek(fd.get(), 0, SEEK_END) < 0) return SystemError(package, "cannot seek");
    return CPayloadArchiveWriter(std::move(fd), package);
}

// An entry header is the name length, the name and the size, each number in 4 little-endian bytes.
// For example, folder "a" is written as 02 00 00 00 'a' '\' FF FF FF FF, which is 10 bytes. The
// header is built as one string and handed to a single WriteAll call.
Status CPayloadArchiveWriter::WriteHeader(const std::string& name, uint32_t size) {
    std::string header;
    header.reserve(name.size() + 8);
    PutLittleEndian32(header, static_cast<uint32_t>(name.size()));
    header += name;
    PutLittleEndian32(header, size);
    RETURN_IF_ERROR(WriteAll(m_fd.get(), header.data(), header.size(), m_package));
    m_bytesWritten += header.size();
    return OkStatus();
}

// Cuts the package back to where the failed entry began and moves the write position there, so the
// next entry starts at that point. It returns the given error whatever the truncation does.
Status CPayloadArchiveWriter::Undo(off_t entryStart, Error error) {
    if (::ftruncate(m_fd.get(), entryStart) == 0) ::lseek(m_fd.get(), entryStart, SEEK_SET);
    return error;
}

Status CPayloadArchiveWriter::AppendFolder(std::string_view relativePath) {
    // The trailing '/' is removed before conversion and one backslash is added afterwards. The
    // length check counts that backslash, since it is part of the stored name.
    ASSIGN_OR_RETURN(std::string name, RelativePathToArchiveName(WithoutTrailingSlash(relativePath)));
    RETURN_IF_ERROR(CheckNameLength(name + "\\"));
    const off_t start = ::lseek(m_fd.get(), 0, SEEK_CUR);
    Status written = WriteHeader(name + "\\", kPayloadFolderMark);
    if (!written.ok()) return Undo(start, written.error());
    return OkStatus();
}

Status CPayloadArchiveWriter::CopyData(int source, uint64_t size, const std::string& sourcePath) {
    uint64_t left = size;
    // The kernel copies between the two files when it can; a plain read/write loop otherwise.
    while (left > 0) {
        // With null offsets the call uses and advances both descriptors' positions. The read loop
        // below therefore resumes exactly where the kernel stopped. Each call asks for at most 1
        // GiB (1u << 30).
        const ssize_t copied = ::copy_file_range(source, nullptr, m_fd.get(), nullptr,
                                                 static_cast<size_t>(std::min<uint64_t>(left, 1u << 30)), 0);
        if (copied < 0 && errno == EINTR) continue;
        // Any failure other than EINTR hands the remaining `left` bytes to the read/write loop.
        if (copied < 0) break;
        // No bytes copied before `size` is reached means the source ended early, and the header
        // already promised `size` bytes.
        if (copied == 0) return MakeError(ErrorCode::kDataLoss, sourcePath + ": file became shorter while packed");
        left -= static_cast<uint64_t>(copied);
    }
    // The buffer is empty when the kernel copied everything, and at most 1 MiB otherwise.
    std::vector<char> buffer(std::min<uint64_t>(left, 1u << 20));
    while (left > 0) {
        const ssize_t got = ::read(source, buffer.data(), std::min<uint64_t>(left, buffer.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return SystemError(sourcePath, "read failed");
        if (got == 0) return MakeError(ErrorCode::kDataLoss, sourcePath + ": file became shorter while packed");
        RETURN_IF_ERROR(WriteAll(m_fd.get(), buffer.data(), static_cast<size_t>(got), m_package));
        left -= static_cast<uint64_t>(got);
    }
    // The count rises only once all `size` bytes are written. On failure, AppendFile's restore of
    // m_bytesWritten also takes back the header bytes.
    m_bytesWritten += size;
    return OkStatus();
}

Status CPayloadArchiveWriter::AppendFile(std::string_view relativePath, const std::string& sourcePath) {
    ASSIGN_OR_RETURN(std::string name, RelativePathToArchiveName(relativePath));
    RETURN_IF_ERROR(CheckNameLength(name));
    // O_NOFOLLOW refuses a symbolic link at the source path. The fstat below runs on the opened
    // descriptor, so the size it checks belongs to the file that is actually read.
    UniqueFd source(::open(sourcePath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!source) return SystemError(sourcePath, "cannot open for packing");
    struct stat st {};
    if (::fstat(source.get(), &st) != 0) return SystemError(sourcePath, "cannot read its size");
    if (!S_ISREG(st.st_mode)) return MakeError(ErrorCode::kInvalidArgument, sourcePath + ": not a regular file");
    // A size of 0xFFFFFFFF or more cannot be stored: that value is the folder mark, and larger
    // values do not fit the 4-byte field.
    if (static_cast<uint64_t>(st.st_size) >= kPayloadFolderMark) {
        return MakeError(ErrorCode::kOutOfRange, sourcePath + ": files of 4 GiB or more cannot be packed");
    }
    const off_t start = ::lseek(m_fd.get(), 0, SEEK_CUR);
    const uint64_t before = m_bytesWritten;
    Status written = WriteHeader(name, static_cast<uint32_t>(st.st_size));
    // Exactly st_size bytes are copied, so bytes added to the file after the fstat are left out.
    if (written.ok()) written = CopyData(source.get(), static_cast<uint64_t>(st.st_size), sourcePath);
    if (!written.ok()) {
        m_bytesWritten = before;
        return Undo(start, written.error());
    }
    return OkStatus();
}

Status CPayloadArchiveWriter::Close() {
    // release() hands the descriptor over so UniqueFd does not close it a second time, and a
    // failed close is reported.
    if (::close(m_fd.release()) != 0) return SystemError(m_package, "close failed");
    return OkStatus();
}

namespace {

Status PackTree(CPayloadArchiveWriter& writer, const std::string& root, const std::string& folder) {
    const std::string path = root + folder;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
    if (!dir) return SystemError(path, "cannot list folder");
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error, so errno is cleared before each call
    // to tell the two apart.
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
        errno = 0;
    }
    if (errno != 0) return SystemError(path, "cannot list folder");
    // std::string compares characters as unsigned bytes, so the order depends only on the names
    // and not on the order readdir lists them.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        struct stat st {};
        // Each name is examined through the listed folder's descriptor, and AT_SYMLINK_NOFOLLOW
        // makes a link appear as a link. A link is therefore refused below rather than packed as
        // its target.
        if (::fstatat(::dirfd(dir.get()), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            return SystemError(path + name, "cannot read");
        }
        if (S_ISDIR(st.st_mode)) {
            // A folder's entry precedes its contents. For a tree holding a/x and b, the entries
            // are "a\", "a\x" and "b".
            RETURN_IF_ERROR(writer.AppendFolder(folder + name));
            RETURN_IF_ERROR(PackTree(writer, root, folder + name + "/"));
        } else if (S_ISREG(st.st_mode)) {
            RETURN_IF_ERROR(writer.AppendFile(folder + name, path + name));
        } else {
            // A link or a special file has no place in a package; leaving it out without a word
            // would make an incomplete one.
            return MakeError(ErrorCode::kInvalidArgument,
                             path + name + ": not a regular file or folder, cannot be packed");
        }
    }
    return OkStatus();
}

// An empty path stays empty, so a `folder` of "" still means the root itself; "x" becomes "x/".
std::string AsFolder(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

Status PackFolder(const std::string& root, const std::string& folder, const std::string& package) {
    ASSIGN_OR_RETURN(CPayloadArchiveWriter writer, CPayloadArchiveWriter::OpenForAppend(package));
    // The first error stops the walk; entries appended before it stay in the package.
    RETURN_IF_ERROR(PackTree(writer, AsFolder(root), AsFolder(folder)));
    return writer.Close();
}

Status AppendPackageEntry(const std::string& root, const std::string& name, const std::string& package) {
    ASSIGN_OR_RETURN(CPayloadArchiveWriter writer, CPayloadArchiveWriter::OpenForAppend(package));
    const std::string full = AsFolder(root) + name;
    struct stat st {};
    // The trailing '/' is removed before lstat, because a path ending in '/' would resolve a link
    // to a folder. A non-folder goes to AppendFile, which refuses anything but a regular file.
    if (::lstat(WithoutTrailingSlash(full).c_str(), &st) != 0) return SystemError(full, "cannot read");
    RETURN_IF_ERROR(S_ISDIR(st.st_mode) ? writer.AppendFolder(name) : writer.AppendFile(name, full));
    return writer.Close();
}
