// The album: ordered items with rotation angles, their descriptions, the album name and alias.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// One album entry: the full path exactly as added (the item's key) and its angle in degrees
/// clockwise (0, 90, 180 or 270).
struct AlbumItem {
    std::string path;
    int32_t angle = 0;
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
};
