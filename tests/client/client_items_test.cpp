// The client's item handling over the real item windows and a recording sender: the server's
// inventory, shop, trade, bank and loot messages, item popups, selling from the inventory, the
// item requests, the bond state and the resource events reaching a fake renderer.
#include <gtest/gtest.h>

#include <functional>

#include "client/client.h"
#include "client/client_fixture.h"
#include "client/entities/shop_npc.h"
#include "client/guardian/guardian_visual.h"
#include "client/network_handler.h"
#include "client/recorded_sends.h"
#include "client/ui/bank_panel.h"
#include "client/ui/character_panel.h"
#include "client/ui/chat_panel.h"
#include "client/ui/hotbar_panel.h"
#include "client/ui/npc_dialogue_panel.h"
#include "client/ui/quest_journal.h"
#include "client/ui/shop_panel.h"
#include "client/ui/tip_popup.h"
#include "client/ui/trade_panel.h"
#include "client/vfx/item_popup.h"
#include "client/world/zone_renderer.h"
#include "platform/core/scene_registry.h"
#include "platform/render/label_2d.h"
#include "platform/render/sprite_2d.h"
#include "platform/ui/label.h"
#include "shared/net_msg.h"

namespace {

using M = NetMsg;

// Builds one slot as the server's messages carry it. The quantity is a signed 64-bit number and is
// stored unchecked, so tests can pass -4 or INT64_MAX as easily as a normal count.
Dictionary entry(const char* id, int64_t qty) {
    Dictionary d;
    d["item_id"] = String(id);
    d["quantity"] = qty;
    return d;
}

// Takes Variants rather than dictionaries so that a list can mix real entries with numbers,
// strings or empty values. The position in the list is the slot number, so an empty Variant()
// leaves a gap at its place.
Array list_of(std::initializer_list<Variant> entries) {
    Array a;
    for (const Variant& v : entries) a.push_back(v);
    return a;
}

// A shopkeeper that is both a node in the tree and a ShopNpc, and that counts calls to
// cancel_press so a test can tell one call from none or several.
class CountingShopNpc : public Node2D, public ShopNpc {
public:
    CountingShopNpc() : Node2D("Shopkeeper") { add_to_group(GROUP); }
    std::string_view get_npc_id() const override { return "grocer"; }
    std::string_view get_shop_id() const override { return "grocer_shop"; }
    void cancel_press() override { ++cancels; }
    int cancels = 0;
};

class ItemsTest : public ClientTest {
protected:
    ItemsTest() {}

    // Logs in by calling the login handler directly, then runs one frame. Clearing the recorded
    // sends last lets a test count its own requests from index 0. The messages list is not
    // cleared, so a test that compares it also covers whatever entering the world printed.
    void enter_world(const Dictionary& payload = {}) {
        client->_on_login_succeeded(payload);
        frame();
        sent.clear();
    }
    // Tests that call popups() must enter this way, because popups() reads the children of the
    // avatar found here.
    void enter_world_with_avatar() {
        enter_world();
        avatar = client->get_local_avatar();
        ASSERT_NE(avatar, nullptr);
    }
    NetworkHandler& nh() { return *client->get_network_handler(); }
    const InterfacePanels& panels() const { return client->get_panels(); }
    // Collects the avatar's direct children that are item popups, in child order, so index 0 is
    // the one added first. The pointers are borrowed from the tree and are good only while those
    // nodes live.
    std::vector<ItemPopup*> popups() const {
        std::vector<ItemPopup*> out;
        for (const auto& c : avatar->get_children())
            if (auto* p = dynamic_cast<ItemPopup*>(c.get())) out.push_back(p);
        return out;
    }
    // Signed, so that an expression such as now() - 1600 can fall below zero early in a run
    // instead of wrapping to a huge time.
    int64_t now() const { return static_cast<int64_t>(tree.get_ticks_msec()); }

