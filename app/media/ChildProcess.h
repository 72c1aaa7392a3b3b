// Runs a program with an argument vector (never through a shell) and reads its output lines.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "Result.h"

/// What a finished program left behind.
struct ChildOutcome {
    /// The exit code, or 128 + the signal number when a signal ended it.
    int exitCode = 0;
    /// The last lines it wrote to its error output (at most a few kilobytes).
    std::string errorTail;
};

/// Starts `arguments[0]` (looked up in PATH) with the arguments as they are, standard input from
/// /dev/null, and calls `onOutputLine` for every line of its standard output while it runs.
/// Returns once it has ended. kUnavailable when it cannot be started. When `stop` (may be null)
/// is set, before the start or while the program runs (looked at least every 50 ms), the program
/// is killed at once and reaped, and the result is kCancelled.
Result<ChildOutcome> RunChildProcess(const std::vector<std::string>& arguments,
                                     const std::function<void(const std::string&)>& onOutputLine,
                                     const std::atomic<bool>* stop = nullptr);
/// The same, stopped when `stopRequested` answers true (asked before the start and at least every
/// 50 ms while the program runs, and at once after `onStarted`). `onStarted` (may be empty) is
/// called once the program has started, before its output is read: work done there runs beside
/// the program.
Result<ChildOutcome> RunChildProcess(const std::vector<std::string>& arguments,
                                     const std::function<void(const std::string&)>& onOutputLine,
                                     const std::function<bool()>& stopRequested,
                                     const std::function<void()>& onStarted = nullptr);
