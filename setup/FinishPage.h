// The last wizard page: the launch box, and the installation when Finish is pressed.
#pragma once

#include <string_view>

#include <wx/checkbox.h>
#include <wx/wizard.h>

#include "IPrompt.h"

/// Finish page: offers Back and Finish; Finish installs into g_strInstallDir.
class CFinishPage : public wxWizardPageSimple {
public:
    CFinishPage(wxWizard* sheet, IPrompt& prompt, std::string_view payload);

    wxCheckBox* m_checkLaunch;

private:
    void OnSetActive(wxWizardEvent& event);
    void OnWizardFinish(wxWizardEvent& event);

    IPrompt& m_prompt;
    std::string_view m_payload;
};
