// The bank, shop and trade windows driven through their real rows and buttons, filled the way
// the client fills them from server messages.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "client/ui/bank_panel.h"
#include "client/ui/item_row.h"
#include "client/ui/shop_panel.h"
#include "client/ui/shop_slot.h"
#include "client/ui/trade_panel.h"
#include "item_panel_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/vbox_container.h"

namespace {

// Flattens a list into one string per child, in child order, so a whole list can be compared in
// one expectation. An ItemRow gives "label | button", a bare Label only its text, and a child of
// another type is left out without failing.
std::vector<String> texts_of(const Control* list) {
    std::vector<String> out;
    for (const auto& child : list->get_children()) {
        if (auto* row = dynamic_cast<ItemRow*>(child.get()))
            out.push_back(row->get_label()->get_text() + " | " + row->get_button()->get_text());
        else if (auto* label = dynamic_cast<Label*>(child.get()))
            out.push_back(label->get_text());
    }
    return out;
}

// The entries are identical, so the slots a shop builds from them depend on the length of the
// array and not on distinct ids. A count of 0 gives an empty array.
Array shop_items(int count, int stock = 5) {
    Array items;
    for (int i = 0; i < count; ++i)
        items.push_back(Dictionary{{"item_id", "logs"}, {"price", 4}, {"stock", stock}});
    return items;
}

}  // namespace

// ---- bank ----

TEST_F(ItemPanelTest, BankDepositsAndWithdrawsWholeStacks) {
    auto* bank = add(std::make_unique<BankPanel>());
    std::vector<std::pair<String, int>> withdrawn;
    std::vector<std::pair<int, int>> deposited;
    // A withdrawal names the item by id, while a deposit names the inventory slot it comes from.
    bank->withdraw_requested.connect([&](const String& id, int q) { withdrawn.emplace_back(id, q); });
    bank->deposit_requested.connect([&](int slot, int q) { deposited.emplace_back(slot, q); });

    // Only the first and third entries become rows: the empty Variant and the bare number are
    // dropped, and the logs dictionary without a quantity counts as one.
    bank->apply_bank_data(
        Array{stack("bronze_bar", 12), Variant(), Dictionary{{"item_id", "logs"}}, Variant(7)});
    // Empty slots give no row but still count as positions, so row 0 stands for slot 2 and row 1
    // for slot 3.
    bank->apply_inventory(inventory({Variant(), Variant(), stack("coins", 250), stack("knife", 1)}));
    bank->show_bank();
    Gui::flush_layouts();
    EXPECT_EQ(texts_of(bank->get_bank_list()),
              (std::vector<String>{"Bronze Bar ×12 | Withdraw", "Logs ×1 | Withdraw"}));
    EXPECT_EQ(texts_of(bank->get_inventory_list()),
              (std::vector<String>{"Coins ×250 | Deposit", "Knife ×1 | Deposit"}));
    ASSERT_NE(bank->get_node_or_null("Panel/VBox/Scroll/BankList"), nullptr);
    ASSERT_NE(bank->get_node_or_null("Panel/VBox/InvScroll/InvList"), nullptr);

    // The deposit must report slot 2, not row 0, and the full 250. Each withdrawal likewise asks
    // for the whole stack, 12 bars and then the single log.
    click(bank->get_inventory_row(0)->get_button());
    click(bank->get_bank_row(0)->get_button());
    click(bank->get_bank_row(1)->get_button());
    EXPECT_EQ(deposited, (std::vector<std::pair<int, int>>{{2, 250}}));
    EXPECT_EQ(withdrawn, (std::vector<std::pair<String, int>>{{"bronze_bar", 12}, {"logs", 1}}));

    // The client answers a deposit with fresh lists at once: the pressed row goes mid-press.
    bank->deposit_requested.connect([&](int, int) {
        // This handler joins the recording one rather than replacing it, so `deposited` still
        // grows. Both lists are rebuilt while the button's own press is being handled, so the
        // panel must not rely on the pressed row once it has emitted.
        bank->apply_inventory(inventory({}));
        bank->apply_bank_data(Array{stack("coins", 250)});
    });
    click(bank->get_inventory_row(1)->get_button());
    EXPECT_EQ(deposited.back(), std::make_pair(3, 1));
    EXPECT_TRUE(texts_of(bank->get_inventory_list()).empty());
    EXPECT_EQ(texts_of(bank->get_bank_list()), std::vector<String>{"Coins ×250 | Withdraw"});

    click(bank->get_close_button());
    EXPECT_FALSE(bank->is_visible());
    // Still the two withdrawals from before: neither the rebuilt lists nor closing the window
    // asked for another.
    EXPECT_EQ(withdrawn.size(), 2u);
}

