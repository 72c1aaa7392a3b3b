// Placing controls at rectangles in dialog units, as the dialog templates give them.
#pragma once

#include <wx/window.h>

#include "LayoutRect.h"

/// A control's rectangle in dialog units of its parent's font.
using DialogRect = LayoutRect;

/// Moves and sizes `control` to the rectangle (dialog units of its parent's font).
void PlaceInDialogUnits(wxWindow* control, int x, int y, int width, int height);

/// The same, from a rectangle of a layout table.
void PlaceInDialogUnits(wxWindow* control, const DialogRect& rect);

/// The pixel rectangle of `rect` in `parent`'s dialog units.
wxRect DialogRectToPixels(const wxWindow* parent, const DialogRect& rect);
