// Fitting a template's layout to controls that need more room: stretch and push, or grow rows.
#include <gtest/gtest.h>

#include <cmath>

#include "DialogLayoutFit.h"

namespace {

LayoutItem Control(LayoutRect box, int minWidth = 0, int minHeight = 0) {
    return {box, minWidth, minHeight, LayoutRole::kControl};
}
LayoutItem Group(LayoutRect box) {
    return {box, 0, 0, LayoutRole::kGroupBox};
}
LayoutItem Edit(LayoutRect box) {
    return {box, 0, 0, LayoutRole::kEdit};
}
LayoutItem Text(LayoutRect box, int minWidth = 0, int minHeight = 0) {
    return {box, minWidth, minHeight, LayoutRole::kText};
}

bool Overlap(const LayoutRect& a, const LayoutRect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

}  // namespace

TEST(DialogLayoutFit, KeepsADesignThatSuffices) {
    const std::vector<LayoutItem> items = {Group({10, 10, 200, 50}),
                                           Control({20, 30, 40, 16}, 30, 16),
                                           Control({70, 30, 60, 20}, 0, 12)};
    const FittedLayout fitted = FitDialogLayout(items, 220, 80);
    ASSERT_EQ(fitted.boxes.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(fitted.boxes[i], items[i].design) << i;
    EXPECT_EQ(fitted.clientWidth, 220);
    EXPECT_EQ(fitted.clientHeight, 80);
}

TEST(DialogLayoutFit, StretchesAllRowsForTheTallestNeed) {
    // Two rows of 20-pixel edits 30 pixels apart; the toolkit needs 30 pixels per edit.
    const std::vector<LayoutItem> items = {Control({10, 10, 50, 20}, 0, 30),
                                           Control({10, 40, 50, 20}, 0, 30),
                                           Control({70, 14, 40, 12}, 0, 10)};
    const FittedLayout fitted = FitDialogLayout(items, 120, 70);
    for (size_t i = 0; i < 2; ++i) EXPECT_GE(fitted.boxes[i].height, 30) << i;
    // The rows still do not touch, and the label stays beside its edit.
    EXPECT_LT(fitted.boxes[0].Bottom(), fitted.boxes[1].y);
    EXPECT_GT(fitted.boxes[2].y, fitted.boxes[0].y);
    EXPECT_LT(fitted.boxes[2].Bottom(), fitted.boxes[0].Bottom());
    EXPECT_EQ(fitted.clientHeight, static_cast<int>(std::lround(70 * 31.0 / 20)));
    // Widths and left edges are untouched.
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(fitted.boxes[i].x, items[i].design.x) << i;
        EXPECT_EQ(fitted.boxes[i].width, items[i].design.width) << i;
    }
}

TEST(DialogLayoutFit, AWideLabelPushesItsRowAndWidensGroupAndDialog) {
    const std::vector<LayoutItem> items = {
        Group({10, 10, 300, 40}),           // 0: the group of the row
        Control({20, 25, 20, 12}, 50, 12),  // 1: label that needs 50
        Control({45, 22, 100, 16}),         // 2: its edit, 5 to the right
        Control({150, 22, 150, 16}),        // 3: the next edit, 5 further
        Control({20, 60, 60, 16}),          // 4: a control in another row: stays
        Group({10, 80, 300, 30}),           // 5: another full-width group below: follows the edge
    };
    const FittedLayout fitted = FitDialogLayout(items, 320, 120);
    EXPECT_EQ(fitted.boxes[1], (LayoutRect{20, 25, 50, 12}));
    EXPECT_EQ(fitted.boxes[2], (LayoutRect{75, 22, 100, 16}));
    EXPECT_EQ(fitted.boxes[3], (LayoutRect{180, 22, 150, 16}));
    EXPECT_EQ(fitted.boxes[4], items[4].design);
    // The group keeps its 10-pixel margin right of what it holds; the dialog keeps its margin.
    EXPECT_EQ(fitted.boxes[0], (LayoutRect{10, 10, 330, 40}));
    EXPECT_EQ(fitted.boxes[5], (LayoutRect{10, 80, 330, 30}));
    EXPECT_EQ(fitted.clientWidth, 350);
    EXPECT_EQ(fitted.clientHeight, 120);
}

TEST(DialogLayoutFit, AGrownGroupPushesWhatStandsBesideIt) {
    const std::vector<LayoutItem> items = {
        Group({10, 10, 100, 30}),           // 0
        Control({20, 20, 80, 12}, 100, 0),  // 1: needs 20 more
        Control({120, 5, 50, 60}),          // 2: a frame beside the group
        Control({20, 50, 40, 12}),          // 3: below the group, beside the frame: stays
    };
    const FittedLayout fitted = FitDialogLayout(items, 180, 70);
    EXPECT_EQ(fitted.boxes[0], (LayoutRect{10, 10, 120, 30}));
    EXPECT_EQ(fitted.boxes[2], (LayoutRect{140, 5, 50, 60}));
    EXPECT_EQ(fitted.boxes[3], items[3].design);
    EXPECT_EQ(fitted.clientWidth, 200);
}

TEST(DialogLayoutFit, EdgesThatLinedUpKeepLiningUp) {
    // Two groups of the same width, one above the other, with edits in one column; only the
    // upper label needs more room. A frame beside both ends 2 pixels short of the right edge.
    const std::vector<LayoutItem> items = {
        Group({10, 10, 200, 30}),          // 0
        Control({20, 20, 30, 12}, 50, 0),  // 1: label that needs 20 more
        Control({60, 18, 40, 16}),         // 2: its edit
        Group({10, 50, 200, 30}),          // 3
        Control({20, 60, 30, 12}),         // 4: label that fits
        Control({60, 58, 40, 16}),         // 5: its edit, in the column of 2
        Control({160, 58, 50, 16}),        // 6: right-aligned with nothing but its group's edge
        Control({220, 10, 78, 70}),        // 7: frame beside the groups, 2 short of the edge
        Group({10, 90, 290, 30}),          // 8: full width
    };
    const FittedLayout fitted = FitDialogLayout(items, 310, 130, 2);
    EXPECT_EQ(fitted.boxes[2].x, 80);
    EXPECT_EQ(fitted.boxes[5].x, 80);  // the column stays a column
    // The labels had one right edge too; the lower one widens with the upper one.
    EXPECT_EQ(fitted.boxes[4], (LayoutRect{20, 60, 50, 12}));
    EXPECT_EQ(fitted.boxes[6].x, 180);  // pushed by its row's edit, which moved
    EXPECT_EQ(fitted.boxes[0].Right(), 230);
    EXPECT_EQ(fitted.boxes[3].Right(), 230);
    EXPECT_EQ(fitted.boxes[7].x, 240);
    EXPECT_EQ(fitted.boxes[7].Right(), 318);
    EXPECT_EQ(fitted.boxes[8].Right(), 318);
    EXPECT_EQ(fitted.clientWidth, 328);
}

TEST(DialogLayoutFit, EditsShareTheWidthLeftFreeAtTheirRowsEnd) {
    const std::vector<LayoutItem> items = {
        Group({10, 10, 200, 60}),          // 0
        Control({20, 20, 30, 12}, 80, 0),  // 1: a label that needs 50 more widens the group
        Control({60, 18, 140, 16}),        // 2: its control, which keeps its width
        Control({20, 45, 28, 12}),         // 3: the row below: label, edit, label, edit
        Edit({62, 42, 48, 16}),            // 4
        Control({120, 45, 30, 12}),        // 5
        Edit({160, 42, 38, 16}),           // 6: 12 from the group's edge
        Edit({20, 80, 50, 16}),            // 7: below the group, alone in its row
        Control({80, 80, 40, 16}),         // 8
    };
    const FittedLayout fitted = FitDialogLayout(items, 230, 100);
    EXPECT_EQ(fitted.boxes[2], (LayoutRect{110, 18, 140, 16}));
    EXPECT_EQ(fitted.boxes[0].Right(), 260);
    EXPECT_EQ(fitted.clientWidth, 280);
    // 50 pixels are free before the designed margin of 12: 25 for each edit.
    EXPECT_EQ(fitted.boxes[3], items[3].design);
    EXPECT_EQ(fitted.boxes[4], (LayoutRect{62, 42, 73, 16}));
    EXPECT_EQ(fitted.boxes[5], (LayoutRect{145, 45, 30, 12}));
    EXPECT_EQ(fitted.boxes[6], (LayoutRect{185, 42, 63, 16}));
    // In the dialog's own row the edit takes what the dialog's growth left free.
    EXPECT_EQ(fitted.boxes[7], (LayoutRect{20, 80, 100, 16}));
    EXPECT_EQ(fitted.boxes[8], (LayoutRect{130, 80, 40, 16}));
}

TEST(FitToMinimumSizes, KeepsADesignThatSuffices) {
    const std::vector<LayoutItem> items = {Text({10, 10, 40, 16}, 30, 16),
                                           Control({60, 8, 100, 20}, 0, 20)};
    const FittedLayout fitted = FitToMinimumSizes(items, 200, 100);
    ASSERT_EQ(fitted.boxes.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(fitted.boxes[i], items[i].design) << i;
    EXPECT_EQ(fitted.clientWidth, 200);
    EXPECT_EQ(fitted.clientHeight, 100);
}

TEST(FitToMinimumSizes, GrownRowsPushWhatIsBelowDownAndTextsFollow) {
    // A window in pixels: a row of label, edit, label and edit; a tall frame and list below it,
    // with a button spanning the first row and more; an edit row and a status line at the foot.
    const std::vector<LayoutItem> items = {
        Text({10, 10, 50, 16}, 80, 16),      // 0: label with room up to its edit at 100
        Control({100, 4, 200, 24}, 0, 34),   // 1: edit that needs 10 more
        Text({320, 10, 20, 16}, 200, 16),    // 2: label wider than the gap to its edit
        Control({360, 4, 100, 24}, 0, 30),   // 3: edit that needs 6 more: same band as 1
        Control({480, 2, 40, 40}),           // 4: button spanning the row: keeps its height
        Control({10, 34, 300, 200}),         // 5: frame below the row
        Control({320, 34, 140, 200}),        // 6: list below the row
        Control({10, 240, 500, 24}, 0, 34),  // 7: edit at the foot that needs 10 more
        Text({10, 270, 500, 16}),            // 8: status line below it
    };
    const FittedLayout fitted = FitToMinimumSizes(items, 530, 300);
    EXPECT_EQ(fitted.clientWidth, 530);
    EXPECT_EQ(fitted.clientHeight, 300 + 20);  // the two bands grow by 10 each
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(fitted.boxes[i].height, items[i].minHeight);
        EXPECT_LE(fitted.boxes[i].Bottom(), fitted.clientHeight);
        for (size_t j = i + 1; j < items.size(); ++j) {
            EXPECT_FALSE(Overlap(fitted.boxes[i], fitted.boxes[j])) << j;
        }
    }
    EXPECT_EQ(fitted.boxes[1], (LayoutRect{100, 4, 200, 34}));
    EXPECT_EQ(fitted.boxes[3], (LayoutRect{360, 4, 100, 30}));
    EXPECT_EQ(fitted.boxes[0], (LayoutRect{10, 15, 80, 16}));   // centred, widened in full
    EXPECT_EQ(fitted.boxes[2], (LayoutRect{320, 15, 40, 16}));  // stops at its edit
    EXPECT_EQ(fitted.boxes[4], items[4].design);
    EXPECT_EQ(fitted.boxes[5].y, 44);
    EXPECT_EQ(fitted.boxes[6].y, 44);
    EXPECT_EQ(fitted.boxes[7], (LayoutRect{10, 250, 500, 34}));
    EXPECT_EQ(fitted.boxes[8].y, 290);
}
