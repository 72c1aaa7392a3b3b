// The uninstaller: copy mode without any window, remove mode with its two message boxes.
#include <wx/app.h>

#include <cstdio>

#include "CopyMode.h"
#include "ProductClient.h"
#include "ProgramPrompt.h"
#include "RemoveMode.h"
#include "UninstallMode.h"

/// The application object, which is also the uninstaller's product client.
class CUninstApp : public wxApp, public CProductClient {
public:
    bool OnInit() override { return true; }
    int OnRun() override {
        g_pProductClient = this;
        SetProgramFolder();
        LoadTextTable();
        const std::unique_ptr<IPrompt> prompt = MakeProgramPrompt();
        RunRemoveMode(*prompt, *this);
        return 0;
    }
};

wxIMPLEMENT_APP_NO_MAIN(CUninstApp);

int main(int argc, char** argv) {
    CProductClient folder;
    folder.SetProgramFolder();
    // Copy mode needs no display: it copies, starts the copy and ends.
    if (IsCopyMode(argc, argv)) {
        if (Result<std::string> copied = RunCopyMode(folder.m_strFolder); !copied.ok()) {
            std::fprintf(stderr, "uninst: %s\n", copied.error().message.c_str());
        }
        return 0;
    }
    return wxEntry(argc, argv);
}
