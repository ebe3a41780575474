// TradeSession: membership, self-trade refusal and confirmations that never outlive an offer.
#include "shared/classes/trade_session.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

// Builds sessions through create, which yields an optional, then drives them through set_offer,
// the two public confirmation flags and the offer getters. An accepted set_offer must clear both
// flags, while a refused one must leave the offers and flags as they were. The peer passed first
// to create is side a, so its goods are read back with offer_a. Where a log line is expected, the
// LogCapture is built before the call that writes it.
TEST(TradeSession, OtherPeerOfEachMemberAndAStranger) {
    auto trade = TradeSession::create(5, 8);
    ASSERT_TRUE(trade.has_value());
    EXPECT_EQ(trade->get_other_peer(5), 8);
    EXPECT_EQ(trade->get_other_peer(8), 5);

    LogCapture logs;
    // A stranger gets 0 instead of a partner id, and the log line names both members so that the
    // session can be told apart.
    EXPECT_EQ(trade->get_other_peer(11), 0);
    EXPECT_TRUE(logs.has("[TradeSession] peer_id 11 is not a member of this trade (a=5, b=8)"));
}

TEST(TradeSession, APeerCannotTradeWithItself) {
    LogCapture logs;
    EXPECT_FALSE(TradeSession::create(4, 4).has_value());
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[TradeSession] Refused a trade of peer 4 with itself"));
}

TEST(TradeSession, AnyOfferChangeClearsBothConfirmations) {
    auto trade = TradeSession::create(1, 2);
    ASSERT_TRUE(trade.has_value());
    EXPECT_FALSE(trade->both_confirmed());

    struct Change {
        int peer;
        std::vector<ItemStack> offer;
    };
    // The rows run in order on one session, so their effects add up. Peer 1 ends with the empty
    // offer of the fourth row and peer 2 with a single sword, which the checks after the loop
    // read.
    const Change changes[] = {
        {1, {ItemStack("coins", 10)}},
        {2, {ItemStack("bronze_sword")}},
        {1, {ItemStack("coins", 10), ItemStack("shortbow")}},
        {1, {}},
        {2, {ItemStack("bronze_sword")}},  // same offer again still counts as a change
    };
    for (const Change& c : changes) {
        // Both flags are raised again in each round, so finding them false below can only be the
        // work of set_offer.
        trade->confirmed_a = true;
        trade->confirmed_b = true;
        ASSERT_TRUE(trade->both_confirmed());
        EXPECT_TRUE(trade->set_offer(c.peer, c.offer));
        EXPECT_FALSE(trade->confirmed_a);
        EXPECT_FALSE(trade->confirmed_b);
        EXPECT_EQ(c.peer == 1 ? trade->offer_a() : trade->offer_b(), c.offer);
    }
    EXPECT_TRUE(trade->offer_a().empty());
    EXPECT_EQ(trade->offer_b().size(), 1u);

    trade->confirmed_a = true;
    trade->confirmed_b = true;
    trade->reset_confirmations();
    EXPECT_FALSE(trade->confirmed_a || trade->confirmed_b);
}

TEST(TradeSession, RefusedOfferChangesNothing) {
    auto trade = TradeSession::create(1, 2);
    ASSERT_TRUE(trade.has_value());
    ASSERT_TRUE(trade->set_offer(1, {ItemStack("coins", 3)}));
    // The flags go up after the accepted offer, since set_offer would have cleared them.
    trade->confirmed_a = true;
    trade->confirmed_b = true;

    LogCapture logs;
    EXPECT_FALSE(trade->set_offer(3, {ItemStack("coins", 1)}));
    EXPECT_TRUE(logs.has("[TradeSession] peer_id 3 is not a member of this trade (a=1, b=2)"));
    // The first stack is valid and only the second has quantity 0, yet the whole list must be
    // refused. If stacks were stored while being checked, offer_a would show 5 coins below instead
    // of 3.
    EXPECT_FALSE(trade->set_offer(1, {ItemStack("coins", 5), ItemStack("shortbow", 0)}));
    EXPECT_FALSE(trade->set_offer(2, {ItemStack("coins", -5)}));
    // One line for quantity 0 and one for -5. The stranger's refusal above has a different text
    // and is not counted.
    EXPECT_EQ(logs.count_containing("[TradeSession] Refused quantity"), 2u);

    EXPECT_EQ(trade->offer_a(), std::vector<ItemStack>{ItemStack("coins", 3)});
    EXPECT_TRUE(trade->offer_b().empty());
    EXPECT_TRUE(trade->both_confirmed());
}

TEST(TradeSession, OfferHoldsItsOwnStacks) {
    auto trade = TradeSession::create(1, 2);
    ASSERT_TRUE(trade.has_value());
    std::vector<ItemStack> bag{ItemStack("coins", 50)};
    ASSERT_TRUE(trade->set_offer(1, bag));
    // The caller's vector changes after the call. If the session shared it, an offer could change
    // without passing through set_offer, and the confirmations would stay up.
    bag[0].quantity = 1;
    EXPECT_EQ(trade->offer_a()[0].quantity, 50);
}
