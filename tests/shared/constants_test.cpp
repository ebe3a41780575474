// Start-up platform flag, version record and the Will-point formula.
#include "shared/constants.h"

#include <gtest/gtest.h>

// Checks a process-wide platform flag, a version map and a level formula. init_platform both
// stores the flag in IS_MOBILE and returns it, so each case reads the two. The flag outlives the
// test, which is why the last call sets a desktop name again.
TEST(Constants, MobileFlagFollowsTheOperatingSystemName) {
    struct Case {
        const char* os;
        bool mobile;
    };
    // The match is exact and respects case: "android" and the empty name both count as not mobile.
    const Case cases[] = {{"Linux", false},  {"Windows", false}, {"macOS", false},   {"Web", false},
                          {"Android", true}, {"iOS", true},      {"android", false}, {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Constants::init_platform(c.os), c.mobile) << c.os;
        EXPECT_EQ(Constants::IS_MOBILE, c.mobile) << c.os;
    }
    Constants::init_platform("Linux");
}

TEST(Constants, ClientVersionIsAFreshMapEachCall) {
    Dictionary v = Constants::client_version();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v.keys()[0].as_string(), "version");
    EXPECT_EQ(v.get_string("version"), "0.9.0");
    EXPECT_EQ(v.get_int("protocol"), 96);
    // After this line v holds three keys. A shared map would show three on the next call too,
    // instead of two.
    v["username"] = "someone";  // callers add their keys to it
    EXPECT_EQ(Constants::client_version().size(), 2u);
}

TEST(Constants, MaxWillPoints) {
    // The three values fit 50 + 2 * level: 52 for 1, 248 for 99. Level 0 gives 50, so it is not
    // raised to 1 first.
    EXPECT_EQ(Constants::get_max_wp(1), 52);
    EXPECT_EQ(Constants::get_max_wp(99), 248);
    EXPECT_EQ(Constants::get_max_wp(0), 50);
}
