// The promotion viewer: shows one of the promotion pages of its own folder until closed.
#include <wx/app.h>

#include <ctime>
#include <memory>

#include "MainFrame.h"
#include "ProductClient.h"
#include "WxShellOpener.h"

/// The application; its product client part only knows the program folder.
class CAdvApp : public wxApp, public CProductClient {
public:
    bool OnInit() override {
        SetProgramFolder();
        auto* frame = new CMainFrame(std::make_unique<CWxShellOpener>());
        frame->View()->OnInitialUpdate(m_strFolder, std::time(nullptr));
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(CAdvApp);
