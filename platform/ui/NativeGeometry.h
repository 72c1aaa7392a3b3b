// Waiting until a window's native (GTK) geometry has caught up with the size it was given.
#pragma once

#include <wx/window.h>

/// Lets the toolkit lay out and map `window` (processing only paint and size events, never user
/// input) until its native window is shown with the size wxWidgets gave it, for at most
/// `timeoutMs`. True when it got there. Media players that size their picture from the window
/// they find need this before they load.
bool WaitForNativeGeometry(wxWindow* window, int timeoutMs);
