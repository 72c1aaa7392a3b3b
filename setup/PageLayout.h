// The wizard pages' shared pieces: the logo and the license text.
#pragma once

#include <string_view>

#include <wx/window.h>

#include "DialogUnits.h"

/// Adds the maker's logo with a border at (7,7) dialog units, in the bitmap's own size.
void AddLogo(wxWindow* page);

/// The license text and the logo carried by the program.
std::string_view LicenseResource();
std::string_view LogoResource();
