// The angle and description in the description map's values.
#include <gtest/gtest.h>

#include "AlbumValue.h"

TEST(AlbumValue, AngleIsTheNumberAfterTheLastSemicolon) {
    struct Case {
        const char* value;
        int32_t angle;
    };
    // The angle is the digits right after the last semicolon, with an optional leading minus, up
    // to the first other character. Without a semicolon the whole value is read. A leading space
    // or plus, or no digits, gives 0. For example, 4294967386 - 2^32 = 90.
    const Case cases[] = {
        {"a;b;90", 90},       {"Hi", 0},      {"180", 180},  {"", 0},         {";", 0},
        {"x;270", 270},       {"x;-90", -90}, {"x;45", 45},  {"x;12abc", 12}, {"x; 90", 0},
        {"x;+90", 0},         {"x;-", 0},     {"x;9x;7", 7}, {"90;", 0},      {"x;0090", 90},
        {"x;4294967386", 90},  // wraps past 32 bits as the old conversion did
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ParseAlbumAngle(c.value), c.angle);
    }
}

TEST(AlbumValue, DescriptionIsTheTextBeforeTheLastSemicolon) {
    // The description is everything before the last semicolon, or empty when there is none.
    // MakeAlbumValue joins a description and an angle with one semicolon.
    EXPECT_EQ(AlbumDescription("a;b;90"), "a;b");
    EXPECT_EQ(AlbumDescription("Hi"), "");
    EXPECT_EQ(AlbumDescription(";0"), "");
    EXPECT_EQ(MakeAlbumValue("a;b", 270), "a;b;270");
    EXPECT_EQ(MakeAlbumValue("", -90), ";-90");
}
