// The exclusive lock that lets one request at a time change the upload store and the galleries.
#pragma once

#include <string>

#include "Result.h"
#include "UniqueFd.h"

/// Holds an exclusive flock(2) on a file until destroyed (or the process ends, however it ends).
class CSiteLock {
public:
    /// Waits for the lock on `path` (the configuration file, which every request of the site
    /// reads). Fails when the file cannot be opened.
    static Result<CSiteLock> Acquire(const std::string& path);

private:
    explicit CSiteLock(UniqueFd fd) : m_fd(std::move(fd)) {}
    UniqueFd m_fd;
};
