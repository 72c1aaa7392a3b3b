// PNG decoding through wxImage; the PNG handler is added on first use.
#include "EmbeddedBitmap.h"

#include <wx/image.h>
#include <wx/mstream.h>

wxBitmap LoadEmbeddedBitmap(std::string_view png) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(png.data(), png.size());
    wxImage image(stream, wxBITMAP_TYPE_PNG);
    if (!image.IsOk()) return wxBitmap();
    image.SetMaskColour(255, 0, 255);
    return wxBitmap(image);
}
