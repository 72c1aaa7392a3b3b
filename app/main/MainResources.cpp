// The pictures are PNG files compiled into the program.
#include "MainResources.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include "EmbeddedBitmap.h"
#include "albavis_add_png.h"
#include "albavis_down_png.h"
#include "albavis_icon16_png.h"
#include "albavis_icon32_png.h"
#include "albavis_options_png.h"
#include "albavis_publish_png.h"
#include "albavis_remove_png.h"
#include "albavis_rotate_cursor_png.h"
#include "albavis_sort_png.h"
#include "albavis_stop_png.h"
#include "albavis_up_png.h"

// Each known resource id decodes its own compiled-in PNG through LoadEmbeddedBitmap, so the
// picture is decoded again on every call and nothing is cached here.
wxBitmap ButtonBitmap(int id) {
    switch (id) {
        case 133:
            return LoadEmbeddedBitmap(albavis_add_png());
        case 129:
            return LoadEmbeddedBitmap(albavis_remove_png());
        case 165:
            return LoadEmbeddedBitmap(albavis_sort_png());
        case 156:
            return LoadEmbeddedBitmap(albavis_up_png());
        case 152:
            return LoadEmbeddedBitmap(albavis_down_png());
        case 137:
            return LoadEmbeddedBitmap(albavis_options_png());
        case 141:
            return LoadEmbeddedBitmap(albavis_publish_png());
        case 169:
            return LoadEmbeddedBitmap(albavis_stop_png());
        default:
            // Any id outside the eight cases, for example 130, gives wxNullBitmap, whose IsOk() is
            // false; callers can test for that instead of getting an empty picture.
            return wxNullBitmap;
    }
}

// The 32 x 32 picture is added before the 16 x 16 one.
wxIconBundle ApplicationIcons() {
    wxIconBundle icons;
    for (const std::string_view png : {albavis_icon32_png(), albavis_icon16_png()}) {
        wxIcon icon;
        icon.CopyFromBitmap(LoadEmbeddedBitmap(png));
        // A picture that fails to decode gives an icon that is not OK and is left out, so the
        // bundle can hold one icon or none.
        if (icon.IsOk()) icons.AddIcon(icon);
    }
    return icons;
}

// The cursor is decoded straight into a wxImage rather than through LoadEmbeddedBitmap, because
// wxCursor's image constructor reads the hot spot from that image's options.
wxCursor RotateCursor() {
    const std::string_view png = albavis_rotate_cursor_png();
    wxMemoryInputStream stream(png.data(), png.size());
    wxImage image(stream, wxBITMAP_TYPE_PNG);
    // If the PNG does not decode, the stock hand cursor is returned, so the caller always gets a
    // usable cursor.
    if (!image.IsOk()) return wxCursor(wxCURSOR_HAND);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 1);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 1);
    return wxCursor(image);
}
