// The main window's layout table and its controls' roles in the fitting.
#include "MainDialogLayout.h"

#include <array>

namespace {

using K = ControlKind;

// Rectangles are in dialog units within the 520 by 310 client area; the photo preview (1003) and
// video preview (1012) share one rectangle, and OnSelChangeList shows only one of them at a time.
constexpr std::array<ControlLayout, 20> kControls = {{
    {1004, K::kImageButton, {493, 1, 23, 21}, ""},
    {1005, K::kImageButton, {493, 36, 23, 21}, ""},
    {1007, K::kImageButton, {493, 172, 23, 21}, ""},
    {1006, K::kImageButton, {493, 206, 23, 21}, ""},
    {1001, K::kEdit, {7, 245, 509, 12}, ""},
    {1000, K::kListBox, {339, 17, 147, 210}, ""},
    {1002, K::kProgressBar, {7, 263, 509, 8}, "Progress1"},
    {1008, K::kLabel, {7, 233, 146, 8}, "PhotoDesc"},
    {1009, K::kImageButton, {493, 71, 23, 21}, ""},
    {1010, K::kImageButton, {493, 104, 23, 21}, ""},
    {1011, K::kImageButton, {493, 138, 23, 21}, ""},
    {1033, K::kLabel, {7, 5, 56, 8}, "AlbumName"},
    {1034, K::kEdit, {67, 2, 262, 12}, ""},
    {1003, K::kPhotoPreview, {7, 17, 322, 210}, ""},
    {1054, K::kLabel, {343, 5, 22, 8}, "Alias"},
    {1055, K::kEdit, {378, 2, 108, 12}, ""},
    {1056, K::kStatusLine, {7, 277, 509, 10}, "Static"},
    {1012, K::kVideoPreview, {7, 17, 322, 210}, ""},
    {1057, K::kLink, {7, 289, 116, 8}, "\xC2\xA9 Tessaray"},
    {1058, K::kLink, {182, 289, 334, 8}, ""},
}};

}  // namespace

std::span<const ControlLayout> MainDialogLayout() {
    return kControls;
}

// A linear search over the 20 entries; the first entry with the id wins, and an unknown id gives
// null.
const ControlLayout* FindControlLayout(int id) {
    for (const ControlLayout& control : kControls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

// For example, kStatusLine and kLink give kText, while kEdit, kListBox and both previews give
// kControl.
LayoutRole FitRole(ControlKind kind) {
    const bool text = kind == K::kLabel || kind == K::kStatusLine || kind == K::kLink;
    return text ? LayoutRole::kText : LayoutRole::kControl;
}
