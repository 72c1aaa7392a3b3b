// Small POSIX helpers: an error from errno that names the path, and a write of a whole buffer.
#pragma once

#include <cstddef>
#include <string>

#include "Result.h"

/// The current errno as an Error naming `path` and what failed ("cannot open", ...).
Error SystemError(const std::string& path, const char* what);

/// Writes all `size` bytes to `fd`, going on after short writes and interruptions.
Status WriteAll(int fd, const char* data, size_t size, const std::string& path);

/// `byteCount` random bytes from the kernel, as lowercase hexadecimal digits; kUnavailable when
/// the kernel gives none.
Result<std::string> RandomHex(size_t byteCount);
