// The main window's layout: every control's id, kind, rectangle in dialog units and template text,
// and the fitting of that layout to the minimum sizes the toolkit gives its controls.
#pragma once

#include <span>
#include <vector>

/// A rectangle, in dialog units in the table and in pixels when fitted.
struct LayoutRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
};

/// What kind of control a layout entry is.
enum class ControlKind {
    kImageButton,
    kEdit,
    kListBox,
    kProgressBar,
    kLabel,
    kStatusLine,
    kPhotoPreview,
    kVideoPreview,
    kLink,
};

/// One control of the main window.
struct ControlLayout {
    int id = 0;
    ControlKind kind = ControlKind::kLabel;
    LayoutRect rect;   ///< in dialog units
    const char* text;  ///< the template's placeholder text
};

/// The main window's client size in dialog units.
inline constexpr LayoutRect kMainDialogSize{0, 0, 520, 310};

/// The controls in template order, which is also the tab order.
std::span<const ControlLayout> MainDialogLayout();
/// The entry of control `id`; null when there is none.
const ControlLayout* FindControlLayout(int id);

/// Grows the pixel rectangles to the minimum sizes and moves what lies below a grown control
/// down by as much, so nothing is clipped and nothing comes to overlap that did not before.
/// Controls that share a band of rows move together; a control that spans a band keeps its
/// height. A label is widened to its minimum width (never past its right neighbour's left edge)
/// and centred on the row of the control beside it that grew. Gives the rectangles in the same
/// order and, in `extraHeight`, how much taller the window must be.
std::vector<LayoutRect> FitToMinimumSizes(std::span<const ControlLayout> controls,
                                          std::vector<LayoutRect> rects,
                                          std::span<const LayoutRect> minimumSizes,
                                          int& extraHeight);
