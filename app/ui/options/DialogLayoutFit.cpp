// Layout fitting: one vertical stretch for all, and a left-to-right push for the widths.
#include "DialogLayoutFit.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

bool Contains(const LayoutBox& outer, const LayoutBox& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

bool RowsOverlap(const LayoutBox& a, const LayoutBox& b) {
    return a.y < b.Bottom() && b.y < a.Bottom();
}

}  // namespace

FittedLayout FitDialogLayout(const std::vector<LayoutItem>& items, int clientWidth,
                             int clientHeight) {
    const size_t count = items.size();
    FittedLayout fitted;
    fitted.boxes.resize(count);

    // One factor for all rows. The extra pixel keeps the rounding of top and bottom edges from
    // taking back what the factor gave.
    double stretch = 1.0;
    for (const LayoutItem& item : items) {
        if (!item.groupBox && item.design.height > 0 && item.minHeight > item.design.height) {
            stretch = std::max(stretch, (item.minHeight + 1.0) / item.design.height);
        }
    }
    for (size_t i = 0; i < count; ++i) {
        const LayoutBox& design = items[i].design;
        const int top = static_cast<int>(std::lround(design.y * stretch));
        const int bottom = static_cast<int>(std::lround(design.Bottom() * stretch));
        fitted.boxes[i].y = top;
        fitted.boxes[i].height = bottom - top;
    }
    fitted.clientHeight = static_cast<int>(std::lround(clientHeight * stretch));

    // Left edges move right only as far as what stands to their left in the same rows has grown;
    // a group box's right edge keeps its margin to the rightmost control it holds.
    std::vector<int> left(count, 0);
    std::vector<int> right(count, 0);
    std::vector<char> state(count, 0);  // 0 not done, 1 in progress, 2 done
    std::function<int(size_t)> rightOf = [&](size_t i) -> int {
        if (state[i] == 2) return right[i];
        if (state[i] == 1) return items[i].design.Right();  // a cycle cannot arise from a sane template
        state[i] = 1;
        const LayoutBox& design = items[i].design;
        int x = design.x;
        for (size_t j = 0; j < count; ++j) {
            const LayoutBox& other = items[j].design;
            if (j != i && other.Right() <= design.x && RowsOverlap(other, design)) {
                x = std::max(x, rightOf(j) + (design.x - other.Right()));
            }
        }
        int r = x + std::max(design.width, items[i].minWidth);
        if (items[i].groupBox) {
            for (size_t c = 0; c < count; ++c) {
                if (c != i && Contains(design, items[c].design)) {
                    r = std::max(r, rightOf(c) + (design.Right() - items[c].design.Right()));
                }
            }
        }
        left[i] = x;
        right[i] = r;
        state[i] = 2;
        return r;
    };
    int designRight = 0;
    int fittedRight = 0;
    for (size_t i = 0; i < count; ++i) {
        designRight = std::max(designRight, items[i].design.Right());
        fittedRight = std::max(fittedRight, rightOf(i));
    }
    for (size_t i = 0; i < count; ++i) {
        // Controls that reached the designed right edge (give or take a pixel) follow it out.
        if (items[i].design.Right() >= designRight - 1) {
            right[i] = std::max(right[i], items[i].design.Right() + fittedRight - designRight);
        }
        fitted.boxes[i].x = left[i];
        fitted.boxes[i].width = right[i] - left[i];
    }
    fitted.clientWidth = std::max(clientWidth, fittedRight + (clientWidth - designRight));
    return fitted;
}
