// The GUI tests' main, their clicks and choices, and the screen read through GDK.
#include "GuiTest.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

// The wx application object has to be set before wxEntryStart, and CallOnInit runs its start-up.
// The result is 1 when wx cannot start, otherwise what the tests return.
int RunGuiTests(int argc, char** argv, GuiTestLoop loop) {
    // The last argument 0 keeps a value already set in the environment, so a caller can choose
    // another sink.
    setenv("GST_PLUGIN_FEATURE_RANK", "ximagesink:MAX", 0);
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 1;
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    int result = 0;
    // The activator makes this loop the active one until the branch ends, which is before
    // wxEntryCleanup. With exit-on-frame-delete off, closing the last frame does not end the
    // application in the middle of the run.
    if (loop == GuiTestLoop::kActive) {
        wxTheApp->SetExitOnFrameDelete(false);
        wxGUIEventLoop active;
        wxEventLoopActivator activator(&active);
        result = RUN_ALL_TESTS();
    } else {
        result = RUN_ALL_TESTS();
    }
    wxEntryCleanup();
    return result;
}

// A null button fails the test and returns at once. The event carries the button's id and object,
// as a real click's would, and goes through the button's own handler chain.
void Click(wxWindow* button) {
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// SetSelection alone sends no event, so the selection is set first and then a choice event with
// the position in its int is sent. Handlers reading either GetSelection or GetInt then see the
// same value.
void Choose(wxChoice* choice, int position) {
    ASSERT_NE(choice, nullptr);
    choice->SetSelection(position);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(position);
    choice->GetEventHandler()->ProcessEvent(event);
}

// Pixels come from the root window, so anything on screen in that rectangle is captured. A null
// pixbuf gives an invalid image. Pixel (x, y) starts at y * stride + x * channels; with 4 channels
// and a stride of 400, pixel (2, 1) starts at byte 408. Only the first three bytes are read as
// RGB, so an alpha byte is dropped.
wxImage Screenshot(const wxPoint& origin, const wxSize& size) {
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), origin.x,
                                                   origin.y, size.x, size.y);
    if (!pixbuf) return wxImage();
    wxImage image(size.x, size.y);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    }
    // The pixels were copied into the image, so the pixbuf is released here.
    g_object_unref(pixbuf);
    return image;
}

wxImage Screenshot(const wxWindow* window, const wxRect& rect) {
    return Screenshot(window->ClientToScreen(rect.GetPosition()), rect.GetSize());
}

wxImage Screenshot(const wxWindow* window) {
    return Screenshot(window, wxRect(window->GetClientSize()));
}

bool SaveScreenshot(const wxImage& image, const std::string& path) {
    // An invalid image, as a failed screenshot gives, writes nothing and returns false.
    return image.IsOk() && image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}
