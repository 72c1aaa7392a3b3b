// Reads the bytes of an album file (.gal).
#pragma once

#include <string>
#include <string_view>

#include "AlbumFileContents.h"
#include "Result.h"

/// Parses a whole album file. The second and third fields are read and ignored; bytes after the
/// last string are ignored. A string with the UTF-16 marker is read as UTF-16LE; one without it
/// is 8-bit text, read as UTF-8 or, when it is not valid UTF-8, as Latin-1. Every count and
/// length is checked against the bytes that remain before anything is allocated, so a truncated
/// or hostile file fails with kDataLoss and a message that begins with `fileName`.
Result<AlbumFileContents> ParseAlbumFile(std::string_view bytes, const std::string& fileName);
