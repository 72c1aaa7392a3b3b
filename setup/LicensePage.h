// The second wizard page: the license text and the agree box that gates Next.
#pragma once

#include <wx/checkbox.h>
#include <wx/wizard.h>

/// License page: the license text, and Next only while "I agree." is ticked.
class CLicensePage : public wxWizardPageSimple {
public:
    explicit CLicensePage(wxWizard* sheet);

    wxCheckBox* m_checkAgree;

private:
    void OnSetActive(wxWizardEvent& event);
    void OnAgree(wxCommandEvent& event);
    void UpdateButtons();
};
