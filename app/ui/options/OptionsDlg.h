// The Options dialog: shows the options record for editing and saves it to options.cfg.
#pragma once

#include <array>
#include <string>

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include "Options.h"

class CProductClient;
class IPrompt;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxInitDialogEvent;
class wxKeyEvent;
class wxPaintEvent;
class wxTextCtrl;

/// The Options dialog, which also holds the options record. Make one, call LoadOptions, then
/// ShowModal (its result need not be used). Save corrects out-of-range numbers, writes
/// options.cfg and ends with wxID_OK; Cancel, Escape and the close box end with wxID_CANCEL and
/// Enter with wxID_OK, none of them storing anything. A save that fails is shown through the
/// prompt and the dialog stays open with what the user typed.
class COptionsDlg : public wxDialog, public COptions {
public:
    /// Creates the dialog, hidden, with all its controls laid out. `product` gives the program
    /// folder (options.cfg and html/ are found in it) and the texts; `product` and `prompt` must
    /// outlive the dialog. `parent` may be null.
    COptionsDlg(wxWindow* parent, const CProductClient& product, IPrompt& prompt);
    ~COptionsDlg() override;

    /// Draws the preview picture of the template that the template list shows; the frame is only
    /// cleared when none is chosen or its preview.jpg cannot be read.
    void ShowTemplatePreview();
    /// The preview picture as last drawn (invalid when none) and its top-left corner in the frame.
    const wxBitmap& PreviewBitmap() const { return m_previewBitmap; }
    wxPoint PreviewPosition() const { return m_previewPosition; }

    /// Fills the controls from the record; runs when the dialog is shown.
    void OnInitDialog(wxInitDialogEvent& event);
    /// Reads, corrects and saves the controls' values, then closes; on failure shows the error
    /// and stays open.
    void OnSave(wxCommandEvent& event);
    /// Closes without storing anything.
    void OnCancelButton(wxCommandEvent& event);
    /// Enables the large-picture edits while the second mode ("specified size") is chosen.
    void OnSelChangeLargeMode(wxCommandEvent& event);
    /// Redraws the preview for the newly chosen template.
    void OnSelChangeTemplate(wxCommandEvent& event);

    // The controls, named by what they show; their window ids are those of the dialog template.
    wxCheckBox* m_btnPrivate = nullptr;
    wxTextCtrl* m_editLargeWidth = nullptr;
    wxTextCtrl* m_editLargeQuality = nullptr;
    wxTextCtrl* m_editLargeHeight = nullptr;
    wxChoice* m_comboLargeMode = nullptr;
    wxWindow* m_staticPreview = nullptr;
    wxChoice* m_comboTemplate = nullptr;
    wxTextCtrl* m_editRows = nullptr;
    wxTextCtrl* m_editCols = nullptr;
    wxTextCtrl* m_editThumbWidth = nullptr;
    wxTextCtrl* m_editThumbHeight = nullptr;
    wxTextCtrl* m_editThumbQuality = nullptr;
    wxTextCtrl* m_editMediumWidth = nullptr;
    wxTextCtrl* m_editMediumHeight = nullptr;
    wxTextCtrl* m_editMediumQuality = nullptr;
    wxTextCtrl* m_editUrl = nullptr;
    wxTextCtrl* m_editEmail = nullptr;
    wxTextCtrl* m_editPassword = nullptr;
    wxButton* m_btnSave = nullptr;
    wxButton* m_btnCancel = nullptr;

private:
    void CreateControls();
    std::array<wxTextCtrl*, 11> NumberEdits() const;
    void EnableLargeEdits(bool enable);
    wxBitmap LoadPreview(const std::string& name, const wxSize& frame, wxPoint& position) const;
    void EndDialogWith(int returnCode);
    void OnCharHook(wxKeyEvent& event);
    void OnPaintPreview(wxPaintEvent& event);

    const CProductClient& m_product;
    IPrompt& m_prompt;
    // The preview as drawn: the template and frame size it was made for, the fitted picture and
    // its place in the frame.
    std::string m_previewName;
    wxSize m_previewFrameSize;
    wxBitmap m_previewBitmap;
    wxPoint m_previewPosition;
};
