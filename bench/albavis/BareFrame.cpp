// bare-frame: the peer of albavis' start: a plain wxFrame started the same way, shown, then ended.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 1;
    wxTheApp->CallOnInit();
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bare");
        frame->SetClientSize(1040, 660);
        frame->Show();
        while (!frame->IsShownOnScreen()) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
        }
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    wxEntryCleanup();
    return 0;
}
