// Bitmaps compiled into the program as PNG bytes.
#pragma once

#include <string_view>

#include <wx/bitmap.h>

/// The PNG `png` as a bitmap, with magenta (255,0,255) as its transparent colour. An invalid
/// PNG gives an invalid bitmap.
wxBitmap LoadEmbeddedBitmap(std::string_view png);
