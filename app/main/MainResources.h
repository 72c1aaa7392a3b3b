// The main window's compiled-in pictures: the tool-button bitmaps, the icon and the rotate cursor.
#pragma once

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/iconbndl.h>

/// The bitmap of resource `id` (133 Add, 129 Remove, 165 Sort, 156 Up, 152 Down, 137 Options,
/// 141 Publish, 169 Stop), magenta masked as transparent; an invalid bitmap for another id.
wxBitmap ButtonBitmap(int id);
/// The application icon in 32 x 32 and 16 x 16.
wxIconBundle ApplicationIcons();
/// The rotate cursor, hot spot (1, 1).
wxCursor RotateCursor();
