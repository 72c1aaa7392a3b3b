// What every GUI test executable shares: its main under a virtual display, events as a user's
// clicks and choices make them, and pictures of the screen.
#pragma once

#include <wx/choice.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/window.h>

#include <string>

/// Whether the tests run inside an active event loop of their own.
enum class GuiTestLoop {
    kNone,    ///< no loop is active; the tests run loops or yield where they need to
    kActive,  ///< one loop is active for the whole run, and closing the last frame ends nothing
};

/// Starts a wxWidgets application (with every image format), runs the tests inside it, and ends
/// it; the program's exit code. The clip player uses the plain X image sink, as Xvfb has neither
/// XVideo nor a GPU.
int RunGuiTests(int argc, char** argv, GuiTestLoop loop = GuiTestLoop::kNone);

/// Presses `button` as a click would: its button event to its own handlers.
void Click(wxWindow* button);

/// Chooses the entry at `position` in `choice` as the user would, event included.
void Choose(wxChoice* choice, int position);

/// A rectangle of the screen as the X server shows it, in screen coordinates (windows drawn by
/// other processes included).
wxImage Screenshot(const wxPoint& origin, const wxSize& size);

/// The part `rect` (client coordinates) of the window as the screen shows it.
wxImage Screenshot(const wxWindow* window, const wxRect& rect);

/// The window's client area as the screen shows it.
wxImage Screenshot(const wxWindow* window);

/// Saves `image` as a PNG file for people to look at; false when it could not be written.
bool SaveScreenshot(const wxImage& image, const std::string& path);
