// Posting to the application object: it outlives every window, and wxWidgets queues CallAfter
// calls safely from any thread.
#include "WxUiBridge.h"

#include <wx/app.h>

std::shared_ptr<CUiBridge> MakeWxUiBridge() {
    return CUiBridge::Create([](CUiBridge::Task task) {
        if (wxAppConsole* app = wxAppConsole::GetInstance()) app->CallAfter(std::move(task));
    });
}
