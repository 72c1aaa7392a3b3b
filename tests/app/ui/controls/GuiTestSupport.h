// Helpers of the controls' GUI tests: a shown frame to hold controls, an event recorder and a
// bounded wait that keeps the event loop running.
#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ControlEvents.h"

namespace gui_test {

/// Runs the event loop until `done` holds or `timeoutMs` passed; true when it holds. Waits for
/// something to happen, never for time to pass.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
    return true;
}

/// Lets pending paints and size events run.
inline void Settle() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

/// One event as the owner saw it.
struct SeenEvent {
    wxEventType type;
    int id;
    int value;
    std::string text;
};

/// A shown frame with a panel that holds the controls under test and records what they send.
class CTestFrame : public wxFrame {
public:
    CTestFrame() : wxFrame(nullptr, wxID_ANY, "controls test", wxPoint(0, 0), wxSize(700, 500)) {
        m_panel = new wxPanel(this);
        for (const wxEventType type : {EVT_SET_DESCRIPTION, EVT_TURN_ENTRY, EVT_PREVIEW_HOVER,
                                       EVT_VIDEO_REWIND, wxEVT_LISTBOX, wxEVT_BUTTON}) {
            Bind(wxEventTypeTag<wxCommandEvent>(type), [this, type](wxCommandEvent& event) {
                m_seen.push_back(
                    {type, event.GetId(), event.GetInt(), event.GetString().utf8_string()});
                if (m_onEvent) m_onEvent(event);
            });
        }
        Show();
        Raise();
        Settle();
    }

    wxPanel* Panel() const { return m_panel; }
    std::vector<SeenEvent>& Seen() { return m_seen; }
    /// Events of one type, in order.
    std::vector<SeenEvent> SeenOf(wxEventType type) const {
        std::vector<SeenEvent> found;
        for (const SeenEvent& seen : m_seen)
            if (seen.type == type) found.push_back(seen);
        return found;
    }
    /// Runs for every recorded event, after it is recorded.
    std::function<void(wxCommandEvent&)> m_onEvent;

private:
    wxPanel* m_panel;
    std::vector<SeenEvent> m_seen;
};

/// Sends a mouse event of `type` at the client point to the window's own handlers.
inline void SendMouse(wxWindow* window, wxEventType type, const wxPoint& point) {
    wxMouseEvent event(type);
    event.SetPosition(point);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    window->GetEventHandler()->ProcessEvent(event);
}

/// Sends a key-down event to the window's own handlers.
inline void SendKey(wxWindow* window, int keyCode, wxEventType type = wxEVT_KEY_DOWN) {
    wxKeyEvent event(type);
    event.m_keyCode = keyCode;
    event.SetEventObject(window);
    event.SetId(window->GetId());
    window->GetEventHandler()->ProcessEvent(event);
}

}  // namespace gui_test
