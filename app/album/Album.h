// The album: ordered items with rotation angles, their descriptions, the album name and alias.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AlbumFileContents.h"
#include "Result.h"

/// One album entry: the full path exactly as added (the item's key) and its angle in degrees
/// clockwise (0, 90, 180 or 270).
struct AlbumItem {
    std::string path;
    int32_t angle = 0;
};

/// What a loaded album file held after its pairs of path and value.
struct AlbumLoadInfo {
    size_t pairCount = 0;
    bool hasName = false;   ///< the file set m_strAlbumName
    bool hasAlias = false;  ///< the file set m_strAlias
};

/// The album as the main window holds it. Strings are UTF-8. Copying it gives the snapshot that a
/// publish run works from.
class CAlbum {
public:
    std::vector<AlbumItem> m_items;
    /// Full path to "description;angle" (the angle after the last ';'); a new item has "".
    std::map<std::string, std::string> m_mapDescriptions;
    std::string m_strAlbumName;
    std::string m_strAlias;
    int32_t m_nReserved = 0;
    /// The album strings in the flat form the file stores: filled by a load, rebuilt by a save.
    std::vector<std::string> m_listAlbum;

    /// The album strings of the album as it stands: for each item its path and its value, then
    /// the name and the alias. An item whose path has no value gets ";" and its angle.
    std::vector<std::string> BuildAlbumStrings() const;

    /// Rebuilds `m_listAlbum` and writes the album file atomically. An existing file that is
    /// read-only is left alone and the save fails. Errors name the file.
    Status SaveAlbum(const std::string& path);

    /// Reads an album file into `m_nReserved`, `m_listAlbum`, `m_mapDescriptions` (emptied first,
    /// a path listed twice keeps the later value), and the name and alias when the file holds
    /// them after its pairs; `m_items` is not touched. When the file cannot be opened or read to
    /// its end the album is left exactly as it was and the error names the file.
    Result<AlbumLoadInfo> LoadAlbum(const std::string& path);

    /// Takes parsed file contents as LoadAlbum does after reading the file.
    AlbumLoadInfo ApplyAlbumFile(AlbumFileContents contents);

    /// Appends one item per pair of `m_listAlbum`: the path, with the angle at the end of its
    /// value. Missing files and duplicate paths are kept.
    void FillList();

    /// File Open: empties the items, the map and the album strings, loads the file and fills the
    /// list. On failure the album is left exactly as it was. The caller shows the name and alias
    /// that `AlbumLoadInfo` reports as present.
    Result<AlbumLoadInfo> OpenAlbum(const std::string& path);
};
