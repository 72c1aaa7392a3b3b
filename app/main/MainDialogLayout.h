// The main window's layout: every control's id, kind, rectangle in dialog units and template text,
// and what each kind is to the fitting of that layout to the toolkit's minimum sizes.
#pragma once

#include <span>

#include "DialogLayoutFit.h"
#include "LayoutRect.h"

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

/// What a control of `kind` is to FitToMinimumSizes: labels, the status line and the links are
/// texts that widen within their row and centre on a grown neighbour; the rest are controls.
LayoutRole FitRole(ControlKind kind);
