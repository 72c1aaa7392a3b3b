// The link's click, hover timer and cursor.
#include "HyperLink.h"

#include "AccessibleName.h"
#include "LinkTarget.h"
#include "WxShellOpener.h"

namespace {

// Checks the cursor's position this often while the mouse may be over the link.
constexpr int kHoverTickMs = 100;

IShellOpener& DefaultOpener() {
    static CWxShellOpener opener;
    return opener;
}

}  // namespace

const wxColour CHyperLink::kBlue(0, 0, 255);
const wxColour CHyperLink::kRed(255, 0, 0);

CHyperLink::CHyperLink(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                       const wxSize& size, long style) {
    Create(parent, id, label, pos, size, style);
}

bool CHyperLink::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                        const wxSize& size, long style) {
    if (!wxGenericStaticText::Create(parent, id, label, pos, size, style)) return false;
    SetForegroundColour(m_crLink);
    m_timer.SetOwner(this);
    Bind(wxEVT_LEFT_DOWN, &CHyperLink::OnLeftDown, this);
    // The second press of a double click comes as a double-click event alone: it opens nothing
    // more, so a double click opens the link once.
    Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
    Bind(wxEVT_MOTION, &CHyperLink::OnMotion, this);
    Bind(wxEVT_TIMER, &CHyperLink::OnTimer, this);
    UpdateCursorAndName();
    return true;
}

void CHyperLink::SetShellOpener(IShellOpener* opener) {
    m_opener = opener;
}

void CHyperLink::SetLabel(const wxString& label) {
    wxGenericStaticText::SetLabel(label);
    UpdateCursorAndName();
}

void CHyperLink::UpdateCursorAndName() {
    SetCursor(GetLabel().length() > 5 ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    SetAccessibleName(this, GetLabel(), AccessibleRole::kLink);
}

void CHyperLink::SetLinkColour(const wxColour& colour) {
    if (m_crLink == colour) return;
    m_crLink = colour;
    SetForegroundColour(colour);
    Refresh(true);
}

void CHyperLink::OnLeftDown(wxMouseEvent&) {
    // The press opens the link; it gets no default handling.
    const std::optional<std::string> target = LinkTarget(m_strLinkUrl, GetLabel().utf8_string());
    if (!target) return;
    (m_opener ? *m_opener : DefaultOpener()).OpenUrl(*target);
}

void CHyperLink::OnMotion(wxMouseEvent& event) {
    if (!m_timer.IsRunning()) m_timer.Start(kHoverTickMs);
    event.Skip();
}

void CHyperLink::OnTimer(wxTimerEvent&) {
    const wxPoint cursor = ScreenToClient(wxGetMousePosition());
    if (wxRect(GetClientSize()).Contains(cursor)) {
        SetLinkColour(kRed);
    } else {
        m_timer.Stop();
        SetLinkColour(kBlue);
    }
}
