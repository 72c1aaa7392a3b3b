// The main window's layout table and the fitting to minimum sizes, without a display.
#include <gtest/gtest.h>

#include "MainDialogLayout.h"

namespace {

bool Overlap(const LayoutRect& a, const LayoutRect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

bool SharedPlace(int a, int b) {
    return (a == 1003 && b == 1012) || (a == 1012 && b == 1003);
}

}  // namespace

TEST(MainDialogLayout, TableHoldsTheControlsInsideTheWindowWithoutOverlap) {
    const auto layout = MainDialogLayout();
    ASSERT_EQ(layout.size(), 20u);
    EXPECT_EQ(layout.front().id, 1004);
    EXPECT_EQ(layout.back().id, 1058);
    for (size_t i = 0; i < layout.size(); ++i) {
        SCOPED_TRACE(layout[i].id);
        EXPECT_EQ(FindControlLayout(layout[i].id), &layout[i]);
        EXPECT_LE(layout[i].rect.Right(), kMainDialogSize.width);
        EXPECT_LE(layout[i].rect.Bottom(), kMainDialogSize.height);
        for (size_t j = i + 1; j < layout.size(); ++j) {
            EXPECT_EQ(Overlap(layout[i].rect, layout[j].rect),
                      SharedPlace(layout[i].id, layout[j].id))
                << layout[j].id;
        }
    }
    EXPECT_EQ(FindControlLayout(1), nullptr);
}

TEST(MainDialogLayout, GrownEditsPushLaterRowsDownAndLabelsFollow) {
    const auto layout = MainDialogLayout();
    // Pixels at 2 per dialog unit; every edit wants 34 pixels (24 given), the labels a little more
    // width than the template gives.
    std::vector<LayoutItem> items;
    for (const ControlLayout& control : layout) {
        const LayoutRect& r = control.rect;
        LayoutItem item{{r.x * 2, r.y * 2, r.width * 2, r.height * 2}};
        item.role = FitRole(control.kind);
        if (control.kind == ControlKind::kEdit) item.minHeight = 34;
        if (control.id == 1054) item.minWidth = 200;  // wider than the gap to the alias edit
        if (control.id == 1033) item.minWidth = 120;
        items.push_back(item);
    }
    const int clientHeight = kMainDialogSize.height * 2;
    const FittedLayout fitted = FitToMinimumSizes(items, kMainDialogSize.width * 2, clientHeight);
    EXPECT_EQ(fitted.clientWidth, kMainDialogSize.width * 2);
    const int extra = fitted.clientHeight - clientHeight;
    EXPECT_EQ(extra, 20);  // the album-name row and the description row grow by 10 each
    for (size_t i = 0; i < layout.size(); ++i) {
        SCOPED_TRACE(layout[i].id);
        EXPECT_GE(fitted.boxes[i].height, items[i].minHeight);
        EXPECT_LE(fitted.boxes[i].Bottom(), kMainDialogSize.height * 2 + extra);
        for (size_t j = i + 1; j < layout.size(); ++j) {
            EXPECT_EQ(Overlap(fitted.boxes[i], fitted.boxes[j]),
                      SharedPlace(layout[i].id, layout[j].id))
                << layout[j].id;
        }
    }
    auto at = [&](int id) { return fitted.boxes[FindControlLayout(id) - layout.data()]; };
    EXPECT_EQ(at(1034).height, 34);
    EXPECT_EQ(at(1003).y, 34 + 10);        // below the grown album-name row
    EXPECT_EQ(at(1033).y, 10 + 5);         // centred on the grown edit
    EXPECT_EQ(at(1033).width, 120);        // room enough before the edit at 134
    EXPECT_EQ(at(1054).width, 756 - 686);  // stops at the alias edit
    EXPECT_EQ(at(1004).y, 2);              // the Add button spans the row and stays
    EXPECT_EQ(at(1004).height, 42);
    EXPECT_EQ(at(1001).y, 490 + 10);
    EXPECT_EQ(at(1058).y, 578 + 20);
}
