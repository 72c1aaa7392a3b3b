// The Options dialog as the main window opens it.
#include "OptionsCommand.h"

#include "OptionsDlg.h"

void RunOptionsDialog(wxWindow* parent, const CProductClient& product, IPrompt& prompt) {
    COptionsDlg dialog(parent, product, prompt);
    dialog.LoadOptions();
    // The dialog saves the options itself; its result is not needed here.
    dialog.ShowModal();
}
