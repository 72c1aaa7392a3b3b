// The file list: the album's entries, four editing keys and the info window under the mouse.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/listbox.h>

#include "ControlEvents.h"

class CInfoWnd;
class CProductClient;
class CVideoPreview;

/// A single-selection list of the album's paths, in album order, never sorted.
///
/// The rows are held here (the model) and applied to the GTK list, never read back from it. The
/// selection is the row the list highlights, whoever changed it: GetSelection() asks the list, so
/// it never answers an older row than the one on screen. The owner sets rows and selection with
/// SetEntries / SetSelection (the wxListBox item functions keep the model in step too); an entry
/// deleted or inserted keeps the selection on its entry, and a row out of range selects nothing.
///
/// A selection by the user (click, keys, the list's own focus) reaches the owner as wxEVT_LISTBOX
/// (GetInt(): the row, GetString(): the path) once per new row: the list takes the row before any
/// handler runs, so the owner reads the new row from GetSelection() in its handler. A selection
/// event that reports the row the owner already knows ends at the list. Programmatic changes send
/// nothing, as with any wxListBox.
///
/// Keys, with at least one entry and a selected entry c (otherwise they do nothing):
/// Delete sends EVT_SET_DESCRIPTION with ""; Insert sends EVT_SET_DESCRIPTION with the file name
/// without its extension; Left and Right send EVT_TURN_ENTRY with -90 and 90; afterwards entry c
/// is selected again. Other keys move the selection as usual, from the row shown. Enter in the
/// list is the window's key (wxEVT_CHAR_HOOK with WXK_RETURN to the top-level window) and Space
/// does nothing: only a double click sends wxEVT_LISTBOX_DCLICK.
///
/// Info window: after CreateInfoWnd, a right click switches hover info on or off and keeps the
/// choice in the marker file "info" of the program folder. While it is on, the mouse over entry i
/// selects it (sending wxEVT_LISTBOX, so the owner shows it as for a click), puts its info text
/// into the info window and shows the window 10 pixels right of and below the cursor; the mouse
/// beyond the last entry or leaving the list hides it.
class CFileListBox : public wxListBox {
public:
    CFileListBox(wxWindow* parent, wxWindowID id = kFileListId,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CFileListBox() override;

    /// Replaces the rows with `paths` and selects `selection` (-1, or any row out of range, for
    /// none).
    void SetEntries(const std::vector<std::string>& paths, int selection = -1);
    /// The rows, in order.
    const std::vector<std::string>& GetEntries() const { return m_entries; }
    /// The selected row's path; "" with no selection.
    std::string GetSelectedPath() const;

    /// Selects row `n`; wxNOT_FOUND or a row out of range clears the selection. Sends no event.
    void SetSelection(int n) override;

    /// Creates the hidden info window (once; later calls do nothing) and switches hover info on
    /// when the marker file "info" exists in `programFolder` (ending in '/'). `videoPreview`
    /// supplies a clip's size for the info text (0 x 0 when null); `texts` the text table
    /// (g_pProductClient when null).
    void CreateInfoWnd(const std::string& programFolder,
                       const CVideoPreview* videoPreview = nullptr,
                       const CProductClient* texts = nullptr);
    /// Hover info is on.
    bool IsInfoEnabled() const { return m_bInfoEnabled; }
    /// The info window, null before CreateInfoWnd.
    CInfoWnd* GetInfoWnd() const { return m_pInfoWnd; }
    /// The info text of the selected entry ("" with none): see GetFileInfoText in FileInfoText.h.
    std::string GetFileInfoText() const;

    /// What the mouse, the right button and the keys do; the event handlers call these, and
    /// tests may too. `clientPoint` is in the list's client pixels.
    void HoverAt(const wxPoint& clientPoint);
    /// The mouse left the list: hides the info window.
    void MouseLeft();
    /// A right click: switches hover info off (hiding the window, deleting the marker) or on
    /// (showing the window at its last place with its last text, creating the marker).
    void ToggleInfo();
    /// Handles one of the four keys; false for any other key or an empty list (default handling).
    bool HandleKey(int keyCode);

    /// The accessible name: the tooltip text when one is set, else this name.
    void SetName(const wxString& name) override;

protected:
    /// Takes the user's new row before any handler of the selection event runs.
    bool TryBefore(wxEvent& event) override;
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;
    void DoDeleteOneItem(unsigned int n) override;
    void DoClear() override;
    void DoSetSelection(int n, bool select) override;
    void DoSetToolTip(wxToolTip* tip) override;

private:
    void ApplyToControl(int selection);
    /// A selection event from the toolkit: false when it brings no new row (it then ends here).
    bool TakeUserSelection(wxCommandEvent& event);
    /// A double click that the toolkit made of a key: handled as that key, true.
    bool HandledAsKey();
    void ReadRowsFromControl();
    void UpdateAccessibility();
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    std::vector<std::string> m_entries;
    int m_reportedRow = wxNOT_FOUND;  ///< the selected row as the owner last heard or set it
    bool m_applying = false;          ///< the control is being changed from the model
    bool m_forwarding = false;        ///< our own selection event is on its way to the owner

    CInfoWnd* m_pInfoWnd = nullptr;
    bool m_bInfoEnabled = false;
    int m_nHoverItem = -1;
    bool m_infoPlaced = false;  ///< the info window has been moved next to the cursor once
    std::string m_programFolder;
    const CVideoPreview* m_videoPreview = nullptr;
    const CProductClient* m_texts = nullptr;
};
