// Whole-file reads and writes of bytes for the picture and clip code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

/// The whole file's bytes. kNotFound when it cannot be opened, kIoError when reading fails.
Result<std::string> ReadBinaryFile(const std::string& path);
/// Reads the whole file into `buffer`, which only ever grows (so a caller that keeps it reads
/// file after file without new memory), and returns the part that holds the file.
Result<std::string_view> ReadBinaryFileInto(const std::string& path, std::string& buffer);
/// Creates or replaces the file with `bytes`. kIoError naming the file when that fails.
Status WriteBinaryFile(const std::string& path, std::string_view bytes);
/// Creates or replaces the file with the pieces one after the other, without joining them first.
Status WriteBinaryFileParts(const std::string& path, const std::vector<std::string_view>& parts);
/// Copies `source` to `target`, replacing a file of that name.
Status CopyBinaryFile(const std::string& source, const std::string& target);
