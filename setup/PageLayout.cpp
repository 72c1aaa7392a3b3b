// Dialog units follow the page's font, so the layout scales with it.
#include "PageLayout.h"

#include <wx/statbmp.h>

#include "EmbeddedBitmap.h"
#include "setup_license.h"
#include "setup_logo.h"

void PlaceInDialogUnits(wxWindow* control, int x, int y, int width, int height) {
    wxWindow* parent = control->GetParent();
    const wxPoint position = parent->ConvertDialogToPixels(wxPoint(x, y));
    const wxSize size = parent->ConvertDialogToPixels(wxSize(width, height));
    control->SetSize(wxRect(position, size));
}

void AddLogo(wxWindow* page) {
    const wxBitmap logo = LoadEmbeddedBitmap(LogoResource());
    auto* picture =
        new wxStaticBitmap(page, wxID_ANY, logo, page->ConvertDialogToPixels(wxPoint(7, 7)),
                           wxDefaultSize, wxBORDER_SUNKEN);
    picture->SetSize(picture->GetBestSize());
}

std::string_view LicenseResource() {
    return setup_license();
}
std::string_view LogoResource() {
    return setup_logo();
}
