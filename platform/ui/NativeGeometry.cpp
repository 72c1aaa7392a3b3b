// GTK lays widgets out on its frame clock, so a new size reaches the X window only a little later.
#include "NativeGeometry.h"

#include <gtk/gtk.h>

#include <chrono>
#include <memory>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

namespace {

bool NativeMatches(wxWindow* window) {
    GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
    if (widget == nullptr || !gtk_widget_get_mapped(widget)) return false;
    GdkWindow* native = gtk_widget_get_window(widget);
    if (native == nullptr) return false;
    const wxSize size = window->GetSize();
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    return allocation.width == size.x && allocation.height == size.y &&
           gdk_window_get_width(native) == size.x && gdk_window_get_height(native) == size.y;
}

void YieldForLayout() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop != nullptr) {
        loop->YieldFor(wxEVT_CATEGORY_UI);
        return;
    }
    std::unique_ptr<wxEventLoopBase> temporary(wxTheApp->GetTraits()->CreateEventLoop());
    temporary->YieldFor(wxEVT_CATEGORY_UI);
}

}  // namespace

bool WaitForNativeGeometry(wxWindow* window, int timeoutMs) {
    if (window == nullptr) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!NativeMatches(window)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        YieldForLayout();
        wxMilliSleep(1);
    }
    // Other connections to the display (a video sink has its own) see the window only once the
    // server has carried out our requests.
    GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
    gdk_display_sync(gtk_widget_get_display(widget));
    return true;
}
