// posix_spawn with an optional working folder for the child.
#include "ProgramStarter.h"

#include <spawn.h>

#include <cstring>
#include <memory>

// Declared here so this process's environment can be handed to posix_spawn.
extern char** environ;

namespace {

// Destroys the file actions before freeing them, so every return after a successful init releases
// both.
struct FileActionsDeleter {
    void operator()(posix_spawn_file_actions_t* actions) const {
        posix_spawn_file_actions_destroy(actions);
        delete actions;
    }
};

}  // namespace

Result<pid_t> StartProgram(const std::vector<std::string>& arguments,
                           const std::string& workingFolder) {
    if (arguments.empty() || arguments[0].empty()) {
        return MakeError(ErrorCode::kInvalidArgument, "no program to start");
    }
    std::unique_ptr<posix_spawn_file_actions_t, FileActionsDeleter> actions(
        new posix_spawn_file_actions_t);
    if (posix_spawn_file_actions_init(actions.get()) != 0) {
        // Init failed, so the deleter must not run destroy on actions that were never initialised.
        actions.release();
        return MakeError(ErrorCode::kInternal, "cannot prepare the start of " + arguments[0]);
    }
    // The child changes into the folder before the program is executed; the _np call is a
    // non-portable extension.
    if (!workingFolder.empty() &&
        posix_spawn_file_actions_addchdir_np(actions.get(), workingFolder.c_str()) != 0) {
        return MakeError(ErrorCode::kInternal,
                         "cannot prepare the working folder " + workingFolder);
    }
    std::vector<char*> argv;
    // posix_spawn takes char* pointers; they point into `arguments`, which outlives the call.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number rather than setting errno, and does not search PATH.
    const int error =
        posix_spawn(&pid, arguments[0].c_str(), actions.get(), nullptr, argv.data(), environ);
    if (error != 0) {
        return MakeError(ErrorCode::kUnavailable,
                         arguments[0] + ": cannot start: " + std::strerror(error));
    }
    return pid;
}
