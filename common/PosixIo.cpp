// POSIX helpers shared by the archive and file code.
#include "PosixIo.h"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "FileUtils.h"

// Maps errno to a code: EACCES and EPERM give kPermissionDenied, ENOENT gives kNotFound, and any
// other value gives kIoError. Call it straight after the failing call, while errno still holds
// that call's value.
Error SystemError(const std::string& path, const char* what) {
    const ErrorCode code = errno == EACCES || errno == EPERM ? ErrorCode::kPermissionDenied
                           : errno == ENOENT                 ? ErrorCode::kNotFound
                                                             : ErrorCode::kIoError;
    return MakeError(code, path + ": " + what + ": " + std::strerror(errno));
}

// A short write advances `data` by the count written and loops for the rest. EINTR retries with
// nothing written. A zero size returns success without calling write.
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

// getrandom may return fewer bytes than asked, so the loop fills the buffer piece by piece. The
// hex text has two digits per byte, so 16 bytes give 32 characters.
Result<std::string> RandomHex(size_t byteCount) {
    std::vector<unsigned char> random(byteCount);
    for (size_t done = 0; done < byteCount;) {
        const ssize_t got = ::getrandom(random.data() + done, byteCount - done, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            return MakeError(ErrorCode::kUnavailable,
                             std::string("no random bytes: ") + std::strerror(errno));
        }
        done += static_cast<size_t>(got);
    }
    return LowerHexEncode(random.data(), static_cast<int64_t>(byteCount));
}
