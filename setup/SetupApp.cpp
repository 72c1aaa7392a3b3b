// The setup program: runs the wizard once and ends; it reads no command line.
#include <wx/app.h>
#include <wx/utils.h>

#include "InstallSheet.h"
#include "ProgramPrompt.h"
#include "WxFolderPicker.h"
#include "setup_payload.h"

/// The application object: no main window, one wizard, then the end of the program.
class CSetupApp : public wxApp {
public:
    bool OnInit() override { return true; }
    int OnRun() override {
        const std::unique_ptr<IPrompt> prompt = MakeProgramPrompt();
        CWxFolderPicker picker;
        auto* sheet = new CInstallSheet(*prompt, picker, setup_payload());
        sheet->Run();
        sheet->Destroy();
        return 0;
    }
};

wxIMPLEMENT_APP(CSetupApp);
