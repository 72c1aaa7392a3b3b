// Reading and writing whole album files on disk.
#pragma once

#include <string>

#include "Result.h"

/// The bytes of a regular file. Fails with kNotFound when nothing is at `path`, otherwise with a
/// message naming the file (a folder, a pipe or device, an unreadable file). Never blocks on a
/// pipe.
Result<std::string> ReadAlbumFileBytes(const std::string& path);

/// Replaces the file with `bytes` atomically, keeping an existing file's permissions. A file
/// that is read-only (no write permission bit, or not writable by this process) is not
/// replaced: that fails with kPermissionDenied.
Status WriteAlbumFileBytes(const std::string& path, const std::string& bytes);
