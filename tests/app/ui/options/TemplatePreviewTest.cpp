// Where the template preview goes in its frame.
#include <gtest/gtest.h>

#include "TemplatePreview.h"

TEST(TemplatePreview, FitsAndCentresOnOneAxis) {
    const struct {
        const char* name;
        int pictureWidth, pictureHeight, frameWidth, frameHeight;
        LayoutRect expected;
    } cases[] = {
        // Wider than the frame's shape: full width, centred vertically.
        {"wide", 200, 100, 150, 100, {0, 12, 150, 75}},
        // Taller: full height, centred horizontally at the top.
        {"tall", 100, 200, 150, 100, {50, 0, 50, 100}},
        // Square after fitting: centred vertically, at the left edge.
        {"square", 80, 80, 100, 100, {0, 0, 100, 100}},
        {"square in wide frame", 50, 50, 150, 100, {0, 0, 100, 100}},
        // Small pictures are enlarged.
        {"small", 10, 5, 100, 100, {0, 25, 100, 50}},
        // Odd halves are truncated.
        {"odd", 100, 201, 100, 100, {25, 0, 49, 100}},
        {"no height", 100, 0, 100, 100, {}},
        {"no frame", 100, 100, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            PlaceTemplatePreview(c.pictureWidth, c.pictureHeight, c.frameWidth, c.frameHeight),
            c.expected);
    }
}
