// The log is appended one whole line per write, so a reader never sees half an entry.
#include "UninstallLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "UniqueFd.h"

void DeleteUninstallLog(const std::string& folder) {
    ::unlink((folder + kUninstallLogName).c_str());
}

Status AppendUninstallLog(const std::string& folder, const std::string& name) {
    const std::string path = folder + kUninstallLogName;
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd) return MakeError(ErrorCode::kIoError, path + ": cannot open: " + std::strerror(errno));
    const std::string line = folder + name + "\n";
    const off_t end = ::lseek(fd.get(), 0, SEEK_END);
    const ssize_t written = ::write(fd.get(), line.data(), line.size());
    if (written != static_cast<ssize_t>(line.size())) {
        // Half a line would name a path that was never installed: cut it off again.
        if (written > 0 && end >= 0 && ::ftruncate(fd.get(), end) != 0) {
            return MakeError(ErrorCode::kIoError,
                             path + ": cannot append a line, nor cut off its start");
        }
        return MakeError(ErrorCode::kIoError, path + ": cannot append a line");
    }
    return OkStatus();
}
