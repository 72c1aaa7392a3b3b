// The window tests run inside a wxWidgets application under a virtual display, with an event
// loop that the tests pump.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>

int main(int argc, char** argv) {
    // Xvfb has no XVideo: the clip preview uses the plain X image sink.
    setenv("GST_PLUGIN_FEATURE_RANK", "ximagesink:MAX", 0);
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 1;
    wxTheApp->CallOnInit();
    wxTheApp->SetExitOnFrameDelete(false);
    wxInitAllImageHandlers();
    int result = 0;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        result = RUN_ALL_TESTS();
    }
    wxEntryCleanup();
    return result;
}
