// State the client pushes into the item windows sets their controls without firing the
// signals those controls fire when the player uses them.
#include <gtest/gtest.h>

#include "client/ui/bank_panel.h"
#include "client/ui/character_panel.h"
#include "client/ui/shop_panel.h"
#include "client/ui/smithing_panel.h"
#include "client/ui/trade_panel.h"
#include "item_panel_fixture.h"

// Hooks one counter to the signals of five item windows, runs each through the calls the client
// makes to fill, open and update it, and expects the count to stay at 0. Such a signal stands for
// something the player did, so one fired by a push would be taken for a request nobody made. The
// signals are connected before the first push, so nothing pushed goes unobserved.
TEST_F(ItemPanelTest, PushedStateNeverFiresTheWindowsOwnSignals) {
    int fired = 0;
    // Takes any arguments, so one counter fits signals of every signature.
    auto count = [&fired](auto&&...) { ++fired; };

    auto* character = add(std::make_unique<CharacterPanel>());
    character->item_action_requested.connect(count);
    character->craft_window_requested.connect(count);
    character->unequip_requested.connect(count);
    character->hotbar_assigned.connect(count);
    character->close_requested.connect(count);
    character->slot_left_clicked.connect(count);
    character->shop_action_requested.connect(count);
    auto* bank = add(std::make_unique<BankPanel>());
    bank->withdraw_requested.connect(count);
    bank->deposit_requested.connect(count);
    auto* shop = add(std::make_unique<ShopPanel>());
    shop->buy_requested.connect(count);
    shop->sell_requested.connect(count);
    shop->closed.connect(count);
    auto* trade = add(std::make_unique<TradePanel>());
    trade->offer_updated.connect(count);
    trade->confirmed.connect(count);
    trade->cancelled.connect(count);
    auto* crafting = add(std::make_unique<SmithingPanel>());
    crafting->make_requested.connect(count);
    crafting->closed.connect(count);

    const Array items = inventory({stack("bronze_bar", 3), stack("cooked_shrimp", 2), stack("knife", 1)});
    character->apply_inventory(items);
    character->apply_equipment(Dictionary{{"weapon", "bronze_sword"}});
    character->open_to("equipment");
    character->open_to("inventory");
    character->set_sell_mode(true);
    character->notify_chat_state(true);
    character->open_for_assign(1);
    character->toggle_visible();
    bank->apply_bank_data(Array{stack("coins", 9)});
    bank->apply_inventory(items);
    bank->show_bank();
    shop->show_shop("general_store", Array{Dictionary{{"item_id", "knife"}, {"price", 6}, {"stock", 2}}});
    shop->show_sell_item("bronze_bar", 6, 3);
    shop->apply_inventory(items);
    trade->show_trade("Bob");
    trade->apply_inventory(items);
    // Both sides arrive as confirmed and with an offer already made, yet neither confirmed nor
    // offer_updated may fire.
    trade->apply_trade_update(Dictionary{
        {"you_confirmed", true}, {"they_confirmed", true}, {"your_offer", Array{stack("knife", 1)}}});
    crafting->open("anvil", items, Dictionary{{"weaponcraft", 3}}, "iron_bar");
    crafting->refresh(items, {});
    // Opens a second station over the first without closing it, which must not count as closed.
    crafting->open("furnace", items, {});
    // Runs 1.5 seconds of frames, so that a signal put off to a later frame is counted too.
    for (int i = 0; i < 30; ++i) frame(0.05);
    EXPECT_EQ(fired, 0);
}