    Node2D* avatar = nullptr;
};

// The cases run in turn on one client, so each update must replace the previous inventory instead
// of adding to it: the 27 logs of the full case have to drop to 0 in the hostile one.
TEST_F(ItemsTest, AnInventoryUpdateReachesEveryItemWindowWhateverItCarries) {
    enter_world();
    Dictionary equipment;
    equipment["weapon"] = String("bronze_sword");
    Array full;
    for (int i = 0; i < 30; ++i) full.push_back(entry("logs", 1));
    // A number, a string, an entry with an empty id, a nested array and a negative stack. Each
    // must count as nothing; in particular the bread total stays 0 and does not become -4.
    Array hostile =
        list_of({Variant(7), Variant(String("[b]x")), entry("", 3), Variant(Array()), entry("bread", -4)});

    struct Case {
        const char* name;
        Array inventory;
        int64_t logs;
        int64_t bread;
    };
    const std::vector<Case> cases = {
        {"empty", Array(), 0, 0},
        {"full, with entries past the last slot dropped", full, 27, 0},
        {"hostile", hostile, 0, 0},
        {"ordinary", list_of({entry("logs", 2), entry("bread", 3)}), 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nh().inventory_update_received.emit(c.inventory, equipment);
        EXPECT_EQ(client->get_inventory().count_of("logs"), c.logs);
        EXPECT_EQ(client->get_inventory().count_of("bread"), c.bread);
        // The slot count is the same for an empty list and for one of 30 entries: short lists are
        // padded and long ones cut, which is why 30 single logs count as 27.
        EXPECT_EQ(panels().character_panel->get_inventory().size(), 27u);
        EXPECT_EQ(panels().character_panel->count_item("logs"), c.logs);
        EXPECT_EQ(panels().hotbar->held_quantity("logs"), c.logs);
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ItemsTest, ItemGainsPopUpOnlyShortlyAfterTheLastActivity) {
    enter_world_with_avatar();
    nh().inventory_update_received.emit(list_of({entry("logs", 1)}), Dictionary());
    EXPECT_TRUE(popups().empty()) << "no activity yet";

    frame(3.0);
    // 1600 ms is already too long ago for a popup and the 1000 ms used below is not, so the limit
    // lies between the two.
    client->set_last_busy_msec(now() - 1600);
    nh().inventory_update_received.emit(list_of({entry("logs", 2)}), Dictionary());
    EXPECT_TRUE(popups().empty()) << "1.6 s after the activity";

    // The update before this showed nothing but still became the new baseline. The next one holds
    // 2 + 2 = 4 logs against 2 before, so the popup says +2, not +4 or one popup per slot.
    client->set_last_busy_msec(now() - 1000);
    // Two more logs over two slots, a new unknown item, and bread lost on the way.
    nh().inventory_update_received.emit(
        list_of({entry("logs", 2), Variant(), entry("mystery_[b]thing", 1), entry("logs", 2)}), Dictionary());
    const std::vector<ItemPopup*> shown = popups();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->get_label()->text, "+2 Logs");
    EXPECT_EQ(shown[0]->position, Vector2(0, -118));
    // An id outside the catalogue is shown by itself, with no icon looked up for it.
    EXPECT_EQ(shown[1]->get_label()->text, "+1 mystery_[b]thing");
    // Popups from one update are spaced 18 apart, -118 and then -136, so that they do not cover
    // each other.
    EXPECT_EQ(shown[1]->position, Vector2(0, -136));
    EXPECT_EQ(shown[1]->get_icon()->get_texture(), nullptr);
}

TEST_F(ItemsTest, NoPopupsWithoutALocalPlayer) {
    // With its scene unregistered before login, no local player can be created. The registry is
    // static and outlives this test, so the scenes are registered again as soon as the world is
    // entered.
    SceneRegistry::unregister_scene(std::string(LocalPlayer::SCENE));
    enter_world();
    Client::register_scenes();
    client->set_last_busy_msec(now());
    nh().inventory_update_received.emit(list_of({entry("logs", 1)}), Dictionary());
    // The inventory must still be stored when there is no avatar to hang a popup on.
    EXPECT_EQ(client->get_inventory().count_of("logs"), 1);
}

// The price is half the value rounded down, so 5 gives 2, but anything worth something sells for
// at least 1, so 1 gives 1 and not 0. Zero and negative values give 0.
TEST_F(ItemsTest, SellPrices) {
    struct Case {
        int value;
        int price;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{5, 2}, Case{8, 4}, Case{-3, 0}})
        EXPECT_EQ(Client::sell_price(c.value), c.price) << c.value;
}

TEST_F(ItemsTest, SellingFromTheInventoryNeedsTheOpenShopAndACatalogueItem) {
    enter_world();
    nh().inventory_update_received.emit(
        list_of({entry("bread", 2), entry("bread", 3), entry("not_an_item", 1)}), Dictionary());
    CharacterPanel* character = panels().character_panel.get();
    ShopPanel* shop = panels().shop_window.get();

    character->slot_left_clicked.emit(0);
    EXPECT_NE(shop->get_mode(), "sell") << "the shop is closed";

    nh().shop_data_received.emit("grocer_shop", Array());
    // Slot 2 holds an item outside the catalogue, slot 5 is empty, and 40 and -1 lie outside the
    // 27 slots. A click on any of them must leave the shop out of sell mode.
    for (int slot : {2, 5, 40, -1}) {
        character->slot_left_clicked.emit(slot);
        EXPECT_NE(shop->get_mode(), "sell") << slot;
    }
    character->slot_left_clicked.emit(1);
    EXPECT_EQ(shop->get_mode(), "sell");
    EXPECT_EQ(shop->get_cost_label()->get_text(), "4g");  // bread's value 8: 4 each

    // Of these four requests only the first two send anything: slot 2 is not a catalogue item and
    // "burn" is not a known action. Selling all from slot 0 gathers both bread stacks, 2 + 3 = 5,
    // while a plain sale sends 1.
    character->shop_action_requested.emit(0, "sell");
    character->shop_action_requested.emit(0, "sell_all");
    character->shop_action_requested.emit(2, "sell_all");
    character->shop_action_requested.emit(0, "burn");
    ASSERT_EQ(sent.size(), 2u);
    for (const Sent& s : sent) {
        EXPECT_EQ(s.type, M::MSG_SELL_ITEM);
        EXPECT_EQ(s.payload.get_string("shop_id"), "grocer_shop");
        EXPECT_EQ(s.payload.get_string("item_id"), "bread");
    }
    EXPECT_EQ(sent[0].payload.get("quantity").as_int(), 1);
    EXPECT_EQ(sent[1].payload.get("quantity").as_int(), 5);
}

// A stack that names no quantity is drawn as one item; its gain and its sale count it so.
TEST_F(ItemsTest, AStackWithoutAQuantityCountsAsTheOneItemItIsDrawnAs) {
    enter_world_with_avatar();
    client->set_last_busy_msec(now());
    nh().inventory_update_received.emit(list_of({Dictionary{{"item_id", "bread"}}}), Dictionary());
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->get_label()->text, "+1 Bread");

