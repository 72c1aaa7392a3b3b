// flock on the configuration file: released by the kernel even when the web server kills the request.
#include "SiteLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

Result<CSiteLock> CSiteLock::Acquire(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return MakeError(ErrorCode::kNotFound, path + ": cannot open for locking: " + std::strerror(errno));
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return MakeError(ErrorCode::kIoError, path + ": cannot lock: " + std::strerror(errno));
        }
    }
    return CSiteLock(std::move(fd));
}
