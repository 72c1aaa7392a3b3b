// A static text that works as a link: blue, red under the mouse, the hand cursor, opens on a click.
#pragma once

#include <string>

// The port's static text first: the generic one's header would otherwise keep it out.
#include <wx/stattext.h>

#include <wx/generic/stattextg.h>
#include <wx/timer.h>

class IShellOpener;

/// A link drawn by itself (the same on every GTK theme). A press opens `m_strLinkUrl` when that
/// is longer than 5 characters; otherwise its text when that is longer than 5 characters, as a
/// mail message ("mailto:" and the text) when the text holds "@" anywhere but at its start; a
/// double click opens it once. The hand cursor shows only while the text is longer than 5
/// characters. Resting the mouse on it turns it red within 100 ms (a timer checks where the
/// cursor is); leaving turns it blue again.
/// Its accessible name is its text, its role a link.
class CHyperLink : public wxGenericStaticText {
public:
    CHyperLink() = default;
    CHyperLink(wxWindow* parent, wxWindowID id, const wxString& label,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = 0);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0);

    /// The address to open (UTF-8); empty by default. The owner may change it at any time.
    std::string m_strLinkUrl;

    /// Replaces the opener that launches the browser or mail program (the desktop's default
    /// programs unless set); the opener must outlive the link. Null restores the default.
    void SetShellOpener(IShellOpener* opener);
    /// The current text colour: blue (0, 0, 255), or red (255, 0, 0) while hovered.
    wxColour GetLinkColour() const { return m_crLink; }

    /// Sets the text; updates the cursor and the accessible name.
    void SetLabel(const wxString& label) override;

    static const wxColour kBlue;
    static const wxColour kRed;

private:
    void UpdateCursorAndName();
    void SetLinkColour(const wxColour& colour);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxColour m_crLink = kBlue;
    wxTimer m_timer;
    IShellOpener* m_opener = nullptr;
};
