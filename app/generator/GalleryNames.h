// Item numbers and the names of an item's files in the gallery folder.
#pragma once

#include <cstddef>
#include <string>

/// The digit count D for `itemCount` entries: the divisions by 10 that bring count + 1 down to 1
/// or less, at least 2 (2 up to 198 items, 3 from 199, 4 from 1999).
int DigitCount(size_t itemCount);
/// `index` in decimal, zero-padded to `digits` (wider numbers keep all their digits).
std::string ItemNumber(size_t index, int digits);
/// The text from the path's last "." to its end, lower-cased (ASCII); empty without a ".".
std::string LowerExtension(const std::string& path);

/// The names of one item's files.
struct ItemNames {
    bool isPhoto = false;
    /// In `p/`, `w/` and `f/`: number + extension for a photo, number + ".jpg" for a clip.
    std::string pictureName;
    /// A clip's copy in `w/` (number + extension); empty for a photo.
    std::string clipCopyName;
    /// A clip's Flash video in `w/` (number + ".flv"); empty for a photo.
    std::string videoName;
};

/// Photo (".jpg" or ".jpeg") or clip, and the names of its files.
ItemNames MakeItemNames(const std::string& path, size_t index, int digits);
