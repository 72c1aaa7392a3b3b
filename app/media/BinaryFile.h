// Whole-file reads and writes of bytes for the picture and clip code.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

/// No limit on the size of a file read.
inline constexpr uint64_t kAnyFileSize = std::numeric_limits<uint64_t>::max();

/// The whole file's bytes. kNotFound when it cannot be opened, kInvalidArgument when it is no
/// regular file (a pipe, a device or a folder is never read, so it cannot hold the caller),
/// kOutOfRange when it holds more than `maxBytes`, kIoError when reading fails.
Result<std::string> ReadBinaryFile(const std::string& path, uint64_t maxBytes = kAnyFileSize);
/// Reads the whole file into `buffer`, which only ever grows (so a caller that keeps it reads
/// file after file without new memory), and returns the part that holds the file. Fails as
/// ReadBinaryFile does.
Result<std::string_view> ReadBinaryFileInto(const std::string& path, std::string& buffer,
                                            uint64_t maxBytes = kAnyFileSize);
/// Reads the whole file into the memory that `bufferOfSize` hands out for a given number of bytes
/// (asked once, for one byte more than the file's size). Fails as ReadBinaryFile does, with
/// kInternal when no memory is handed out and kIoError when the file grows while it is read.
Result<std::string_view> ReadBinaryFileWith(const std::string& path, uint64_t maxBytes,
                                            const std::function<char*(size_t)>& bufferOfSize);
/// At most the first `count` bytes of the regular file (fewer when it is shorter), read into
/// `buffer`. Fails as ReadBinaryFile does.
Result<std::string_view> ReadBinaryFileStart(const std::string& path, size_t count,
                                             std::string& buffer);
/// Creates or replaces the file with `bytes`. kIoError naming the file when that fails.
Status WriteBinaryFile(const std::string& path, std::string_view bytes);
/// Creates or replaces the file with the pieces one after the other, without joining them first.
Status WriteBinaryFileParts(const std::string& path, const std::vector<std::string_view>& parts);
/// Copies the regular file `source` to `target`, replacing a file of that name.
Status CopyBinaryFile(const std::string& source, const std::string& target);
