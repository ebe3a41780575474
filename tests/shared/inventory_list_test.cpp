// The inventory list read from what the server sends: odd entries become empty slots, the
// list never grows past its slots, and the list form panels take comes back out.
#include "shared/inventory_list.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

// The case entry goes in at index 1, behind a nil, so the test also proves that the array position
// picks the slot. "a stack" claims slot 0, yet it must come back from slot 1 while slot 0 stays
// empty.
TEST(InventoryList, EachEntryShapeReadsAsItsSlot) {
    struct Case {
        const char* what;
        Variant entry;
        // Two kinds of nothing are kept apart: std::nullopt here means an empty slot, while an
        // InventoryItem whose quantity is nullopt is a filled slot of unknown size.
        std::optional<InventoryItem> slot;
    };
    const std::vector<Case> cases = {
        {"a stack", Dictionary{{"slot", 0}, {"item_id", "bread"}, {"quantity", 3}},
         InventoryItem{"bread", 3}},
        {"no quantity", Dictionary{{"item_id", "bread"}}, InventoryItem{"bread", std::nullopt}},
        {"a quantity of another type", Dictionary{{"item_id", "bread"}, {"quantity", "3"}},
         InventoryItem{"bread", std::nullopt}},
        {"nil", Variant(), std::nullopt},
        {"not a map", Variant(7), std::nullopt},
        {"no item id", Dictionary{{"quantity", 3}}, std::nullopt},
        {"an empty item id", Dictionary{{"item_id", ""}, {"quantity", 3}}, std::nullopt},
        {"an item id that is no string", Dictionary{{"item_id", 12}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InventoryList list = InventoryList::from_entries(Array{Variant(), c.entry});
        EXPECT_FALSE(list.slot(0));
        EXPECT_EQ(list.slot(1), c.slot);
    }
}

TEST(InventoryList, KeepsOnlyItsSlotsAndAnswersOutsideThemWithNothing) {
    LogCapture log;
    Array entries;
    for (int i = 0; i < 40; ++i) entries.push_back(Dictionary{{"item_id", "coins"}, {"quantity", 1}});
    const InventoryList list = InventoryList::from_entries(entries);
    EXPECT_TRUE(log.has("[InventoryList] Inventory of 40 entries; only the first 27 are slots."));
    // One coin per entry makes the sum equal the number of entries kept, so 27 shows that the
    // other 13 were dropped.
    EXPECT_EQ(list.count_of("coins"), 27);
    // Valid slots run from 0 to 26, so -1 and 27 are the nearest indices on either side.
    EXPECT_FALSE(list.slot(-1));
    EXPECT_FALSE(list.slot(27));
    EXPECT_TRUE(InventoryList::from_entries(Array{}).is_empty());
}

TEST(InventoryList, CountsStacksWithAQuantityAndNeverWraps) {
    const InventoryList list = InventoryList::from_entries(Array{
        Dictionary{{"item_id", "coins"}, {"quantity", INT64_MAX}},
        Dictionary{{"item_id", "coins"}, {"quantity", 5}},
        Dictionary{{"item_id", "coins"}},                    // counts 0
        Dictionary{{"item_id", "coins"}, {"quantity", -9}},  // holds nothing
        Dictionary{{"item_id", "bread"}, {"quantity", 2}},
    });
    // INT64_MAX + 5 would overflow, so the sum has to stop at the top. The -9 adds nothing; if it
    // were subtracted the result would fall below INT64_MAX.
    EXPECT_EQ(list.count_of("coins"), INT64_MAX);
    EXPECT_EQ(list.count_of("bread"), 2);
    EXPECT_EQ(list.count_of("rope"), 0);
}

TEST(InventoryList, GivesBackTheFullListWithEmptySlotsAsNil) {
    const InventoryList list = InventoryList::from_entries(
        Array{Variant(), Dictionary{{"slot", 9}, {"item_id", "bread"}, {"quantity", 2}},
              Dictionary{{"item_id", "rope"}}});
    const Array out = list.to_entries();
    ASSERT_EQ(out.size(), 27u);
    EXPECT_TRUE(out.at(0).is_nil());
    // The index is the slot, whatever the entry said.
    EXPECT_EQ(out.at(1).as_dict(), (Dictionary{{"slot", 1}, {"item_id", "bread"}, {"quantity", 2}}));
    // A stack without a quantity comes back without the key, not with a 0. Reading it again
    // therefore gives nullopt, which the round trip below depends on.
    EXPECT_EQ(out.at(2).as_dict(), (Dictionary{{"slot", 2}, {"item_id", "rope"}}));
    EXPECT_EQ(InventoryList::from_entries(out), list);
}
