// What the album's editing operations report to the window: the list change and the autosave.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

/// A list position, or nothing for "no entry selected".
using AlbumSelection = std::optional<size_t>;

/// Which way a click on the photo preview turns the selected entry.
enum class RotationDirection { kClockwise, kCounterClockwise };

/// What Add did. The added items are `m_items[firstAdded]` to `m_items[firstAdded + addedCount -
/// 1]`, so the window appends them to its list in one update.
struct AlbumAddResult {
    size_t firstAdded = 0;
    size_t addedCount = 0;
    /// Paths that were in the album already, in the order given: one "is already in the list."
    /// message each, and nothing added for them.
    std::vector<std::string> duplicates;
    /// Add is always an autosave point, also when nothing was added.
    bool mustSave = true;
};

/// What an editing operation did to the list and whether the album must be saved now.
struct AlbumEditResult {
    /// The items, their order, an angle or a value changed.
    bool changed = false;
    /// The operation is an autosave point: write the album to albavis.gal now.
    bool mustSave = false;
    /// The entry to select afterwards (nothing: no selection).
    AlbumSelection selection;
};
