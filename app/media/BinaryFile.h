// Whole-file reads and writes of bytes for the picture and clip code.
#pragma once

#include <string>
#include <string_view>

#include "Result.h"

/// The whole file's bytes. kNotFound when it cannot be opened, kIoError when reading fails.
Result<std::string> ReadBinaryFile(const std::string& path);
/// Creates or replaces the file with `bytes`. kIoError naming the file when that fails.
Status WriteBinaryFile(const std::string& path, std::string_view bytes);
/// Copies `source` to `target`, replacing a file of that name.
Status CopyBinaryFile(const std::string& source, const std::string& target);
