// XP totals keep the order they came in and only numbers.
#include "shared/xp_totals.h"

#include <gtest/gtest.h>

// Builds totals from a dictionary and edits them: fractions are cut (83.9 gives 83), text and null
// values are dropped, and the order of arrival is kept.
TEST(XpTotals, KeepsNumbersInTheirOrder) {
    const XpTotals totals = XpTotals::from_dict(Dictionary{
        {"hitpoints", 1154}, {"melee", 83.9}, {"archery", "many"}, {"will", Variant()}, {"mining", 0}});
    EXPECT_EQ(totals.entries(),
              (std::vector<XpTotals::Entry>{{"hitpoints", 1154}, {"melee", 83}, {"mining", 0}}));
    // A missing name reads as 0, like the stored 0 of mining; has() tells them apart.
    EXPECT_EQ(totals.get("archery"), 0);
    EXPECT_FALSE(totals.has("archery"));
    EXPECT_TRUE(totals.has("mining"));
}

TEST(XpTotals, SetKeepsAKnownNamesPlaceAndAppendsANewOne) {
    XpTotals totals = XpTotals::from_dict(Dictionary{{"melee", 10}, {"will", 20}});
    totals.set("melee", 15);
    totals.set("archery", 5);
    EXPECT_EQ(totals.entries(), (std::vector<XpTotals::Entry>{{"melee", 15}, {"will", 20}, {"archery", 5}}));
}
