// What an album file (.gal) holds: the reserved field and the flat list of album strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The name of the autosave album in the program folder.
inline constexpr char kAutosaveAlbumName[] = "albavis.gal";

/// The contents of one album file. The strings are, in order: for each item its path and its
/// value, then the album name, then the alias (a file may lack the last ones). UTF-8 in memory.
struct AlbumFileContents {
    int32_t reserved = 0;
    std::vector<std::string> strings;
};
