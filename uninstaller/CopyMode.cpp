// A private folder from mkdtemp, so no other user can plant or swap the copy that runs.
#include "CopyMode.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ProgramStarter.h"
#include "SpecialFolders.h"
#include "UniqueFd.h"

namespace {

// Copies `source` to `target` in 64 KiB chunks and reports the first failure. `mode` applies only
// when open creates the target, O_TRUNC empties an existing one, and O_NOFOLLOW makes open fail
// when the target is a symbolic link.
Status CopyFile(const std::string& source, const std::string& target, mode_t mode) {
    UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in)
        return MakeError(ErrorCode::kNotFound, source + ": cannot open: " + std::strerror(errno));
    UniqueFd out(
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!out)
        return MakeError(ErrorCode::kIoError, target + ": cannot create: " + std::strerror(errno));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
        // A read cut short by a signal is retried; only other negative results end the copy.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            return MakeError(ErrorCode::kIoError,
                             source + ": read failed: " + std::strerror(errno));
        if (got == 0) break;
        // A write may take fewer bytes than asked: a read of 65536 bytes answered by a write of
        // 40000 loops once more for the remaining 25536.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out.get(), buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0)
                return MakeError(ErrorCode::kIoError,
                                 target + ": write failed: " + std::strerror(errno));
            done += put;
        }
    }
    // The output descriptor is released and closed here, so that a failing close, which can report
    // delayed write errors, becomes an error instead of passing unseen.
    if (::close(out.release()) != 0)
        return MakeError(ErrorCode::kIoError, target + ": close failed");
    return OkStatus();
}

void Warn(const Error& error) {
    std::fprintf(stderr, "uninst: %s\n", error.message.c_str());
}

}  // namespace

Result<std::string> RunCopyMode(const std::string& programFolder) {
    ASSIGN_OR_RETURN(const std::string folder, CreatePrivateTempFolder("uninst-"));
    const std::string copy = folder + "/uninst";
    // A failed copy of either file is only warned about; the function still goes on to start the
    // copy below.
    if (Status copied = CopyFile(programFolder + "uninst", copy, 0700); !copied.ok())
        Warn(copied.error());
    // Without the text table the copy still runs and shows the keys.
    if (Status copied = CopyFile(programFolder + "app.dat", folder + "/app.dat", 0600);
        !copied.ok()) {
        Warn(copied.error());
    }
    // An empty program folder makes "." the working folder of the started copy.
    ASSIGN_OR_RETURN(const pid_t started,
                     StartProgram({copy}, programFolder.empty() ? "." : programFolder));
    (void)started;
    return folder;
}
