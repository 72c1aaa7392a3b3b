// File and folder utilities on '/' paths: sizes, folder trees, template texts, hex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "Result.h"

/// Size in bytes of a readable regular file; -1 for anything else (missing, a folder, unreadable).
int64_t GetFileSize64(const std::string& path);
/// What ReadRegularFile does with a file longer than its limit.
enum class LongerFile {
    kReadStart,  ///< reads the first `limit` bytes
    kRefuse,     ///< reads nothing and fails with kOutOfRange
};
/// The bytes of the regular file at `path`: all of them, or the first `limit` bytes of a longer
/// file. It is opened without blocking, so a pipe or device in the file's place cannot hang the
/// program. Fails with kInvalidArgument for anything but a regular file, with the system's error
/// (kNotFound for a missing file) when it cannot be opened or read. A file that shrinks while it
/// is read gives the bytes it had.
Result<std::string> ReadRegularFile(const std::string& path,
                                    size_t limit = std::numeric_limits<size_t>::max(),
                                    LongerFile longer = LongerFile::kReadStart);
/// True when `path` is an existing folder that this process may enter.
bool FolderExists(const std::string& path);
/// Creates the folder and every missing folder above it. True when the folder itself was created
/// (false for a folder that already existed).
bool CreateFolderTree(const std::string& path);
/// Copies the tree below `source` into `target` (created when missing), replacing files of the same
/// name and keeping the target's other files. Symbolic links are not followed. False when the
/// source cannot be listed.
bool CopyFolder(const std::string& source, const std::string& target);
/// Deletes a file, or a folder with everything in it; a symbolic link is removed, never followed.
/// Failures are ignored.
void DeleteFolderTree(const std::string& path);
/// Makes a file writable for its owner. False when its attributes cannot be read or set.
bool ClearFileAttributes(const std::string& path);
/// 2 for a folder, 1 for anything else that exists, 0 when the path or a folder above it is
/// missing, -1 on any other failure.
int GetPathKind(const std::string& path);
/// Appends the path separator '/' unless the path already ends in one (an empty path gets one).
void AddTrailingBackslash(std::string& path);
/// The whole UTF-16LE file as text, its first character dropped when `dropFirst` is set; a
/// missing or empty file gives the empty text.
std::u16string ReadTemplateText(const std::string& path, bool dropFirst);
/// Writes the text's UTF-16 code units, little-endian, as they are (no byte-order mark, no
/// terminator), atomically. Fails with a message naming the file.
Status WriteTextFile(const std::u16string& text, const std::string& path);
/// Replaces every occurrence of `search`, left to right, never rescanning inserted text.
/// An empty search text changes nothing.
std::u16string ReplaceAll(const std::u16string& text, const std::u16string& search,
                          const std::u16string& replacement);
/// Two uppercase hexadecimal digits per byte, no separators; a count of 0 or less gives "".
std::string HexEncode(const void* bytes, int64_t count);
/// The same in lowercase digits, the form of digests, ids and tokens.
std::string LowerHexEncode(const void* bytes, int64_t count);
/// True when something other than a folder stands at `path` and must not be replaced: it has no
/// write permission bit, or this process may not write it.
bool IsReadOnlyFile(const std::string& path);
/// Writes `bytes` to `path` atomically: a temporary file in the same folder with `mode`, flushed,
/// then renamed over the target. On failure the target is unchanged.
Status WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode = 0644);
/// Deletes the temporary files that WriteFileAtomically left beside `path` when its process was
/// killed before the rename: regular files named "." + the file's name + "." + six letters or
/// digits. Whatever cannot be deleted stays.
void RemoveAtomicWriteLeftovers(const std::string& path);
