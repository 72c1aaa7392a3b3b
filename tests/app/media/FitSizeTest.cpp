// The fitting rule's table, truncation and the sizes it leaves alone.
#include <gtest/gtest.h>

#include "FitSize.h"

TEST(FitSizeTest, FillsTheBoxKeepingTheShape) {
    struct Case {
        int32_t sourceWidth, sourceHeight, boxWidth, boxHeight, width, height;
    } cases[] = {
        {4000, 3000, 400, 300, 400, 300}, {4000, 3000, 100, 100, 100, 75},
        {3000, 4000, 400, 300, 225, 300}, {720, 480, 400, 300, 400, 266},
        {720, 576, 400, 300, 375, 300},   {50, 50, 100, 100, 100, 100},
        {176, 144, 400, 300, 366, 300},   {320, 240, 400, 300, 400, 300},
        {1, 100000, 400, 300, 0, 300},    {100000, 1, 400, 300, 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceWidth) + "x" + std::to_string(c.sourceHeight) + " in " +
                     std::to_string(c.boxWidth) + "x" + std::to_string(c.boxHeight));
        // Both outputs start at -1, so a result the call failed to write cannot match any row.
        int32_t width = -1;
        int32_t height = -1;
        FitSize(c.sourceWidth, c.sourceHeight, c.boxWidth, c.boxHeight, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST(FitSizeTest, LeavesTheResultAloneForAZeroOrNegativeHeight) {
    const int32_t cases[][4] = {
        {100, 0, 400, 300}, {100, 100, 400, 0}, {100, -5, 400, 300}, {100, 100, 400, -1}};
    for (const auto& c : cases) {
        // The starting values 7 and 9 are ones no case would produce, so matching them shows the
        // outputs were left untouched.
        int32_t width = 7;
        int32_t height = 9;
        FitSize(c[0], c[1], c[2], c[3], width, height);
        EXPECT_EQ(width, 7);
        EXPECT_EQ(height, 9);
    }
}