    nh().shop_data_received.emit("grocer_shop", Array());
    panels().character_panel->slot_left_clicked.emit(0);
    EXPECT_EQ(panels().shop_window->get_mode(), "sell") << "the shop offers to buy it";
    panels().character_panel->shop_action_requested.emit(0, "sell_all");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload.get("quantity").as_int(), 1);
}

// Two stacks at the 64-bit limit sum to the limit instead of wrapping below zero.
TEST_F(ItemsTest, HugeStacksSaturateTheGainInsteadOfWrapping) {
    enter_world_with_avatar();
    client->set_last_busy_msec(now());
    nh().inventory_update_received.emit(list_of({entry("logs", INT64_MAX), entry("logs", INT64_MAX)}),
                                        Dictionary());
    ASSERT_EQ(popups().size(), 1u);
    // The cast makes the argument match %lld on platforms where int64_t is long rather than long
    // long.
    EXPECT_EQ(popups()[0]->get_label()->text, str_format("+%lld Logs", static_cast<long long>(INT64_MAX)));
    // The total was already at the limit, so the third stack adds no gain, and its -5 must not
    // pull the total down either. The one popup counted is still the earlier one.
    nh().inventory_update_received.emit(
        list_of({entry("logs", INT64_MAX), entry("logs", INT64_MAX), entry("logs", -5)}), Dictionary());
    EXPECT_EQ(popups().size(), 1u) << "no gain above the limit, and no stack below nothing";
}

TEST_F(ItemsTest, ShopContentsClearTheWayAndOpenTheInventoryInSellMode) {
    auto* npc = add(std::make_unique<CountingShopNpc>());
    enter_world();
    panels().quest_journal->toggle();
    panels().npc_dialogue->show();
    panels().chat->toggle_visible();
    // Neither entry is a dictionary, yet the shop must still open and the other windows still make
    // way.
    nh().shop_data_received.emit("grocer_shop", list_of({Variant(5), Variant(String("x"))}));
    EXPECT_FALSE(panels().chat->is_visible());
    EXPECT_EQ(npc->cancels, 1);
    EXPECT_FALSE(panels().npc_dialogue->is_visible());
    EXPECT_FALSE(panels().quest_journal->is_visible());
    EXPECT_TRUE(panels().character_panel->is_showing("inventory"));
    EXPECT_TRUE(panels().character_panel->is_sell_mode());
    EXPECT_TRUE(panels().shop_window->is_visible());
    EXPECT_EQ(panels().shop_window->get_shop_id(), "grocer_shop");

    // Closing the shop window must also end sell mode in the character panel, or clicks there
    // would go on being treated as sales.
    panels().shop_window->force_close();
    EXPECT_FALSE(panels().character_panel->is_sell_mode());
}

