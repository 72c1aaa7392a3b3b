// The album: ordered items with rotation angles, their descriptions, the album name and alias.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "AlbumEditResults.h"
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

    // Editing, as the main window does it. Every operation leaves the album consistent and says
    // whether it is an autosave point; the caller saves (CAlbumAutosave::Save) when `mustSave`.
    // Paths are compared exactly (byte for byte), as the file system does.

    /// Add: appends each path that is not in the album yet, with angle 0 and the empty value.
    /// A path equal to an entry already there (or added earlier in the same call) is reported in
    /// `duplicates` and not added. Always an autosave point.
    AlbumAddResult AddFiles(const std::vector<std::string>& paths);

    /// Remove: with an entry selected, takes it out with its description value and selects the
    /// entry now at its place (the new last one when it was last, none when the list is empty).
    /// Always an autosave point, also with nothing selected.
    AlbumEditResult RemoveItem(AlbumSelection selected);

    /// Up: the selected entry moves one place up and stays selected. Nothing happens (and nothing
    /// is saved) with no selection or the first entry selected.
    AlbumEditResult MoveUp(AlbumSelection selected);

    /// Down: the selected entry moves one place down and stays selected. Nothing happens (and
    /// nothing is saved) with no selection or the last entry selected.
    AlbumEditResult MoveDown(AlbumSelection selected);

    /// Sort: orders the entries by file name (the text after the last '/'), comparing UTF-16 code
    /// units (every upper-case letter before every lower-case one); equal names keep their order.
    /// The selection stays on its entry unless the exchange sort took that entry out of its place
    /// (some entry after it had a smaller name): then nothing is selected. Never saves.
    AlbumEditResult SortByFileName(AlbumSelection selected);

    /// The description of an entry as the description edit shows it: its value before the last
    /// ';' ("" for an entry without a value or without ';').
    std::string DescriptionOf(size_t index) const;

    /// Description change: sets the selected entry's value to `text`, ";" and its angle. An
    /// autosave point; with nothing selected nothing happens.
    AlbumEditResult StoreDescription(AlbumSelection selected, std::string_view text);

    /// Rotation by the photo preview: turns the selected entry by 90 degrees and sets its value
    /// to `editText` (the description edit's text), ";" and the new angle. An autosave point; with
    /// nothing selected nothing happens.
    AlbumEditResult Rotate(AlbumSelection selected, RotationDirection direction,
                           std::string_view editText);

    /// Clear list answered Yes: empties the items, the album strings and the description map;
    /// the name and the alias stay. (Answered No, the album is saved all the same.)
    AlbumEditResult ClearList();

    /// Set descriptions as filenames: every entry's value becomes its file name without the
    /// extension, ";" and its angle. Always an autosave point.
    AlbumEditResult SetDescriptionsAsFilenames();

    /// The items the status tips count as described: values longer than 2 UTF-16 code units
    /// (";0" alone is not a description; a rotated entry without one counts).
    size_t CountDescribedItems() const;
};

/// The angle after one turn: clockwise adds 90 and gives 0 from 360 on; counter-clockwise
/// subtracts 90 and adds 360 below 0 (so a hand-made 45 turns to 135 or 315).
int32_t RotatedAngle(int32_t angle, RotationDirection direction);

/// The sort key of a path: the text after its last '/' (the whole path when it has none).
std::string_view FileNameOf(std::string_view path);

/// The description "Set descriptions as filenames" gives a path: the path cut before its last '.'
/// ("" when it has none), then the part after the last '/'.
std::string DescriptionFromFileName(std::string_view path);

/// A photo is an entry whose extension, from the last '.', is ".jpg" or ".jpeg" in any case;
/// every other entry is a clip.
bool IsPhotoPath(std::string_view path);
