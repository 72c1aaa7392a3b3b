// POSIX helpers shared by the archive and file code.
#include "PosixIo.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

Error SystemError(const std::string& path, const char* what) {
    const ErrorCode code = errno == EACCES || errno == EPERM ? ErrorCode::kPermissionDenied
                           : errno == ENOENT                 ? ErrorCode::kNotFound
                                                             : ErrorCode::kIoError;
    return MakeError(code, path + ": " + what + ": " + std::strerror(errno));
}

Status WriteAll(int fd, const char* data, size_t size, const std::string& path) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return SystemError(path, "write failed");
        data += put;
        size -= static_cast<size_t>(put);
    }
    return OkStatus();
}
