// Destination page: the logic lives in DestinationFolder; the page only shows and asks.
#include "ServerSetupPage.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include "DestinationFolder.h"
#include "InstallSheet.h"
#include "PageLayout.h"
#include "SetupStrings.h"
#include "WizardButtons.h"

// The field starts with DefaultDestination's folder and is checked only when Next is pressed, so
// any typed text is allowed until then.
CServerSetupPage::CServerSetupPage(wxWizard* sheet, IPrompt& prompt, IFolderPicker& picker)
    : wxWizardPageSimple(sheet), m_prompt(prompt), m_picker(picker) {
    auto* browse = new wxButton(this, 1010, wxString::FromUTF8(LoadSetupString(kStrBrowse)));
    PlaceInDialogUnits(browse, 243, 69, 50, 12);
    m_folder = new wxTextCtrl(this, 1009, wxString::FromUTF8(DefaultDestination()));
    PlaceInDialogUnits(m_folder, 113, 69, 125, 12);
    auto* text =
        new wxStaticText(this, 1011, wxString::FromUTF8(LoadSetupString(kStrDestinationText)));
    PlaceInDialogUnits(text, 113, 7, 180, 54);
    text->Wrap(text->GetSize().GetWidth());
    // Tab goes from Browse to the folder field.
    m_folder->MoveAfterInTabOrder(browse);
    AddLogo(this);
    browse->Bind(wxEVT_BUTTON, &CServerSetupPage::OnBrowse, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &CServerSetupPage::OnSetActive, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &CServerSetupPage::OnWizardNext, this);
}

// The browser opens with no starting folder; when it returns nothing, as on cancel, the field
// keeps its text, and a chosen folder is shown as DestinationFromBrowser turns it.
void CServerSetupPage::OnBrowse(wxCommandEvent&) {
    const std::optional<std::string> chosen =
        m_picker.PickFolder(LoadSetupString(kStrBrowserTitle), std::string());
    if (chosen) m_folder->SetValue(wxString::FromUTF8(DestinationFromBrowser(*chosen)));
}

void CServerSetupPage::OnSetActive(wxWizardEvent& event) {
    // Reached by Next from an agreed license or by Back from the finish page: Next is offered.
    EnableNextButton(static_cast<wxWizard*>(GetParent()), true);
    event.Skip();
}

// Changes going Back, and events for any page but this one, pass unchecked, so Back always works.
void CServerSetupPage::OnWizardNext(wxWizardEvent& event) {
    if (!event.GetDirection() || event.GetPage() != this) {
        event.Skip();
        return;
    }
    // On failure string 31 is shown and the veto keeps the wizard on this page with
    // g_strInstallDir unchanged; on success the stored folder is the one CheckDestination returns,
    // not the raw field text.
    const Result<std::string> folder = CheckDestination(m_folder->GetValue().utf8_string());
    if (!folder.ok()) {
        m_prompt.Show(LoadSetupString(kStrCannotCreateFolder), PromptStyle::kOkWarning);
        event.Veto();
        return;
    }
    g_strInstallDir = folder.value();
    event.Skip();
}
