// Fitting a dialog template's layout to controls that need more room than it gives them.
#pragma once

#include <vector>

/// A rectangle in pixels.
struct LayoutBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool operator==(const LayoutBox&) const = default;
};

/// One control: its designed rectangle (already in pixels), the least size it needs (0 for
/// none), and whether it is a group box whose rectangle holds other controls.
struct LayoutItem {
    LayoutBox design;
    int minWidth = 0;
    int minHeight = 0;
    bool groupBox = false;
};

/// The fitted rectangles, in the order of the items, and the dialog's client size.
struct FittedLayout {
    std::vector<LayoutBox> boxes;
    int clientWidth = 0;
    int clientHeight = 0;
};

/// Keeps the design where it suffices. Vertically, the whole layout is stretched by the one
/// factor that gives every control at least its least height, which keeps every gap, row and
/// containment of the design. Horizontally, a control that needs more width grows to the right
/// and pushes whatever lies to its right in the same rows along, keeping the designed gaps; group
/// boxes widen around what they hold; left or right edges that lined up in the design keep
/// lining up; controls that reached the designed right edge (within `edgeSlack` pixels) follow
/// the new one, and the dialog widens to keep its right margin. Nothing is ever made smaller.
FittedLayout FitDialogLayout(const std::vector<LayoutItem>& items, int clientWidth,
                             int clientHeight, int edgeSlack = 0);
