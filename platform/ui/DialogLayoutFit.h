// Fitting a dialog template's layout to controls that need more room than it gives them.
#pragma once

#include <vector>

#include "LayoutRect.h"

/// What a control is to the fitting.
enum class LayoutRole {
    kControl,   ///< any control
    kGroupBox,  ///< a group box whose rectangle holds other controls (FitDialogLayout)
    kText,      ///< a one-line text that may widen within its row (FitToMinimumSizes)
    kEdit,      ///< a one-line edit that shares the free width at its row's end (FitDialogLayout)
};

/// One control: its designed rectangle (already in pixels), the least size it needs (0 for
/// none), and its role.
struct LayoutItem {
    LayoutRect design;
    int minWidth = 0;
    int minHeight = 0;
    LayoutRole role = LayoutRole::kControl;
};

/// The fitted rectangles, in the order of the items, and the dialog's client size.
struct FittedLayout {
    std::vector<LayoutRect> boxes;
    int clientWidth = 0;
    int clientHeight = 0;
};

/// Fits a dialog whose rows all grow alike. Keeps the design where it suffices. Vertically,
/// the whole layout is stretched by the one factor that gives every control at least its least
/// height, which keeps every gap, row and containment of the design. Horizontally, a control
/// that needs more width grows to the right and pushes whatever lies to its right in the same
/// rows along, keeping the designed gaps; group boxes widen around what they hold; left or right
/// edges that lined up in the design keep lining up; controls that reached the designed right
/// edge (within `edgeSlack` pixels) follow the new one, and the dialog widens to keep its right
/// margin. Nothing is ever made smaller. Texts count as any control. Then the edits of a row
/// share alike the width left free at the row's end (between its last control and the right
/// edge of its group box, or of the dialog, less the designed margin), moving what lies to their
/// right along.
FittedLayout FitDialogLayout(const std::vector<LayoutItem>& items, int clientWidth,
                             int clientHeight, int edgeSlack = 0);

/// Fits a window of a few rows of one-line controls beside tall ones, growing only the rows
/// that need it. A control short of its least height grows and moves what lies below it down by
/// as much, so nothing is clipped and nothing comes to overlap that did not before. Controls
/// that share a band of rows move together; a control that spans a band keeps its height. A
/// text is widened to its least width (never past its right neighbour's left edge) and centred
/// on the row of the control beside it that grew; other controls keep their width. The window
/// keeps its width and grows by the bands' growth. Group boxes count as any control.
FittedLayout FitToMinimumSizes(const std::vector<LayoutItem>& items, int clientWidth,
                               int clientHeight);
