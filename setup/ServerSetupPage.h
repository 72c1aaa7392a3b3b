// The third wizard page: the destination folder, with a folder browser and the Next check.
#pragma once

#include <wx/textctrl.h>
#include <wx/wizard.h>

#include "IFolderPicker.h"
#include "IPrompt.h"

/// Destination page: proposes the default folder; Next proves the folder can be created and
/// stores it in g_strInstallDir, or shows string 31 and stays.
class CServerSetupPage : public wxWizardPageSimple {
public:
    CServerSetupPage(wxWizard* sheet, IPrompt& prompt, IFolderPicker& picker);

    wxTextCtrl* m_folder;

private:
    void OnBrowse(wxCommandEvent& event);
    void OnSetActive(wxWizardEvent& event);
    void OnWizardNext(wxWizardEvent& event);

    IPrompt& m_prompt;
    IFolderPicker& m_picker;
};
