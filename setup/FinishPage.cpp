// Finish page: the install sequence runs inside the Finish press; the wizard closes after it.
#include "FinishPage.h"

#include <wx/stattext.h>
#include <wx/utils.h>

#include "InstallSequence.h"
#include "InstallSheet.h"
#include "PageLayout.h"
#include "SetupStrings.h"
#include "WizardButtons.h"

CFinishPage::CFinishPage(wxWizard* sheet, IPrompt& prompt, std::string_view payload)
    : wxWizardPageSimple(sheet), m_prompt(prompt), m_payload(payload) {
    auto* text = new wxStaticText(this, 1013, wxString::FromUTF8(LoadSetupString(kStrFinishText)));
    PlaceInDialogUnits(text, 113, 7, 180, 44);
    text->Wrap(text->GetSize().GetWidth());
    m_checkLaunch = new wxCheckBox(this, 1017, wxString::FromUTF8(LoadSetupString(kStrLaunch)));
    PlaceInDialogUnits(m_checkLaunch, 111, 68, 174, 10);
    AddLogo(this);
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &CFinishPage::OnSetActive, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &CFinishPage::OnWizardFinish, this);
}

void CFinishPage::OnSetActive(wxWizardEvent& event) {
    EnableNextButton(static_cast<wxWizard*>(GetParent()), true);
    event.Skip();
}

void CFinishPage::OnWizardFinish(wxWizardEvent& event) {
    event.Skip();
    if (!event.GetDirection() || event.GetPage() != this) return;
    // Every outcome ends the wizard; the sequence itself has shown what there is to show.
    wxBusyCursor busy;
    CInstallSequence(m_prompt, m_payload).Run(g_strInstallDir, m_checkLaunch->GetValue());
}