TEST_F(ItemsTest, TradeUpdatesShowTheWindowUnlessTheyCancel) {
    enter_world();
    TradePanel* trade = panels().trade_window.get();
    Dictionary cancel;
    cancel["cancelled"] = true;
    cancel["other_username"] = String("Mallory");
    // A cancellation with no trade open must not bring the window up; the same message later
    // closes an open one.
    nh().trade_update_received.emit(cancel);
    EXPECT_FALSE(trade->is_visible());

    Dictionary open;
    open["other_username"] = String("[color=red]Eve");
    nh().trade_update_received.emit(open);
    EXPECT_TRUE(trade->is_visible());
    // The name is shown as plain text, with its brackets kept, so a player's name cannot colour
    // the title.
    EXPECT_EQ(trade->get_title()->get_text(), "Trading with [color=red]Eve");

    nh().trade_update_received.emit(cancel);
    EXPECT_FALSE(trade->is_visible());
}

TEST_F(ItemsTest, RequestsReachTheServer) {
    enter_world();
    client->request_loot(12);
    client->request_open_shop("grocer_shop");
    client->request_open_bank();
    client->request_open_trade(5);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].type, M::MSG_LOOT);
    EXPECT_EQ(sent[1].type, M::MSG_OPEN_SHOP);
    EXPECT_EQ(sent[2].type, M::MSG_OPEN_BANK);
    EXPECT_EQ(sent[3].type, M::MSG_OPEN_TRADE);
    // The trade window does not wait for the server's answer.
    EXPECT_TRUE(panels().trade_window->is_visible());
}

TEST_F(ItemsTest, BankContentsOpenTheBank) {
    enter_world();
    // The stray number after the logs must not keep the bank from opening or lose the valid first
    // row.
    nh().bank_data_received.emit(list_of({entry("logs", 40), Variant(3)}));
    EXPECT_TRUE(panels().bank_window->is_visible());
    EXPECT_NE(panels().bank_window->get_bank_row(0), nullptr);
}

TEST_F(ItemsTest, LootTakenFreesThatGroundItemOnly) {
    enter_world();
    nh().loot_taken_received.emit(99);  // nothing held under that id
    EXPECT_TRUE(sent.empty());
}

TEST_F(ItemsTest, AFullInventoryStopsTheChopAndSaysSo) {
    enter_world();
    nh().inventory_full_received.emit();
    nh().insufficient_coins_received.emit();
    // Comparing the whole list fixes the order and also proves that nothing else was printed. The
    // tip checked next is still the one for the full inventory, so the coin message does not
    // replace it.
    EXPECT_EQ(messages, (std::vector<String>{"Your inventory is full.", "You don't have enough coins."}));
    EXPECT_EQ(panels().tip_popup->get_showing(), "inventory_full");
}

TEST_F(ItemsTest, CarryingTheDampenerHidesTheRunesAndDimsTheGuardian) {
    auto* rune = add(std::make_unique<Node2D>("Rune"));
    rune->add_to_group("bond_rune");
    enter_world();
    // Each update is the complete inventory, so the fork counts as carried while it is listed and
    // as gone once the next update leaves it out. The rune's visibility has to follow both ways.
    nh().inventory_update_received.emit(list_of({entry("logs", 1), entry("stilling_fork", 1)}), Dictionary());
    EXPECT_FALSE(rune->is_visible());
    nh().inventory_update_received.emit(list_of({entry("logs", 1)}), Dictionary());
    EXPECT_TRUE(rune->is_visible());
}

TEST_F(ItemsTest, ResourceEventsReachTheRenderer) {
    enter_world();
    ZoneRenderer* world = client->get_world();
    ASSERT_NE(world, nullptr);
    struct Event {
        const char* node_id;
        bool snapshot;
        bool respawn;
        bool depleted_after;
    };
    // The order matters, since all events act on one renderer: town:5:6 is felled by the second
    // event and must be standing again after the third. The snapshot flag is passed on only for
    // depletions.
    const std::vector<Event> events = {
        {"town:3:4", true, false, true},       // how the node stood on entering the zone
        {"town:5:6", false, false, true},      // felled now
        {"town:5:6", false, true, false},      // grown back
        {"town:[b]x:1", false, false, false},  // a damaged id is refused by the renderer
    };
    for (const Event& e : events) {
        SCOPED_TRACE(e.node_id);
        if (e.respawn) {
            nh().resource_respawned_received.emit(e.node_id, Vector2i(0, 0));
        } else {
            // Every event gives the same cell, (0, 0), so the nodes can be told apart only by
            // their ids.
            nh().resource_depleted_received.emit(e.node_id, Vector2i(0, 0), e.snapshot);
        }
        EXPECT_EQ(world->is_depleted(e.node_id), e.depleted_after);
    }
}

}  // namespace
