// The main window's layout table and its fitting to the toolkit's minimum sizes.
#include "MainDialogLayout.h"

#include <algorithm>
#include <array>

namespace {

using K = ControlKind;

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

struct Band {
    int top = 0;
    int bottom = 0;
    int growth = 0;
};

bool IsText(ControlKind kind) {
    return kind == K::kLabel || kind == K::kStatusLine || kind == K::kLink;
}

}  // namespace

std::span<const ControlLayout> MainDialogLayout() {
    return kControls;
}

const ControlLayout* FindControlLayout(int id) {
    for (const ControlLayout& control : kControls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

std::vector<LayoutRect> FitToMinimumSizes(std::span<const ControlLayout> controls,
                                          std::vector<LayoutRect> rects,
                                          std::span<const LayoutRect> minimumSizes,
                                          int& extraHeight) {
    const size_t count = rects.size();
    std::vector<int> growth(count, 0);
    std::vector<Band> bands;
    for (size_t i = 0; i < count; ++i) {
        growth[i] = std::max(0, minimumSizes[i].height - rects[i].height);
        if (growth[i] > 0) bands.push_back({rects[i].y, rects[i].Bottom(), growth[i]});
    }
    // Grown controls whose rows overlap form one band that grows by its largest growth.
    std::sort(bands.begin(), bands.end(),
              [](const Band& a, const Band& b) { return a.top < b.top; });
    std::vector<Band> merged;
    for (const Band& band : bands) {
        if (!merged.empty() && band.top < merged.back().bottom) {
            merged.back().bottom = std::max(merged.back().bottom, band.bottom);
            merged.back().growth = std::max(merged.back().growth, band.growth);
        } else {
            merged.push_back(band);
        }
    }
    auto shiftAt = [&merged](int y) {
        int shift = 0;
        for (const Band& band : merged) {
            if (band.bottom <= y) shift += band.growth;
        }
        return shift;
    };

    std::vector<LayoutRect> fitted = rects;
    for (size_t i = 0; i < count; ++i) {
        LayoutRect& rect = fitted[i];
        rect.y = rects[i].y + shiftAt(rects[i].y);
        rect.height = rects[i].height + growth[i];
        if (growth[i] == 0 && IsText(controls[i].kind)) {
            // A label on the row of a grown edit stays centred on it.
            for (const Band& band : merged) {
                if (band.top <= rects[i].y && rects[i].Bottom() <= band.bottom) {
                    rect.y += band.growth / 2;
                }
            }
        }
        if (IsText(controls[i].kind) && minimumSizes[i].width > rect.width) {
            // Widened up to the next control on its right, never over it.
            int limit = minimumSizes[i].width;
            for (size_t j = 0; j < count; ++j) {
                const bool sameRows =
                    rects[j].y < rects[i].Bottom() && rects[i].y < rects[j].Bottom();
                if (j != i && sameRows && rects[j].x >= rects[i].Right()) {
                    limit = std::min(limit, rects[j].x - rects[i].x);
                }
            }
            rect.width = std::max(rect.width, limit);
        }
    }
    extraHeight = 0;
    for (const Band& band : merged) extraHeight += band.growth;
    return fitted;
}
