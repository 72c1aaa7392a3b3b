// Starts a program from an argument vector, never through a command interpreter.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "Result.h"

/// Starts `arguments[0]` (a path, not looked up in PATH) with the given arguments and this
/// process's environment, in `workingFolder` (empty: this process's working folder). Nothing
/// waits for it. Fails when the program cannot be started.
Result<pid_t> StartProgram(const std::vector<std::string>& arguments,
                           const std::string& workingFolder = {});
