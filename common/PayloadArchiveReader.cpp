// Payload archive reader: no header, entries of name length, name, size and data.
#include "PayloadArchiveReader.h"

#include <vector>

#include "PayloadEntryName.h"

namespace {

// Data is handed to ReadData's sink in pieces of at most 1 MiB (1 << 20 = 1048576 bytes), so the
// buffer stays bounded however large the entry.
constexpr size_t kChunkSize = 1 << 20;

// Decodes 4 bytes stored least significant first; 05 00 00 00 gives 5. The top byte is widened to
// uint32_t before its shift of 24, so a byte of 0x80 or more cannot run into the sign bit of an
// int.
uint32_t LittleEndian32(const unsigned char* b) {
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

}  // namespace

// The source may hand out fewer bytes than asked, so the read repeats until `size` bytes are in. A
// read of 0 means the source ended in the middle of a field, which is reported as kDataLoss naming
// the entry and the field.
Status CPayloadArchiveReader::ReadExactly(void* buffer, size_t size, const char* what) {
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
        ASSIGN_OR_RETURN(const size_t got, m_source.Read(out, size));
        if (got == 0) {
            return MakeError(ErrorCode::kDataLoss, "archive entry " + std::to_string(m_entryIndex) +
                                                       ": truncated in its " + what);
        }
        out += got;
        size -= got;
    }
    return OkStatus();
}

Result<std::optional<PayloadEntryHeader>> CPayloadArchiveReader::Next() {
    // A file entry's data that the caller never read is consumed here with a sink that drops it,
    // so the next header is read from the right place.
    if (m_pendingData > 0) {
        RETURN_IF_ERROR(ReadData([](const char*, size_t) { return OkStatus(); }));
    }
    // Only an end that falls exactly between entries counts as the archive's clean end; an end
    // inside a field fails in ReadExactly.
    if (m_source.Remaining() == 0) return std::optional<PayloadEntryHeader>();
    // Entries are numbered from 1 in error messages, and the count rises before any field is read
    // so a failing header reports its own number.
    ++m_entryIndex;
    const std::string index = std::to_string(m_entryIndex);

    unsigned char field[4];
    RETURN_IF_ERROR(ReadExactly(field, 4, "name length"));
    const uint32_t nameLength = LittleEndian32(field);
    if (nameLength == 0) {
        return MakeError(ErrorCode::kDataLoss, "archive entry " + index + ": empty name");
    }
    if (nameLength > kPayloadMaxNameLength || nameLength > m_source.Remaining()) {
        return MakeError(ErrorCode::kDataLoss, "archive entry " + index + ": name length " +
                                                   std::to_string(nameLength) + " is beyond the " +
                                                   std::to_string(m_source.Remaining()) + " bytes left");
    }
    PayloadEntryHeader header;
    header.archiveName.resize(nameLength);
    RETURN_IF_ERROR(ReadExactly(header.archiveName.data(), nameLength, "name"));
    RETURN_IF_ERROR(ReadExactly(field, 4, "size"));
    const uint32_t size = LittleEndian32(field);
    // A size field of 0xFFFFFFFF marks a folder, which carries no data, so its size becomes 0 and
    // passes the check below.
    header.isFolder = size == kPayloadFolderMark;
    header.size = header.isFolder ? 0 : size;
    if (header.size > m_source.Remaining()) {
        return MakeError(ErrorCode::kDataLoss, "archive entry " + index + ": size " + std::to_string(size) +
                                                   " is beyond the " +
                                                   std::to_string(m_source.Remaining()) + " bytes left");
    }
    ASSIGN_OR_RETURN(header.relativePath, ArchiveNameToRelativePath(header.archiveName));
    // The size field and the name must agree: a folder needs the trailing backslash and a file
    // must not have one.
    if (header.isFolder != (header.archiveName.back() == '\\')) {
        return MakeError(ErrorCode::kDataLoss, "archive entry " + index +
                                                   ": a folder's name must end in a backslash, a file's must not");
    }
    // Set only after every check has passed, so a refused header leaves no data pending.
    m_pendingData = header.size;
    return std::optional<PayloadEntryHeader>(std::move(header));
}

Status CPayloadArchiveReader::ReadData(const std::function<Status(const char*, size_t)>& sink) {
    std::vector<char> buffer(static_cast<size_t>(std::min<uint64_t>(m_pendingData, kChunkSize)));
    while (m_pendingData > 0) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(m_pendingData, buffer.size()));
        RETURN_IF_ERROR(ReadExactly(buffer.data(), want, "data"));
        m_pendingData -= want;
        RETURN_IF_ERROR(sink(buffer.data(), want));
    }
    return OkStatus();
}
