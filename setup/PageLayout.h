// Placing page controls at rectangles in dialog units, as the page templates give them.
#pragma once

#include <string_view>

#include <wx/window.h>

/// Moves and sizes `control` to the rectangle (dialog units of its parent's font).
void PlaceInDialogUnits(wxWindow* control, int x, int y, int width, int height);

/// Adds the maker's logo with a border at (7,7) dialog units, in the bitmap's own size.
void AddLogo(wxWindow* page);

/// The license text and the logo carried by the program.
std::string_view LicenseResource();
std::string_view LogoResource();
