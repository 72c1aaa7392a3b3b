// The info window's layout from its template and its two texts.
#include "InfoWnd.h"

#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AccessibleName.h"
#include "DialogUnits.h"
#include "ProductClient.h"

namespace {

// Control ids of the window's template: the hint static and the info edit.
constexpr int kHintId = 1005;
constexpr int kInfoEditId = 1006;

}  // namespace

CInfoWnd::CInfoWnd(wxWindow* parent, const CProductClient* texts)
    : wxPopupWindow(parent, wxBORDER_SIMPLE), m_texts(texts) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // The size is 174 by 42 dialog units, turned into pixels for this window's font. The hint
    // exists from the start with its placeholder label, which is also the panel's first accessible
    // name.
    SetClientSize(DialogRectToPixels(this, DialogRect{0, 0, 174, 42}).GetSize());
    m_hint = new wxStaticText(this, kHintId, "CloseInfo", wxDefaultPosition, wxDefaultSize,
                              wxST_NO_AUTORESIZE);
    m_hint->SetSize(DialogRectToPixels(this, DialogRect{2, 32, 170, 8}));
    SetAccessibleName(this, m_hint->GetLabel(), AccessibleRole::kPanel);
}

wxTextCtrl* CInfoWnd::InfoEdit() {
    if (m_editInfo) return m_editInfo;
    // The edit is disabled, so it only shows text. Its accessible name is the hint label until
    // SetInfo names it after its text.
    m_editInfo = new wxTextCtrl(this, kInfoEditId, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxBORDER_NONE);
    m_editInfo->SetSize(DialogRectToPixels(this, DialogRect{2, 2, 158, 31}));
    m_editInfo->Disable();
    SetAccessibleName(m_editInfo, m_hint->GetLabel());
    return m_editInfo;
}

bool CInfoWnd::Show(bool show) {
    // The edit is made before showing, so a shown window always has it.
    if (show) InfoEdit();
    return wxPopupWindow::Show(show);
}

void CInfoWnd::SetInfo(const std::string& text) {
    wxString shown = wxString::FromUTF8(text);
    shown.Replace("\r\n", "\n");
    // ChangeValue sets the text without sending a text-change event. InfoEdit has made m_editInfo
    // by now, which the accessible name below relies on.
    InfoEdit()->ChangeValue(shown);
    const CProductClient* texts = m_texts ? m_texts : g_pProductClient;
    // Without texts, neither passed in nor global, the hint shows the key "CloseHelp" itself.
    m_hint->SetLabel(wxString::FromUTF8(texts ? texts->GetText("CloseHelp") : "CloseHelp"));
    SetAccessibleName(this, m_hint->GetLabel(), AccessibleRole::kPanel);
    SetAccessibleName(m_editInfo, shown);
}

wxString CInfoWnd::GetInfo() const {
    // This does not make the edit, so it returns an empty string until the window has been shown
    // or given a text.
    return m_editInfo ? m_editInfo->GetValue() : wxString();
}

wxString CInfoWnd::GetHint() const {
    return m_hint->GetLabel();
}
