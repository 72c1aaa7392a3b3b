// The Options dialog as the main window opens it.
#include "OptionsCommand.h"

void RunOptionsDialog(wxWindow*, const CProductClient&, IPrompt&) {}
