// Options... and the Options button: the Options dialog run modally.
#pragma once

class CProductClient;
class IPrompt;
class wxWindow;

/// Makes the Options dialog over `parent`, loads options.cfg of the program folder into it and
/// runs it; the dialog saves the options itself.
void RunOptionsDialog(wxWindow* parent, const CProductClient& product, IPrompt& prompt);
