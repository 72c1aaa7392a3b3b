// The window tests run inside a wxWidgets application under a virtual display, with an event
// loop that the tests pump.
#include "GuiTest.h"

int main(int argc, char** argv) {
    return RunGuiTests(argc, argv, GuiTestLoop::kActive);
}
