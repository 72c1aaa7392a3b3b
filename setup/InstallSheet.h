// The setup wizard: welcome, license, destination and finish pages, with the Cancel question.
#pragma once

#include <string>
#include <string_view>

#include <wx/wizard.h>

#include "IFolderPicker.h"
#include "IPrompt.h"

class CWelcomePage;
class CLicensePage;
class CServerSetupPage;
class CFinishPage;

/// The installation folder: set by the destination page's Next, read by the finish page.
extern std::string g_strInstallDir;

/// The wizard sheet. Cancel, Escape and the close box ask string 27 and go on only on Yes.
class CInstallSheet : public wxWizard {
public:
    /// `payload` is the payload archive to install; it must outlive the sheet.
    CInstallSheet(IPrompt& prompt, IFolderPicker& picker, std::string_view payload);

    /// Runs the wizard from the welcome page until it closes.
    bool Run();

    CWelcomePage* m_welcomePage;
    CLicensePage* m_licensePage;
    CServerSetupPage* m_folderPage;
    CFinishPage* m_finishPage;

private:
    void OnCancel(wxWizardEvent& event);
    void OnPageChanged(wxWizardEvent& event);

    IPrompt& m_prompt;
};
