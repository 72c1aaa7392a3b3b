// The wizard's own buttons carry the standard ids.
#include "WizardButtons.h"

void EnableNextButton(wxWizard* wizard, bool enable) {
    if (wxWindow* next = wizard->FindWindow(wxID_FORWARD)) next->Enable(enable);
}
