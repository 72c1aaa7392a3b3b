// Real X input through wxUIActionSimulator, which sends XTEST events under GTK.
#include "RealInput.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace real_input {
namespace {

/// Where and when the last single click was given.
struct LastClick {
    int button = 0;
    wxPoint screenPoint;
    std::chrono::steady_clock::time_point time;
};
LastClick g_lastClick;

/// GTK's double-click time and distance, as this display's settings give them.
std::chrono::milliseconds DoubleClickTime() {
    gint time = 400;
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_get(settings, "gtk-double-click-time", &time, nullptr);
    return std::chrono::milliseconds(time);
}
int DoubleClickDistance() {
    gint distance = 5;
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_get(settings, "gtk-double-click-distance", &distance, nullptr);
    return distance;
}

/// A click near the last one and soon after it would be a double click: wait (running the event
/// loop) until it would not, as a user clicking twice on purpose does.
void WaitOutDoubleClick(int button, const wxPoint& screenPoint) {
    const wxPoint apart = screenPoint - g_lastClick.screenPoint;
    if (button != g_lastClick.button || std::abs(apart.x) > DoubleClickDistance() ||
        std::abs(apart.y) > DoubleClickDistance())
        return;
    const auto free = g_lastClick.time + DoubleClickTime() + std::chrono::milliseconds(50);
    RunUntil([&] { return std::chrono::steady_clock::now() >= free; }, 5000);
}

void FlushToServer() {
    GdkDisplay* display = gdk_display_get_default();
    if (display && GDK_IS_X11_DISPLAY(display)) XSync(gdk_x11_display_get_xdisplay(display), False);
}

}  // namespace

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxMilliSleep(2);
    }
    return true;
}

void Settle() {
    FlushToServer();
    for (int i = 0; i < 10; ++i) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxMilliSleep(5);
    }
}

void MoveTo(const wxWindow* window, const wxPoint& clientPoint) {
    wxUIActionSimulator input;
    input.MouseMove(window->ClientToScreen(clientPoint));
    Settle();
}

void PressAt(const wxWindow* window, const wxPoint& clientPoint, int button) {
    const wxPoint screenPoint = window->ClientToScreen(clientPoint);
    WaitOutDoubleClick(button, screenPoint);
    MoveTo(window, clientPoint);
    g_lastClick = {button, screenPoint, std::chrono::steady_clock::now()};
    wxUIActionSimulator input;
    input.MouseDown(button);
    Settle();
}

void ReleaseAt(const wxWindow* window, const wxPoint& clientPoint, int button) {
    MoveTo(window, clientPoint);
    wxUIActionSimulator input;
    input.MouseUp(button);
    Settle();
}

void ClickAt(const wxWindow* window, const wxPoint& clientPoint, int button) {
    PressAt(window, clientPoint, button);
    wxUIActionSimulator input;
    input.MouseUp(button);
    Settle();
}

void ClickCentre(const wxWindow* window, int button) {
    const wxSize size = window->GetClientSize();
    ClickAt(window, wxPoint(size.x / 2, size.y / 2), button);
}

void DoubleClickAt(const wxWindow* window, const wxPoint& clientPoint, int button) {
    MoveTo(window, clientPoint);
    wxUIActionSimulator input;
    input.MouseDblClick(button);
    Settle();
}

void PressKey(int keyCode, int modifiers) {
    wxUIActionSimulator input;
    input.Char(keyCode, modifiers);
    Settle();
}

void Type(const std::string& text) {
    wxUIActionSimulator input;
    input.Text(text.c_str());
    Settle();
}

wxPoint ListRowCentre(const wxWindow* listBox, int row) {
    // The rows as the toolkit lays them out: the pixel lines whose hit test gives `row`.
    const auto* list = dynamic_cast<const wxListBox*>(listBox);
    const wxSize size = listBox->GetClientSize();
    const int x = size.x / 2;
    int first = -1;
    int last = -1;
    for (int y = 0; list && y < size.y; ++y) {
        if (list->HitTest(wxPoint(x, y)) == row) {
            if (first < 0) first = y;
            last = y;
        } else if (first >= 0) {
            break;
        }
    }
    return first < 0 ? wxPoint(-1, -1) : wxPoint(x, (first + last) / 2);
}

wxPoint WaitForListRow(const wxWindow* listBox, int row, int timeoutMs) {
    wxPoint centre(-1, -1);
    RunUntil(
        [&] {
            centre = ListRowCentre(listBox, row);
            return centre != wxPoint(-1, -1);
        },
        timeoutMs);
    return centre;
}

bool ClickListRow(const wxWindow* listBox, int row) {
    // Farther apart than the toolkit's double-click distance (a few pixels).
    static int s_clicks = 0;
    const wxPoint centre = WaitForListRow(listBox, row);
    if (centre == wxPoint(-1, -1)) return false;
    const int width = listBox->GetClientSize().x;
    const int x = std::clamp(centre.x + (s_clicks++ % 2 == 0 ? -1 : 1) * width / 4, 0, width - 1);
    ClickAt(listBox, wxPoint(x, centre.y));
    return true;
}

bool TypeOver(wxTextCtrl* edit, const std::string& text) {
    ClickCentre(edit);
    if (!RunUntil([edit] { return wxWindow::FindFocus() == edit; })) return false;
    PressKey('A', wxMOD_CONTROL);
    if (text.empty()) {
        PressKey(WXK_DELETE);
    } else {
        Type(text);
    }
    return RunUntil([&] { return edit->GetValue().utf8_string() == text; });
}

bool ChooseItem(wxChoice* choice, int position) {
    const int shown = choice->GetSelection();
    ClickCentre(choice);
    // The keys go to the open list once the toolkit has shown it.
    GtkWidget* combo = static_cast<GtkWidget*>(choice->GetHandle());
    const auto listShown = [combo] {
        gboolean popupShown = FALSE;
        if (GTK_IS_COMBO_BOX(combo)) g_object_get(combo, "popup-shown", &popupShown, nullptr);
        return popupShown == TRUE;
    };
    if (!RunUntil(listShown)) return false;
    Settle();
    // An open list marks the item shown; with none shown, Down marks the first.
    const int presses = shown < 0 ? position + 1 : std::abs(position - shown);
    const int key = position < shown ? WXK_UP : WXK_DOWN;
    for (int i = 0; i < presses; ++i) PressKey(key);
    PressKey(WXK_RETURN);
    return RunUntil([&] { return !listShown() && choice->GetSelection() == position; });
}

}  // namespace real_input
