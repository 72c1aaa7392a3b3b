// The SHA-256 digest of a file's contents.
#pragma once

#include <string>

#include "Result.h"

/// SHA-256 of every byte of the regular file at `path`, as 64 lowercase hexadecimal digits. Fails
/// with a message naming the file when it cannot be opened or read.
Result<std::string> Sha256OfFile(const std::string& path);
