// The SHA-256 digest of a file's contents or of a text.
#pragma once

#include <string>
#include <string_view>

#include "Result.h"

/// SHA-256 of every byte of the regular file at `path`, as 64 lowercase hexadecimal digits. Fails
/// with a message naming the file when it cannot be opened or read.
Result<std::string> Sha256OfFile(const std::string& path);

/// SHA-256 of every byte of the open regular file `fd`, read from its start whatever its current
/// position (which stays as it was); `path` names it in messages.
Result<std::string> Sha256OfOpenFile(int fd, const std::string& path);

/// SHA-256 of `bytes`, as 64 lowercase hexadecimal digits.
std::string Sha256OfText(std::string_view bytes);
