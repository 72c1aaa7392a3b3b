// The logo and the license text that every wizard page may show.
#include "PageLayout.h"

#include <wx/statbmp.h>

#include "EmbeddedBitmap.h"
#include "setup_license.h"
#include "setup_logo.h"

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
