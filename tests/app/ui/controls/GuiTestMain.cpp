// The controls' GUI tests run inside a wxWidgets application under a virtual display.
#include "GuiTest.h"

int main(int argc, char** argv) {
    return RunGuiTests(argc, argv);
}
