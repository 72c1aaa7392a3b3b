// Writes the bytes of an album file (.gal).
#pragma once

#include <string>

#include "AlbumFileContents.h"

/// The whole album file: the reserved field, -1, 0, the string count and every string in the
/// archive form (marker FF FE FF, the length in UTF-16 code units, the UTF-16LE code units).
/// Invalid UTF-8 in a string is written as U+FFFD.
std::string SerializeAlbumFile(const AlbumFileContents& contents);
