// posix_spawnp with two pipes read through poll, so neither pipe can fill up and stall the child.
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "UniqueFd.h"

// Declared here so that posix_spawnp below hands the child this process's own environment.
extern char** environ;

namespace {

// The error output is kept only as its last 4096 bytes; while reading, it may grow to twice that
// before the front is cut, so the cut happens now and then rather than after every read.
constexpr size_t kErrorTailLimit = 4096;
// How often a running program's stop request is looked at.
constexpr int kStopPollMilliseconds = 50;

// Ties the file actions' init and destroy to scope, so every early return below frees them.
struct SpawnActions {
    posix_spawn_file_actions_t actions;
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};

// O_CLOEXEC keeps both ends out of the child; the dup2 onto 1 and 2 makes copies without that
// flag, and only those copies reach the child. On failure the two UniqueFd objects are left
// untouched.
bool MakePipe(UniqueFd& readEnd, UniqueFd& writeEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
    return true;
}

// Splits what arrived into lines and hands each complete one on.
void TakeLines(std::string& pending, const std::function<void(const std::string&)>& onLine) {
    // Example: with "a\nb\nc" it calls onLine("a") and onLine("b") and leaves "c" waiting for
    // more; lines are dropped when there is no callback, and a '\r' before the '\n' stays in the
    // line.
    size_t start = 0;
    for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
        if (onLine) onLine(pending.substr(start, end - start));
    }
    pending.erase(0, start);
}

}  // namespace

// A null flag becomes an empty function, so poll below waits with no timeout.
Result<ChildOutcome> RunChildProcess(const std::vector<std::string>& arguments,
                                     const std::function<void(const std::string&)>& onOutputLine,
                                     const std::atomic<bool>* stop) {
    if (!stop) return RunChildProcess(arguments, onOutputLine, std::function<bool()>());
    return RunChildProcess(arguments, onOutputLine, [stop] { return stop->load(); });
}

Result<ChildOutcome> RunChildProcess(const std::vector<std::string>& arguments,
                                     const std::function<void(const std::string&)>& onOutputLine,
                                     const std::function<bool()>& stopRequested,
                                     const std::function<void()>& onStarted) {
    // Checked first because arguments[0] is used in every error message and as the program name.
    if (arguments.empty()) return MakeError(ErrorCode::kInvalidArgument, "no program to run");
    const auto stopped = [&stopRequested] { return stopRequested && stopRequested(); };
    if (stopped()) return MakeError(ErrorCode::kCancelled, arguments[0] + ": stopped");
    UniqueFd outRead, outWrite, errRead, errWrite;
    if (!MakePipe(outRead, outWrite) || !MakePipe(errRead, errWrite)) {
        return MakeError(ErrorCode::kUnavailable, arguments[0] + ": cannot make pipes");
    }
    SpawnActions spawn;
    // Standard input comes from /dev/null, so a program that reads input sees end-of-file at once.
    posix_spawn_file_actions_addopen(&spawn.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&spawn.actions, outWrite.get(), 1);
    posix_spawn_file_actions_adddup2(&spawn.actions, errWrite.get(), 2);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        posix_spawnp(&child, argv[0], &spawn.actions, nullptr, argv.data(), environ);
    // The parent's write ends must be closed; otherwise read would never return 0 and the loop
    // would never end. They are closed before the spawn result is checked, so they are also closed
    // on failure.
    outWrite.reset();
    errWrite.reset();
    if (spawned != 0) {
        return MakeError(ErrorCode::kUnavailable,
                         arguments[0] + ": cannot start (" + std::strerror(spawned) + ")");
    }
    // Nothing is read until onStarted returns, so a child that writes a lot may block on a full
    // pipe until then.
    if (onStarted) onStarted();

    std::string pendingOut;
    std::string errorText;
    char buffer[8192];
    pollfd fds[2] = {{outRead.get(), POLLIN, 0}, {errRead.get(), POLLIN, 0}};
    // Counts the pipes that have not yet reached end-of-file.
    int open = 2;
    bool killed = false;
    while (open > 0) {
        if (stopped()) {
            ::kill(child, SIGKILL);
            killed = true;
            break;
        }
        const int ready = ::poll(fds, 2, stopRequested ? kStopPollMilliseconds : -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // A timeout only goes back to look at the stop request again.
        if (ready == 0) continue;
        for (pollfd& fd : fds) {
            // POLLHUP and POLLERR are read too, so that end-of-file and errors show up as a read
            // of 0 or less.
            if (fd.fd < 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t count = ::read(fd.fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) continue;
            // poll skips negative descriptors, so a pipe marked -1 is not watched again.
            if (count <= 0) {
                fd.fd = -1;
                --open;
                continue;
            }
            if (fd.fd == outRead.get()) {
                pendingOut.append(buffer, static_cast<size_t>(count));
                TakeLines(pendingOut, onOutputLine);
            } else {
                errorText.append(buffer, static_cast<size_t>(count));
                if (errorText.size() > 2 * kErrorTailLimit)
                    errorText.erase(0, errorText.size() - kErrorTailLimit);
            }
        }
    }
    // A last line with no trailing newline is still delivered, unless the program was killed.
    if (!killed && !pendingOut.empty() && onOutputLine) onOutputLine(pendingOut);

    int status = 0;
    // The child is reaped even after a kill, so no zombie is left behind.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (killed) return MakeError(ErrorCode::kCancelled, arguments[0] + ": stopped");
    ChildOutcome outcome;
    // Example: a child ended by SIGKILL (9) gives 128 + 9 = 137.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status)
                                         : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (errorText.size() > kErrorTailLimit) errorText.erase(0, errorText.size() - kErrorTailLimit);
    outcome.errorTail = errorText;
    return outcome;
}
