// Album files on disk: a non-blocking whole-file read and an atomic replace.
#include "AlbumFileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "FileUtils.h"
#include "UniqueFd.h"

namespace {

Error SystemError(ErrorCode code, const std::string& path, const char* what) {
    return MakeError(code, path + ": " + what + ": " + std::strerror(errno));
}

}  // namespace

Result<std::string> ReadAlbumFileBytes(const std::string& path) {
    // O_NONBLOCK so that a pipe in the file's place cannot hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const ErrorCode code = errno == ENOENT ? ErrorCode::kNotFound : ErrorCode::kIoError;
        return SystemError(code, path, "cannot open");
    }
    UniqueFd file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return SystemError(ErrorCode::kIoError, path, "cannot read");
    if (!S_ISREG(st.st_mode)) {
        return MakeError(ErrorCode::kInvalidArgument, path + ": not a regular file");
    }
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return SystemError(ErrorCode::kIoError, path, "cannot read");
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    // A file that shrank while read is parsed as far as it goes; the parser reports the shortfall.
    bytes.resize(got);
    return bytes;
}

Status WriteAlbumFileBytes(const std::string& path, const std::string& bytes) {
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return MakeError(ErrorCode::kInvalidArgument, path + ": is a folder");
        }
        if (IsReadOnlyFile(path)) {
            return MakeError(ErrorCode::kPermissionDenied, path + ": the file is read-only");
        }
        mode = st.st_mode & 07777;
    }
    return WriteFileAtomically(path, bytes, mode);
}
