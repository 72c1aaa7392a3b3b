// The file list's model, keys and hover info.
#include "FileListBox.h"

#include <optional>

#include <wx/tooltip.h>

#include "AccessibleName.h"
#include "EntryEdits.h"
#include "FileInfoText.h"
#include "InfoMarkerFile.h"
#include "InfoWnd.h"
#include "NativeListBox.h"
#include "VideoPreview.h"

namespace {

// The info window's top-left corner lies this far right of and below the cursor.
constexpr int kInfoOffset = 10;

}  // namespace

CFileListBox::CFileListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxListBox(parent, id, pos, size, 0, nullptr,
                wxLB_SINGLE | wxLB_HSCROLL | wxLB_ALWAYS_SB | wxWANTS_CHARS, wxDefaultValidator,
                "File list") {
    Bind(wxEVT_MOTION, &CFileListBox::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CFileListBox::OnLeave, this);
    Bind(wxEVT_RIGHT_UP, &CFileListBox::OnRightUp, this);
    Bind(wxEVT_KEY_DOWN, &CFileListBox::OnKeyDown, this);
    UpdateAccessibility();
}

CFileListBox::~CFileListBox() {
    if (m_pInfoWnd != nullptr) m_pInfoWnd->Destroy();
    // A long list is let go of in one step, not one view update per row.
    ReleaseListRowsBeforeDestroy(this);
}

// ---- model ----

void CFileListBox::SetEntries(const std::vector<std::string>& paths, int selection) {
    m_entries = paths;
    m_nHoverItem = -1;
    ApplyToControl(selection);
}

std::string CFileListBox::GetSelectedPath() const {
    const int selection = GetSelection();
    return selection == wxNOT_FOUND ? std::string() : m_entries[selection];
}

void CFileListBox::SetSelection(int n) {
    ApplyToControl(n);
}

void CFileListBox::DoSetSelection(int n, bool select) {
    if (m_applying) {
        wxListBox::DoSetSelection(n, select);
        return;
    }
    if (select) {
        SetSelection(n);
    } else if (n == GetSelection()) {
        SetSelection(wxNOT_FOUND);
    }
}

// Brings the GTK list to the model's rows with `selection` (nothing when out of range) highlighted.
void CFileListBox::ApplyToControl(int selection) {
    if (selection < 0 || selection >= static_cast<int>(m_entries.size())) selection = wxNOT_FOUND;
    m_applying = true;
    bool same = GetCount() == m_entries.size();
    for (unsigned int i = 0; same && i < GetCount(); ++i)
        same = GetString(i).utf8_string() == m_entries[i];
    if (!same) {
        wxArrayString rows;
        rows.reserve(m_entries.size());
        for (const std::string& path : m_entries) rows.push_back(wxString::FromUTF8(path));
        // With nothing selected (an album just loaded, say), the rows go in without the view
        // updating itself once per row; the selection is applied after.
        std::optional<CDetachedListView> detached;
        if (wxListBox::GetSelection() == wxNOT_FOUND) detached.emplace(this);
        wxListBox::DoClear();
        if (!rows.empty()) wxListBox::DoInsertItems(rows, 0, nullptr, wxClientData_None);
    }
    const int shown = wxListBox::GetSelection();
    if (selection != shown) {
        if (selection == wxNOT_FOUND) {
            wxListBox::DoSetSelection(shown, false);
        } else {
            wxListBox::DoSetSelection(selection, true);
            EnsureVisible(selection);
        }
    }
    // Up and Down go on from the row shown, not from the row the user last went to.
    if (selection != wxNOT_FOUND) MoveListKeyboardCursor(this, selection);
    // The owner set this row itself. wxListBox reports a click only on a row other than the one
    // it last reported, so it learns of this row too: a later click on that older row counts.
    m_reportedRow = selection;
    DoChangeSingleSelection(selection);
    m_applying = false;
}

// The wxListBox item functions change the control first; the model follows.
void CFileListBox::ReadRowsFromControl() {
    m_entries.clear();
    for (unsigned int i = 0; i < GetCount(); ++i) m_entries.push_back(GetString(i).utf8_string());
}

