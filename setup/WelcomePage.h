// The first wizard page: the greeting.
#pragma once

#include <wx/wizard.h>

/// Welcome page: string 1 beside the logo; offers Next only.
class CWelcomePage : public wxWizardPageSimple {
public:
    explicit CWelcomePage(wxWizard* sheet);

private:
    void OnSetActive(wxWizardEvent& event);
};
