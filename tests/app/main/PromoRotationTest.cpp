// The promotion line's turning: start position from the clock, show then advance, wrap round.
#include <gtest/gtest.h>

#include "PromoRotation.h"

TEST(PromoRotation, ThreeEntriesStartingAtTwo) {
    CPromoRotation rotation;
    rotation.Start(3, 3000000002u);      // 3000000002 % 3 == 2
    EXPECT_EQ(rotation.Current(3), 2u);  // at start
    std::vector<size_t> shown;
    for (int tick = 0; tick < 4; ++tick) {
        shown.push_back(rotation.Current(3).value());
        rotation.Advance();
    }
    EXPECT_EQ(shown, (std::vector<size_t>{2, 0, 1, 2}));
}

TEST(PromoRotation, EmptyListShowsNothingAndListThatShrankWraps) {
    CPromoRotation rotation;
    rotation.Start(0, 12345);
    EXPECT_EQ(rotation.Current(0), std::nullopt);
    rotation.Advance();
    EXPECT_EQ(rotation.Current(0), std::nullopt);
    EXPECT_EQ(rotation.Index(), 0u);
    rotation.Start(7, 6);
    EXPECT_EQ(rotation.Current(2), 0u);  // beyond a list that shrank: back at the first
}