int CFileListBox::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos,
                                void** clientData, wxClientDataType type) {
    const bool applying = m_applying;
    int selection = applying ? wxNOT_FOUND : GetSelection();
    m_applying = true;
    const int result = wxListBox::DoInsertItems(items, pos, clientData, type);
    m_applying = applying;
    if (applying) return result;
    if (selection != wxNOT_FOUND && selection >= static_cast<int>(pos))
        selection += static_cast<int>(items.GetCount());
    ReadRowsFromControl();
    ApplyToControl(selection);
    return result;
}

void CFileListBox::DoDeleteOneItem(unsigned int n) {
    const bool applying = m_applying;
    int selection = applying ? wxNOT_FOUND : GetSelection();
    m_applying = true;
    // GTK clears the whole selection with any deleted row; the model puts it back below.
    wxListBox::DoDeleteOneItem(n);
    m_applying = applying;
    if (applying) return;
    if (selection == static_cast<int>(n)) {
        selection = wxNOT_FOUND;
    } else if (selection > static_cast<int>(n)) {
        --selection;
    }
    m_nHoverItem = -1;
    ReadRowsFromControl();
    ApplyToControl(selection);
}

void CFileListBox::DoClear() {
    const bool applying = m_applying;
    m_applying = true;
    wxListBox::DoClear();
    m_applying = applying;
    if (applying) return;
    m_entries.clear();
    m_nHoverItem = -1;
    ApplyToControl(wxNOT_FOUND);
}

bool CFileListBox::TryBefore(wxEvent& event) {
    // This runs before every handler of the list's own events, the owner's bound on this list
    // included.
    if (event.GetEventObject() == this) {
        if (event.GetEventType() == wxEVT_LISTBOX_DCLICK && HandledAsKey()) return true;
        if (event.GetEventType() == wxEVT_LISTBOX && !m_forwarding &&
            !TakeUserSelection(static_cast<wxCommandEvent&>(event)))
            return true;
    }
    return wxListBox::TryBefore(event);
}

bool CFileListBox::TakeUserSelection(wxCommandEvent& event) {
    // wxGTK sends the event from GTK's selection-changed signal, when the list already shows the
    // new row; whoever handles it reads that row.
    const int shown = GetSelection();
    if (m_applying || shown == wxNOT_FOUND || shown == m_reportedRow) return false;
    m_reportedRow = shown;
    event.SetInt(shown);
    event.SetString(wxString::FromUTF8(m_entries[shown]));
    return true;
}

bool CFileListBox::HandledAsKey() {
    // GTK and wxGTK make a double click of Enter and Space in a list before any key event is
    // made. Enter here is what it is anywhere in the window, the window's own key; Space is no key
    // of this list. Only the mouse double clicks.
    const ToolkitInput input = CurrentToolkitInput();
    if (input == ToolkitInput::kOther) return false;
    wxWindow* window = wxGetTopLevelParent(this);
    if (input == ToolkitInput::kEnterKey && window != nullptr) {
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(window);
        window->HandleWindowEvent(enter);
    }
    return true;
}

// ---- accessibility ----

void CFileListBox::SetName(const wxString& name) {
    wxListBox::SetName(name);
    UpdateAccessibility();
}

void CFileListBox::DoSetToolTip(wxToolTip* tip) {
    wxListBox::DoSetToolTip(tip);
    UpdateAccessibility();
}

void CFileListBox::UpdateAccessibility() {
    const wxString tip = GetToolTip() != nullptr ? GetToolTip()->GetTip() : wxString();
    SetAccessibleName(this, tip.empty() ? GetName() : tip, AccessibleRole::kKeep);
}

// ---- info window ----

void CFileListBox::CreateInfoWnd(const std::string& programFolder,
                                 const CVideoPreview* videoPreview, const CProductClient* texts) {
    if (m_pInfoWnd != nullptr) return;
    m_programFolder = programFolder;
    m_videoPreview = videoPreview;
    m_texts = texts;
    m_pInfoWnd = new CInfoWnd(this, texts);
    m_bInfoEnabled = InfoMarkerExists(programFolder);
}

