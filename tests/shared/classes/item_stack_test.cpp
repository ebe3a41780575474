// ItemStack's map form: defaults, round trip and refusal of stacks that would move no items.
#include "shared/classes/item_stack.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

TEST(ItemStack, DefaultsAndMapForm) {
    const ItemStack blank;
    EXPECT_EQ(blank.item_id, "");
    EXPECT_EQ(blank.quantity, 1);

    // Five billion does not fit in 32 bits, so a quantity narrowed anywhere on the way into the
    // map or back would fail here. The key order is checked as well.
    const Dictionary d = ItemStack("coins", 5'000'000'000LL).to_dict();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d.keys()[0].as_string(), "item_id");
    EXPECT_EQ(d.keys()[1].as_string(), "quantity");
    EXPECT_EQ(d.get_string("item_id"), "coins");
    EXPECT_EQ(d.get_int("quantity"), 5'000'000'000LL);

    const auto back = ItemStack::from_dict(d);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, ItemStack("coins", 5'000'000'000LL));
}

TEST(ItemStack, FromDictTakesDefaultsForMissingAndWrongTypedKeys) {
    LogCapture logs;
    // An empty map is accepted because the missing quantity defaults to 1, which passes the check
    // for at least one.
    const auto empty = ItemStack::from_dict(Dictionary{});
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->item_id, "");
    EXPECT_EQ(empty->quantity, 1);

    // A value of the wrong type is handled like a missing one: the 7 gives an empty id and "many"
    // gives quantity 1.
    const auto odd = ItemStack::from_dict(Dictionary{{"item_id", 7}, {"quantity", "many"}});
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(odd->item_id, "");
    EXPECT_EQ(odd->quantity, 1);
}

TEST(ItemStack, FromDictRefusesQuantitiesBelowOne) {
    struct Case {
        Variant quantity;
        bool accepted;
    };
    // The boundary lies at one: 0 and 0.5 are refused, while 1 and 2.9 pass. A wrong type falls
    // back to 1, but a number below one is refused outright.
    const Case cases[] = {{0, false},   {-3, false}, {-9'000'000'000'000'000'000.0, false},
                          {0.5, false}, {1, true},   {2.9, true}};
    for (const Case& c : cases) {
        // A new capture per case keeps the count to a single refusal.
        LogCapture logs;
        const auto stack =
            ItemStack::from_dict(Dictionary{{"item_id", "bronze_arrow"}, {"quantity", c.quantity}});
        EXPECT_EQ(stack.has_value(), c.accepted) << c.quantity.to_string();
        EXPECT_EQ(logs.count_containing("[ItemStack] Refused quantity"), c.accepted ? 0u : 1u);
    }
    LogCapture logs;
    EXPECT_FALSE(ItemStack::from_dict(Dictionary{{"item_id", "bronze_arrow"}, {"quantity", -2}}));
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[ItemStack] Refused quantity -2 for item bronze_arrow"));
}