// ---- shop ----

TEST_F(ItemPanelTest, ShopWindowSizesForItsRowsAndSitsAboveTheScreenBottom) {
    // The same window is shown again for each count, so show_shop has to replace the earlier
    // slots: were they kept, the third case would hold 0 + 1 + 3 = 4 instead of 3.
    auto* shop = add(std::make_unique<ShopPanel>());
    // Three columns: rows of three, one to three of them.
    static_assert(ShopPanel::GRID_COLUMNS == 3);
    // Each pair is an item count and the expected grid height. n visible rows take 64n + 4(n - 1):
    // one gives 64, two 132, three 200. Four items need two rows and seven need three; thirty
    // would need ten but stop at three, and an empty shop keeps the height of one row.
    const std::pair<int, double> cases[] = {{0, 64}, {1, 64}, {3, 64}, {4, 132}, {7, 200}, {30, 200}};
    for (const auto& [count, grid] : cases) {
        shop->show_shop("general_store", shop_items(count));
        Gui::flush_layouts();
        const Rect2 r = shop->get_panel()->get_global_rect();
        EXPECT_DOUBLE_EQ(shop->get_scroll()->get_size().y, grid) << count;
        EXPECT_DOUBLE_EQ(r.size.y, grid + 91) << count;
        // The bottom edge stays at y = 370, so a longer list grows the window upward: at 200 + 91
        // = 291 tall its top is at 79.
        EXPECT_DOUBLE_EQ(720 - r.end().y, 350) << count;
        EXPECT_EQ(shop->get_slot_count(), count);
    }
    // More than three rows scroll.
    EXPECT_GT(shop->get_scroll()->get_max_v_scroll(), 0.0);
}

TEST_F(ItemPanelTest, ShopTitleAndSlotsShowServerTextAsPlainText) {
    // Only logs gets an icon file, so the second slot has to hide its icon.
    write_icon("logs");
    auto* shop = add(std::make_unique<ShopPanel>());
    // The plain string and the dictionary without an item_id make no slot, which leaves two of the
    // four entries.
    shop->show_shop("hilda_general_store", Array{
                                               Dictionary{{"item_id", "logs"}, {"price", 4}, {"stock", 3}},
                                               Dictionary{{"item_id", "[b]no_such"}, {"stock", 0}},
                                               Variant("junk"),
                                               Dictionary{{"price", 9}},
                                           });
    EXPECT_TRUE(shop->is_visible());
    EXPECT_EQ(shop->get_title()->get_text(), "Hilda General Store");
    ASSERT_EQ(shop->get_slot_count(), 2);
    ShopSlot* logs = shop->get_slot(0);
    EXPECT_TRUE(logs->get_icon()->is_visible());
    EXPECT_EQ(logs->get_name_label()->get_text(), "Logs");
    EXPECT_EQ(logs->get_price_label()->get_text(), "4g");
    EXPECT_EQ(logs->get_stock_label()->get_text(), "×3");
    EXPECT_EQ(logs->tooltip_text, "Logs\n4 coins  (stock: 3)");
    EXPECT_FALSE(logs->is_disabled());
    ShopSlot* odd = shop->get_slot(1);
    EXPECT_FALSE(odd->get_icon()->is_visible());
    // The id appears as sent, brackets and underscore included, whereas hilda_general_store above
    // was turned into spaced, capitalised words.
    EXPECT_EQ(odd->get_name_label()->get_text(), "[b]no_such");
    EXPECT_TRUE(odd->is_disabled());

    shop->show_shop("[color=#ff0000]x", Array{});
    EXPECT_EQ(shop->get_title()->get_text(), "[color=#ff0000]x");
}

