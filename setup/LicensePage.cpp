// License page: the text is the program's license resource, exactly its bytes.
#include "LicensePage.h"

#include <wx/textctrl.h>

#include "PageLayout.h"
#include "SetupStrings.h"
#include "WizardButtons.h"

// The check box is created before the text and the text is moved after it, so Tab reaches the box
// first; the box starts unticked, so Next stays off until the user ticks it.
CLicensePage::CLicensePage(wxWizard* sheet) : wxWizardPageSimple(sheet) {
    m_checkAgree = new wxCheckBox(this, 1001, wxString::FromUTF8(LoadSetupString(kStrAgree)));
    PlaceInDialogUnits(m_checkAgree, 107, 71, 180, 11);
    const std::string_view license = LicenseResource();
    // The length is passed with the data because the resource is a string_view, which need not end
    // in a NUL.
    auto* text = new wxTextCtrl(this, 1000, wxString::FromUTF8(license.data(), license.size()),
                                wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL | wxBORDER_SUNKEN);
    PlaceInDialogUnits(text, 107, 7, 186, 59);
    // Tab order follows the template: the check box first, then the text.
    text->MoveAfterInTabOrder(m_checkAgree);
    AddLogo(this);
    m_checkAgree->Bind(wxEVT_CHECKBOX, &CLicensePage::OnAgree, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &CLicensePage::OnSetActive, this);
}

// Next is one button shared by all pages, so it is set to the box's state each time this page
// shows and each time the box changes; after Back the tick is kept and Next stays on.
void CLicensePage::UpdateButtons() {
    EnableNextButton(static_cast<wxWizard*>(GetParent()), m_checkAgree->GetValue());
}

void CLicensePage::OnSetActive(wxWizardEvent& event) {
    UpdateButtons();
    event.Skip();
}

void CLicensePage::OnAgree(wxCommandEvent&) {
    UpdateButtons();
}
