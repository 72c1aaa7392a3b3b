// The status line's tips: which text the main window shows every two seconds while no run goes on.
#pragma once

#include <cstddef>
#include <string>

/// What the tip rule looks at, read from the window at the tick.
struct StatusTipInputs {
    bool listEmpty = true;
    std::string albumNameText;
    bool galleryBuilt = false;
    bool aliasHasFocus = false;
    std::string descriptionText;
    bool descriptionHasFocus = false;
    /// The described items (CAlbum::CountDescribedItems).
    size_t describedItems = 0;
};

/// The text-table key of the first rule that holds: no entries, no album name, a gallery built,
/// the alias being edited, nothing described, the first description being typed, something
/// described, and otherwise "Ready". Lengths count UTF-16 code units, as the album stores them.
const char* StatusTipKey(const StatusTipInputs& inputs);