TEST_F(ItemPanelTest, ShopBuyStepsTheQuantityWithinTheStock) {
    auto* shop = add(std::make_unique<ShopPanel>());
    std::vector<std::tuple<String, String, int>> bought;
    shop->buy_requested.connect(
        [&](const String& s, const String& i, int q) { bought.emplace_back(s, i, q); });
    shop->show_shop("general_store", Array{
                                         Dictionary{{"item_id", "knife"}, {"price", 6}, {"stock", 3}},
                                         Dictionary{{"item_id", "logs"}, {"price", 4}, {"stock", 0}},
                                     });
    Gui::flush_layouts();
    // Reads the whole action bar at once: item, quantity, cost, button text, then whether the
    // action, minus and plus buttons are disabled.
    auto bar = [&] {
        return std::make_tuple(shop->get_action_label()->get_text(), shop->get_qty_label()->get_text(),
                               shop->get_cost_label()->get_text(), shop->get_action_button()->get_text(),
                               shop->get_action_button()->is_disabled(), shop->get_minus()->is_disabled(),
                               shop->get_plus()->is_disabled());
    };
    using Bar = std::tuple<String, String, String, String, bool, bool, bool>;
    EXPECT_EQ(bar(), Bar("Select an item", "1", "", "Buy", true, true, true));

    click(shop->get_slot(1));  // sold out
    EXPECT_EQ(shop->get_mode(), "");
    EXPECT_EQ(shop->get_selected(), -1);

    // With a stock of 3 the quantity runs from 1 to 3: minus is disabled at the lower end, plus at
    // the upper, and the cost follows at 6 a knife.
    click(shop->get_slot(0));
    EXPECT_TRUE(shop->get_slot(0)->is_selected());
    EXPECT_EQ(bar(), Bar("Knife", "1", "6g", "Buy", false, true, false));
    click(shop->get_plus());
    EXPECT_EQ(bar(), Bar("Knife", "2", "12g", "Buy", false, false, false));
    click(shop->get_plus());
    EXPECT_EQ(bar(), Bar("Knife", "3", "18g", "Buy", false, false, true));
    click(shop->get_plus());
    EXPECT_EQ(shop->get_quantity(), 3);
    click(shop->get_minus());
    EXPECT_EQ(bar(), Bar("Knife", "2", "12g", "Buy", false, false, false));

    click(shop->get_action_button());
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0], std::make_tuple(String("general_store"), String("knife"), 2));
    // Buying clears the selection at once, without waiting for an answer from the server.
    EXPECT_EQ(bar(), Bar("Select an item", "1", "", "Buy", true, true, true));
    EXPECT_FALSE(shop->get_slot(0)->is_selected());
}

TEST_F(ItemPanelTest, ShopSellBarTakesThePickedItemAndSellsNow) {
    auto* shop = add(std::make_unique<ShopPanel>());
    std::vector<std::tuple<String, String, int>> sold;
    shop->sell_requested.connect(
        [&](const String& s, const String& i, int q) { sold.emplace_back(s, i, q); });
    shop->show_shop("fishing_shop", shop_items(2));
    Gui::flush_layouts();

    // The arguments are the id, the price of one and the number held. With none held the bar does
    // not enter sell mode.
    shop->show_sell_item("cooked_shrimp", 1, 0);
    EXPECT_EQ(shop->get_mode(), "");
    EXPECT_EQ(shop->get_action_label()->get_text(), "Select an item");

    click(shop->get_slot(0));
    shop->show_sell_item("bronze_bar", 6, 4);
    EXPECT_EQ(shop->get_mode(), "sell");
    EXPECT_FALSE(shop->get_slot(0)->is_selected());
    EXPECT_EQ(shop->get_action_label()->get_text(), "Bronze Bar");
    EXPECT_EQ(shop->get_action_button()->get_text(), "Sell");
    EXPECT_EQ(shop->get_cost_label()->get_text(), "6g");
    // From 1, two steps reach 3, which is within the 4 held: 3 x 6 = 18.
    click(shop->get_plus());
    click(shop->get_plus());
    EXPECT_EQ(shop->get_cost_label()->get_text(), "18g");
    click(shop->get_action_button());
    EXPECT_EQ(sold, (std::vector<std::tuple<String, String, int>>{{"fishing_shop", "bronze_bar", 3}}));
    EXPECT_EQ(shop->get_mode(), "");

    // A worthless item sells at 0g whatever the quantity; the button stays enabled.
    shop->show_sell_item("vorlune_parchment", 0, 5);
    click(shop->get_plus());
    EXPECT_EQ(shop->get_cost_label()->get_text(), "0g");
    EXPECT_FALSE(shop->get_action_button()->is_disabled());

    // Requests for zero or fewer are dropped. The one for 250 goes out under the shop shown last
    // and makes two sales in all: the parchment still in the bar was not sold.
    shop->request_sell("coins", 0);
    shop->request_sell("coins", -3);
    shop->request_sell("coins", 250);
    EXPECT_EQ(sold.back(), std::make_tuple(String("fishing_shop"), String("coins"), 250));
    EXPECT_EQ(sold.size(), 2u);
}

