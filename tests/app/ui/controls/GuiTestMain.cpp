// The GUI tests run inside a wxWidgets application under a virtual display.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

int main(int argc, char** argv) {
    // Xvfb has neither XVideo nor a GPU: the software GL sink's picture never reaches the screen
    // image, the plain X image sink's does.
    setenv("GST_PLUGIN_FEATURE_RANK", "ximagesink:MAX", 0);
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 1;
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