std::string CFileListBox::GetFileInfoText() const {
    const int selection = GetSelection();
    if (selection == wxNOT_FOUND) return {};
    const int width = m_videoPreview ? m_videoPreview->GetVideoWidth() : 0;
    const int height = m_videoPreview ? m_videoPreview->GetVideoHeight() : 0;
    return ::GetFileInfoText(m_entries[selection], width, height, m_texts);
}

void CFileListBox::HoverAt(const wxPoint& clientPoint) {
    if (m_pInfoWnd == nullptr) return;
    int found = wxNOT_FOUND;
    if (m_bInfoEnabled) found = HitTest(clientPoint);
    if (found == wxNOT_FOUND || found >= static_cast<int>(m_entries.size())) {
        found = wxNOT_FOUND;
        m_nHoverItem = -1;
    } else if (found != m_nHoverItem) {
        SetSelection(found);
        // The owner shows the entry as for a click; a clip's size is known when it returns.
        wxCommandEvent select(wxEVT_LISTBOX);
        select.SetInt(found);
        select.SetString(wxString::FromUTF8(m_entries[found]));
        m_forwarding = true;
        SendToOwner(this, select);
        m_forwarding = false;
        m_pInfoWnd->SetInfo(GetFileInfoText());
        m_nHoverItem = found;
    }
    if (found == wxNOT_FOUND) {
        m_pInfoWnd->Hide();
        return;
    }
    m_pInfoWnd->Move(GetScreenPosition() + clientPoint + wxPoint(kInfoOffset, kInfoOffset));
    m_infoPlaced = true;
    m_pInfoWnd->Show();
    m_pInfoWnd->Raise();
}

void CFileListBox::MouseLeft() {
    if (m_pInfoWnd != nullptr) m_pInfoWnd->Hide();
}

void CFileListBox::ToggleInfo() {
    if (m_pInfoWnd == nullptr) return;
    if (m_bInfoEnabled) {
        m_pInfoWnd->Hide();
        m_bInfoEnabled = false;
        DeleteInfoMarker(m_programFolder);
        return;
    }
    // Before the first hover the window stands over the list's top-left corner.
    if (!m_infoPlaced) m_pInfoWnd->Move(GetScreenPosition());
    m_pInfoWnd->Show();
    m_pInfoWnd->Raise();
    m_bInfoEnabled = true;
    CreateInfoMarker(m_programFolder);
}

bool CFileListBox::HandleKey(int keyCode) {
    if (keyCode != WXK_DELETE && keyCode != WXK_LEFT && keyCode != WXK_RIGHT &&
        keyCode != WXK_INSERT && keyCode != WXK_NUMPAD_DELETE && keyCode != WXK_NUMPAD_INSERT)
        return false;
    if (m_entries.empty()) return false;
    const int entry = GetSelection();
    if (entry == wxNOT_FOUND) return true;
    if (keyCode == WXK_LEFT || keyCode == WXK_RIGHT) {
        wxCommandEvent turn(EVT_TURN_ENTRY);
        turn.SetInt(keyCode == WXK_RIGHT ? 90 : -90);
        SendToOwner(this, turn);
    } else {
        wxCommandEvent describe(EVT_SET_DESCRIPTION);
        describe.SetInt(entry);
        const bool insert = keyCode == WXK_INSERT || keyCode == WXK_NUMPAD_INSERT;
        describe.SetString(insert ? wxString::FromUTF8(InsertKeyDescription(m_entries[entry]))
                                  : wxString());
        SendToOwner(this, describe);
    }
    SetSelection(entry);
    return true;
}

void CFileListBox::OnMotion(wxMouseEvent& event) {
    HoverAt(event.GetPosition());
    event.Skip();
}

void CFileListBox::OnLeave(wxMouseEvent& event) {
    MouseLeft();
    event.Skip();
}

void CFileListBox::OnRightUp(wxMouseEvent& event) {
    ToggleInfo();
    event.Skip();
}

void CFileListBox::OnKeyDown(wxKeyEvent& event) {
    if (!HandleKey(event.GetKeyCode())) event.Skip();
}
