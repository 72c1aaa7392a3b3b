// Payload archive bytes written by hand, for tests that feed readers exact or hostile archives.
#pragma once

#include <cstdint>
#include <string>

/// Four bytes, little-endian.
inline std::string LittleEndian32(uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}

/// A file entry: name length, name, size, data.
inline std::string FileEntry(const std::string& name, const std::string& data) {
    return LittleEndian32(static_cast<uint32_t>(name.size())) + name +
           LittleEndian32(static_cast<uint32_t>(data.size())) + data;
}

/// A folder entry: name length, name (ending in a backslash), the folder mark.
inline std::string FolderEntry(const std::string& name) {
    return LittleEndian32(static_cast<uint32_t>(name.size())) + name + LittleEndian32(0xFFFFFFFFu);
}
