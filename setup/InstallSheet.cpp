// The sheet builds the four pages in order and owns the Cancel question.
#include "InstallSheet.h"

#include <wx/sizer.h>

#include "FinishPage.h"
#include "LicensePage.h"
#include "ServerSetupPage.h"
#include "SetupStrings.h"
#include "WelcomePage.h"

// Stays empty until the destination page's Next accepts a folder; the finish page reads it, so
// installing depends on that Next having passed first.
std::string g_strInstallDir;

CInstallSheet::CInstallSheet(IPrompt& prompt, IFolderPicker& picker, std::string_view payload)
    : wxWizard(nullptr, wxID_ANY, "Install", wxNullBitmap, wxDefaultPosition,
               wxDEFAULT_DIALOG_STYLE),
      m_prompt(prompt) {
    // The pages are children of the sheet and are destroyed with it; the Chain calls below fix
    // both the Next and the Back order, so reordering pages means changing those calls too.
    m_welcomePage = new CWelcomePage(this);
    m_licensePage = new CLicensePage(this);
    m_folderPage = new CServerSetupPage(this, prompt, picker);
    m_finishPage = new CFinishPage(this, prompt, payload);
    wxWizardPageSimple::Chain(m_welcomePage, m_licensePage);
    wxWizardPageSimple::Chain(m_licensePage, m_folderPage);
    wxWizardPageSimple::Chain(m_folderPage, m_finishPage);
    // The size is given as 300 by 90 dialog units and converted to pixels for the current font, so
    // it matches the dialog-unit placements the pages use.
    SetPageSize(ConvertDialogToPixels(wxSize(300, 90)));
    GetPageAreaSizer()->Add(m_welcomePage);
    Bind(wxEVT_WIZARD_CANCEL, &CInstallSheet::OnCancel, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &CInstallSheet::OnPageChanged, this);
}

bool CInstallSheet::Run() {
    return RunWizard(m_welcomePage);
}

// Any answer other than Yes vetoes the event and keeps the wizard open.
void CInstallSheet::OnCancel(wxWizardEvent& event) {
    if (m_prompt.Show(LoadSetupString(kStrExitQuestion), PromptStyle::kYesNoQuestion) !=
        PromptAnswer::kYes) {
        event.Veto();
    }
}

// The welcome page, and any page not matched below, keeps the welcome title; Skip lets the event
// reach its other handlers.
void CInstallSheet::OnPageChanged(wxWizardEvent& event) {
    // The caption shows the page's title, as a wizard page's title does.
    int title = kStrWelcomeTitle;
    if (event.GetPage() == m_licensePage) title = kStrLicenseTitle;
    if (event.GetPage() == m_folderPage) title = kStrDestinationTitle;
    if (event.GetPage() == m_finishPage) title = kStrFinishTitle;
    SetTitle(wxString::FromUTF8(LoadSetupString(title)));
    event.Skip();
}
