// The info window: a small popup over the file list with the details of the entry under the mouse.
#pragma once

#include <string>

#include <wx/popupwin.h>

class CProductClient;
class wxStaticText;
class wxTextCtrl;

/// A popup with a thin border and no caption, hidden at creation, laid out in dialog units:
/// the info text (edit 1006, multi-line, disabled, no border) and the hint line (static 1005,
/// "CloseInfo" until the first SetInfo). Never resized; the file list moves and shows it. The
/// info edit, a costly control, is made when the window is first shown or given a text, so a
/// window that never shows costs the program's start nothing.
class CInfoWnd : public wxPopupWindow {
public:
    /// `texts` gives the hint's text (g_pProductClient when null; the key itself when missing).
    explicit CInfoWnd(wxWindow* parent, const CProductClient* texts = nullptr);

    /// Puts `text` into the info edit (its CR LF line ends shown as line breaks) and the text of
    /// CloseHelp into the hint line.
    void SetInfo(const std::string& text);

    /// The info text as shown (line ends as "\n").
    wxString GetInfo() const;
    /// The hint line's text.
    wxString GetHint() const;

    bool Show(bool show = true) override;

    wxTextCtrl* m_editInfo = nullptr;
    wxStaticText* m_hint = nullptr;

private:
    /// The info edit, made on the first call.
    wxTextCtrl* InfoEdit();

    const CProductClient* m_texts;
};
