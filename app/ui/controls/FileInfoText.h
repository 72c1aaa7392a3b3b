// The info window's text for one album entry: its path, size in bytes, width and height.
#pragma once

#include <cstdint>
#include <string>

class CProductClient;

/// The info text of the entry at `path`: the path, CR LF, then "Size: " <bytes> "b ",
/// "Width: " <width> " Height: " <height>, each label looked up in `texts` by itself as the key
/// (the key itself when `texts` is null or lacks it). The size is the whole 64-bit value, -1 when
/// the file cannot be read. A photo (".jpg"/".jpeg" in any case) gives its stored width and height
/// from the JPEG header (0 and 0 when that cannot be read); any other entry gives `clipWidth` and
/// `clipHeight`, the size the clip preview found last.
std::string GetFileInfoText(const std::string& path, int32_t clipWidth, int32_t clipHeight,
                            const CProductClient* texts);

