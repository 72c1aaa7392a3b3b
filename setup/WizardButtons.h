// Enabling the wizard's Next/Finish button, as each page asks when it becomes active.
#pragma once

#include <wx/wizard.h>

/// Enables or disables the Next (or Finish) button of `wizard`.
void EnableNextButton(wxWizard* wizard, bool enable);
