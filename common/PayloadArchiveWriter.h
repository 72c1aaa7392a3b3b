// Writes payload archives: appends entries to a package file and packs folder trees.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Result.h"
#include "UniqueFd.h"

/// Appends entries to one package file, kept open between entries. A failed entry is cut off
/// again, so the file never holds an entry with fewer data bytes than its size says.
class CPayloadArchiveWriter {
public:
    /// Opens `package` for appending, creating it when missing.
    static Result<CPayloadArchiveWriter> OpenForAppend(const std::string& package);

    /// Appends a folder entry; `relativePath` is '/'-separated, with or without a trailing '/'.
    Status AppendFolder(std::string_view relativePath);
    /// Appends a file entry with the contents of `sourcePath`. Refuses files of 4 GiB or more
    /// and symbolic links; fails when the file cannot be read whole.
    Status AppendFile(std::string_view relativePath, const std::string& sourcePath);
    /// Closes the package; reports a failed close.
    Status Close();

    uint64_t BytesWritten() const { return m_bytesWritten; }

private:
    CPayloadArchiveWriter(UniqueFd fd, std::string package) : m_fd(std::move(fd)), m_package(std::move(package)) {}
    Status WriteHeader(const std::string& name, uint32_t size);
    Status CopyData(int source, uint64_t size, const std::string& sourcePath);
    Status Undo(off_t entryStart, Error error);

    UniqueFd m_fd;
    std::string m_package;
    uint64_t m_bytesWritten = 0;
};

/// Appends the entries of everything below `root` + `folder` to `package`: for each folder
/// its entry, then its contents, depth first. Names are visited in byte order, so packing the
/// same tree twice gives the same bytes. Symbolic links are never followed: a link, a special file,
/// or a folder or file that cannot be read fails the whole packing, as does a name longer than
/// readers accept. `root` ends in '/'; `folder` is empty or a relative folder path ending in '/'.
Status PackFolder(const std::string& root, const std::string& folder, const std::string& package);

/// Appends the one entry for `root` + `name` (a folder's name ends in '/') to `package`.
Status AppendPackageEntry(const std::string& root, const std::string& name, const std::string& package);
