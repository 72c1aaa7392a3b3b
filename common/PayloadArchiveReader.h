// Reads the payload archive, entry by entry, from a byte source.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ByteSource.h"
#include "Result.h"

/// The size field that marks a folder entry.
inline constexpr uint32_t kPayloadFolderMark = 0xFFFFFFFFu;
/// The longest entry name the reader accepts, in bytes.
inline constexpr uint32_t kPayloadMaxNameLength = 4096;

/// One entry's header.
struct PayloadEntryHeader {
    std::string archiveName;   ///< the name as stored, backslash-separated
    std::string relativePath;  ///< the checked '/' path; a folder's ends in '/'
    bool isFolder = false;
    uint32_t size = 0;  ///< data bytes of a file entry; 0 for a folder
};

/// Walks the entries of one archive. Every length is checked against the bytes that remain,
/// and every name is checked before it is handed out (see ArchiveNameToRelativePath).
class CPayloadArchiveReader {
public:
    explicit CPayloadArchiveReader(IByteSource& source) : m_source(source) {}

    /// The next entry's header, or no value at the archive's clean end. A file entry's data
    /// that was not read with ReadData is skipped first.
    Result<std::optional<PayloadEntryHeader>> Next();

    /// Hands the current file entry's data to `sink` in pieces.
    Status ReadData(const std::function<Status(const char* data, size_t size)>& sink);

private:
    Status ReadExactly(void* buffer, size_t size, const char* what);
    IByteSource& m_source;
    uint64_t m_pendingData = 0;
    uint64_t m_entryIndex = 0;
};
