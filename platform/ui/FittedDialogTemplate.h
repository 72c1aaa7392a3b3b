// A dialog template's controls placed at their rectangles, grown where the toolkit needs more
// room than the template gives.
#pragma once

#include <wx/window.h>

#include <vector>

#include "DialogLayoutFit.h"
#include "DialogUnits.h"

/// One control of a template: its window, its rectangle (dialog units of the dialog's font), the
/// least size in pixels it needs to show whole (0 for none) and its role in the fitting.
struct TemplateControl {
    wxWindow* window;
    DialogRect rect;
    wxSize least;
    LayoutRole role = LayoutRole::kControl;
};

/// Fits the controls with FitDialogLayout into a client area designed as `clientSize` (dialog
/// units; `edgeSlack` in pixels as there), moves and sizes each control to its fitted rectangle
/// and sizes the dialog's client area to hold them.
void PlaceFittedTemplate(wxWindow* dialog, const std::vector<TemplateControl>& controls,
                         const wxSize& clientSize, int edgeSlack = 0);