TEST_F(ItemPanelTest, ShopClosesByButtonOrForceAndSaysSoOnce) {
    auto* shop = add(std::make_unique<ShopPanel>());
    int closed = 0;
    shop->closed.connect([&] { ++closed; });
    // Closing a window that has not been shown emits nothing.
    shop->force_close();
    EXPECT_EQ(closed, 0);
    shop->show_shop("general_store", shop_items(1));
    Gui::flush_layouts();
    click(shop->get_close_button());
    EXPECT_FALSE(shop->is_visible());
    EXPECT_EQ(closed, 1);
    shop->show_shop("general_store", shop_items(1));
    shop->force_close();
    // The second call finds the window already hidden and must not emit again.
    shop->force_close();
    EXPECT_EQ(closed, 2);
}

// ---- trade ----

TEST_F(ItemPanelTest, TradeShowsBothOffersAndOffersWholeStacks) {
    auto* trade = add(std::make_unique<TradePanel>());
    std::vector<Array> offers;
    int confirms = 0, cancels = 0;
    trade->offer_updated.connect([&](const Array& items) { offers.push_back(items); });
    trade->confirmed.connect([&] { ++confirms; });
    trade->cancelled.connect([&] { ++cancels; });

    trade->show_trade("[b]Mallory");
    EXPECT_TRUE(trade->is_visible());
    EXPECT_EQ(trade->get_title()->get_text(), "Trading with [b]Mallory");
    trade->apply_inventory(inventory({stack("coins", 250), Variant(), stack("knife", 1)}));
    trade->apply_trade_update(Dictionary{
        {"other_username", "[b]Mallory"},
        {"your_offer", Array{stack("logs", 2)}},
        {"their_offer", Array{stack("bronze_bar", 3), Dictionary{{"item_id", "iron_bar"}}, Variant(1)}},
    });
    Gui::flush_layouts();
    // The player's own offer comes first as plain labels and the inventory follows as rows with
    // buttons, so the coins row is child 1.
    EXPECT_EQ(texts_of(trade->get_your_list()),
              (std::vector<String>{"Logs ×2", "Coins ×250 | + Offer", "Knife ×1 | + Offer"}));
    EXPECT_EQ(texts_of(trade->get_their_list()), (std::vector<String>{"Bronze Bar ×3", "Iron Bar ×1"}));
    ASSERT_NE(trade->get_node_or_null("Panel/VBox/Cols/YourSide/Scroll/YourList"), nullptr);

    auto* coins_row = dynamic_cast<ItemRow*>(trade->get_your_list()->get_child(1));
    ASSERT_NE(coins_row, nullptr);
    click(coins_row->get_button());
    ASSERT_EQ(offers.size(), 1u);
    // The signal carries just the pressed stack; the two logs already on offer are not part of it.
    EXPECT_EQ(offers[0], (Array{Dictionary{{"item_id", "coins"}, {"quantity", 250}}}));

    click(trade->get_confirm_button());
    click(trade->get_cancel_button());
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(cancels, 1);
}

TEST_F(ItemPanelTest, TradeConfirmationsFollowEachUpdate) {
    auto* trade = add(std::make_unique<TradePanel>());
    trade->show_trade("");
    trade->apply_trade_update(
        Dictionary{{"other_username", "Bob"}, {"you_confirmed", true}, {"they_confirmed", true}});
    EXPECT_EQ(trade->get_confirm_button()->get_text(), "Confirmed!");
    EXPECT_TRUE(trade->get_confirm_button()->is_disabled());
    EXPECT_EQ(trade->get_status()->get_text(), "Bob confirmed.");

    // A changed offer comes with both confirmations cleared: the screen says so.
    trade->apply_trade_update(Dictionary{{"other_username", "Bob"}, {"your_offer", Array{stack("logs", 1)}}});
    // Flags absent from an update count as false, so an update that leaves them out clears both
    // confirmations.
    EXPECT_EQ(trade->get_confirm_button()->get_text(), "Confirm");
    EXPECT_FALSE(trade->get_confirm_button()->is_disabled());
    EXPECT_EQ(trade->get_status()->get_text(), "");

    // This update has no name in it, and the earlier "Bob" is not remembered: "?" stands in for
    // him.
    trade->apply_trade_update(Dictionary{{"they_confirmed", true}});
    EXPECT_EQ(trade->get_title()->get_text(), "Trading with ?");
    EXPECT_EQ(trade->get_status()->get_text(), "? confirmed.");

    // A cancellation only hides: the lists stay as they were.
    const auto before = texts_of(trade->get_their_list());
    // The coins in this update must not show up: once `cancelled` is set, the offer that comes
    // with it is ignored.
    trade->apply_trade_update(Dictionary{{"cancelled", true}, {"their_offer", Array{stack("coins", 9)}}});
    EXPECT_FALSE(trade->is_visible());
    EXPECT_EQ(trade->get_title()->get_text(), "Trading with ?");
    EXPECT_EQ(texts_of(trade->get_their_list()), before);
}
