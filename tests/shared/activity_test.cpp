// Facings of steps, direction vectors and the activity tables.
#include "shared/activity.h"

#include <gtest/gtest.h>

#include <cmath>

// Facings run clockwise from east at 0, with y growing downwards: 2 is south, 4 west, 6 north.
// Only the signs of the step matter, so (10,10) to (0,11), a step of -10 and +1, is south-west, 3.
// No step at all gives 2.
TEST(Activity, FacingOfAStep) {
    struct Case {
        Vector2i from, to;
        int facing;
    };
    const Case cases[] = {
        {{10, 10}, {10, 10}, 2}, {{10, 10}, {14, 3}, 7},  {{10, 10}, {20, 10}, 0},
        {{10, 10}, {11, 11}, 1}, {{10, 10}, {10, 90}, 2}, {{10, 10}, {0, 11}, 3},
        {{10, 10}, {9, 10}, 4},  {{10, 10}, {3, 2}, 5},   {{10, 10}, {10, 0}, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(Activity::facing(c.from, c.to), c.facing) << c.to.to_string();
}

TEST(Activity, DirectionVectorsAreUnitAndClamped) {
    // The length of each component of a diagonal unit vector, about 0.7071. Out-of-range facings
    // are clamped, not wrapped: 9 becomes 7 rather than 1, and -2 becomes 0 rather than 6.
    const double d = std::sqrt(0.5);
    EXPECT_TRUE(Activity::dir_vector(9).is_equal_approx({d, -d}));  // clamped to north-east
    EXPECT_TRUE(Activity::dir_vector(-2).is_equal_approx({1, 0}));  // clamped to east
    EXPECT_TRUE(Activity::dir_vector(2).is_equal_approx({0, 1}));
    EXPECT_TRUE(Activity::dir_vector(5).is_equal_approx({-d, -d}));
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(Activity::dir_vector(i).length(), 1.0, 1e-12);
}

// Entries with no match give a neutral value: NONE for a station, an empty string for a tool or
// effect.
TEST(Activity, Tables) {
    EXPECT_EQ(Activity::station_activity("furnace"), Activity::SMELT);
    EXPECT_EQ(Activity::station_activity("cook_fire"), Activity::COOK);
    EXPECT_EQ(Activity::station_activity("bank"), Activity::NONE);
    EXPECT_EQ(Activity::tool_item(Activity::CHOP), "woodcutting_axe");
    EXPECT_EQ(Activity::tool_item(Activity::CRAFT), "hammer");
    EXPECT_EQ(Activity::tool_item(Activity::STUNNED), "");
    EXPECT_EQ(Activity::tool_item(Activity::NONE), "");
    EXPECT_EQ(Activity::target_fx(Activity::ROD), "splash");
    EXPECT_EQ(Activity::target_fx(Activity::FARM), "chips");
    EXPECT_EQ(Activity::target_fx(Activity::SPIN), "");
}
