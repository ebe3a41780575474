// The stand-in server's default world played through the client program in a real window, one
// session per group of capabilities: each step checked on screenshots by pixel probes and by
// what the stand-in heard and said. Needs a display: run under a virtual one; skips without it.
#include <gtest/gtest.h>

#include "shared/dialogue/dialogue_db.h"
#include "world_trial.h"

using namespace window_test;
using M = NetMsg;

namespace {

double area(Rect2 r) {
    return r.size.x * r.size.y;
}

// Pixels of an icon's colour in the box.
int icon_pixels(const Image& img, Rect2 box, const char* item_id) {
    return count_near(img, box, icon_colour(item_id), 0.04f);
}

const Rect2 WINDOW(0, 0, 1280, 720);

// The Will bar's first slot, and the steps that put a spell, buff or echo into it from the picker.
constexpr const char* WILL_SLOT = "WillHotbarPanel/SlotsPanel/SlotsRow/Slot0";
String assign_will_slot(const char* id) {
    return str_format("click %s\nwait PickerGrid/%s 10\nframes 5\nclick PickerGrid/%s\ngone PickerGrid 10\n",
                      WILL_SLOT, id, id);
}

}  // namespace

// The starting pack, Tobin's store (a purchase), the Banker's bank (a deposit) and Rowan's trade.
TEST_F(TrialWindow, PackShopBankAndTrade) {
    // Beside the ring, two tiles from Rowan: near enough for his offer, outside his reach.
    const Vector2i by_rowan = StubWorldScenario::OTHER_HOME + Vector2i(-2, -1);
    std::ostringstream s;
    s << "click InventoryButton\nframes 10\nrect Inventory/Grid/Slot0\nrect CharacterPanel/Panel\n"
      << shot("pack") << "click InventoryButton\nframes 5\n";
    s << tile("tile", at.tobin) << "wait ShopPanel/Panel 15\nframes 5\nrect ShopPanel/Panel\n"
      << shot("shop") << "click ShopSlot0\nframes 3\nclick ActionBtn\nframes 30\n"
      << shot("bought")
      << "click ShopPanel/Panel/VBox/HeaderRow/CloseButton\ngone ShopPanel/Panel 5\n"
      // The store opened the pack beside it; it stays open, over the bank's side of the plaza.
      << "click InventoryButton\ngone CharacterPanel/Panel 5\n";
    s << tile("tile", at.banker) << "wait BankPanel/Panel 15\nframes 5\nrect BankPanel/Panel\n"
      << shot("bank") << "click InvList/Row0/RowButton\nframes 30\n"
      << shot("deposited") << "click BankPanel/Panel/VBox/CloseButton\ngone BankPanel/Panel 5\n";
    s << tile("tile", by_rowan) << tile("at LocalPlayer", by_rowan) << "wait TradePanel/Panel 20\nframes 5\n"
      << "rect TradePanel/Panel\n"
      << shot("trade") << "click YourList/Row5/RowButton\nframes 30\nclick ConfirmButton\n"
      << "gone TradePanel/Panel 10\nframes 10\nclick InventoryButton\nwait CharacterPanel/Panel 5\nframes "
         "10\n"
      << shot("traded");
    ASSERT_TRUE(play(s.str()));

    // The pack: coins in the first slot, as the login said.
    const Image pack = image("pack");
    ASSERT_EQ(pack.get_size(), Vector2i(1280, 720));
    EXPECT_TRUE(near(pack, rect("Inventory/Grid/Slot0").get_center(), icon_colour("coins")));

    // Tobin's store: asked by talking to him, its window shows the net; the purchase paid for it.
    ASSERT_FALSE(heard(M::MSG_TALK_NPC).empty());
    EXPECT_EQ(heard(M::MSG_TALK_NPC)[0].get_string("npc_id", ""), StubWorldScenario::SHOPKEEPER);
    ASSERT_FALSE(sent(M::MSG_SHOP_DATA).empty());
    const Rect2 shop = rect("ShopPanel/Panel");
    EXPECT_GT(changed_pixels(image("shop"), pack, shop), area(shop) * 0.3);
    EXPECT_GE(icon_pixels(image("shop"), shop, "small_net"), 200) << "the net on the shelf";
    const auto buys = heard(M::MSG_BUY_ITEM);
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].get_string("item_id", ""), "small_net");
    EXPECT_GE(icon_pixels(image("bought"), WINDOW, "small_net"),
              icon_pixels(image("shop"), WINDOW, "small_net") + 200)
        << "the net in the pack too";

    // The Banker's bank: its window lists the bank's rows; a deposit goes from the pack.
    const Rect2 bank = rect("BankPanel/Panel");
    EXPECT_GT(changed_pixels(image("bank"), image("bought"), bank), area(bank) * 0.3);
    ASSERT_EQ(heard(M::MSG_DEPOSIT).size(), 1u);
    EXPECT_EQ(heard(M::MSG_DEPOSIT)[0].get_int("slot", -1), 0);
    ASSERT_GE(sent(M::MSG_BANK_DATA).size(), 2u);
    EXPECT_GT(changed_pixels(image("deposited"), image("bank"), bank), 50) << "the rows changed";

    // Rowan's trade: offered by him as the player stood by; a copper ore offered for his shrimp,
    // confirmed, and the goods changed hands.
    const auto trades = sent(M::MSG_TRADE_UPDATE);
    ASSERT_GE(trades.size(), 3u);
    EXPECT_EQ(trades[0].get_string("other_username", ""), StubWorldScenario::OTHER_NAME);
    EXPECT_TRUE(trades.back().get_bool("cancelled", false)) << "the window closes once done";
    const auto offers = heard(M::MSG_TRADE_OFFER);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].get_array("items").get_dict(0).get_string("item_id", ""), "copper_ore");
    EXPECT_EQ(heard(M::MSG_TRADE_CONFIRM).size(), 1u);
    const Rect2 trade = rect("TradePanel/Panel");
    EXPECT_GT(changed_pixels(image("trade"), image("deposited"), trade), area(trade) * 0.3);
    const Image traded = image("traded");
    EXPECT_GE(icon_pixels(traded, WINDOW, "raw_shrimp"), 3 * 200) << "three shrimp in the pack";
    EXPECT_LT(icon_pixels(traded, WINDOW, "copper_ore"), icon_pixels(pack, WINDOW, "copper_ore") - 200)
        << "one ore fewer";
}

// A fight with the goblin by the plaza (blows and misses both ways, its death, its loot and its
// orb), then the furnace's bronze bar, the nearest tree's logs and a copper rock's ore, each with
// its XP and the level it brings.
TEST_F(TrialWindow, FightLootCraftAndGather) {
    const Vector2i goblin = StubWorldScenario::GOBLIN_TILE;
    // Toward the rock in two hops, so each click lands well inside the window.
    const Vector2i by_rock = open_near(at.rock + Vector2i(0, 9));
    const Vector2i near_rock = open_near(at.rock + Vector2i(0, 3));
    std::ostringstream s;
    s << "wait Goblin 10\nframes 5\n"
      << shot("peace") << tile("tile", goblin) << "wait Goblin/HitsplatLabel 20\n"
      << shot("strike") << "wait LocalPlayer/HitsplatLabel 30\n"
      << shot("struck") << "wait GroundItem 60\nframes 3\n"
      << shot("dropped") << tile("tile", goblin) << "gone GroundItem 15\nframes 10\n"
      << shot("looted");
    // By way of the plaza's east side: from the goblin the quest tracker covers the furnace.
    const Vector2i by_furnace = at.furnace + Vector2i(-3, 0);
    s << tile("tile", by_furnace) << tile("at LocalPlayer", by_furnace) << "frames 10\n"
      << tile("tile", at.furnace) << "wait SmithingPanel/Panel 15\nframes 5\nrect SmithingPanel/Panel\n"
      << "click SmithSlot0\nwait Toast 15\nframes 5\nrect Toast\n"
      << shot("crafted") << "gone Toast 15\n";
    s << tile("tile", at.trunk) << tile("at LocalPlayer", at.by_trunk) << "wait Toast 30\nframes 5\n"
      << shot("chopped") << "gone Toast 15\n";
    // Woodcutting's new rank unlocked the energy axe: into the Will bar with it, and swing it.
    s << assign_will_slot("energy_axe") << "frames 20\n"
      << shot("axe_ready") << "click " << WILL_SLOT << "\nwait EnergyAxe 10\n"
      << shot("sweep") << "gone EnergyAxe 10\nframes 30\n"
      << shot("swept") << "gone Toast 15\n";
    s << tile("tile", by_rock) << tile("at LocalPlayer", by_rock) << "frames 10\n"
      << tile("tile", near_rock) << tile("at LocalPlayer", near_rock) << "frames 10\n"
      << tile("tile", at.rock) << "wait Toast 30\nframes 5\n"
      << shot("mined");
    ASSERT_TRUE(play(s.str(), std::chrono::seconds(200)));

    // The fight: the attack, the player's blows and misses on the goblin and the goblin's on the
    // player, its death, its drop on its tile and its orb drawn in.
    const auto attacks = heard(M::MSG_ATTACK);
    ASSERT_FALSE(attacks.empty());
    EXPECT_EQ(attacks[0].get_int("target_id", -1), StubWorldScenario::GOBLIN_ID);
    auto blows = [&](int type, const char* attacker) {
        int n = 0;
        for (const Dictionary& d : sent(type)) n += d.get_string("attacker_type", "") == attacker;
        return n;
    };
    EXPECT_GE(blows(M::MSG_COMBAT_HIT, "player"), 1);
    EXPECT_GE(blows(M::MSG_COMBAT_HIT, "enemy") + blows(M::MSG_COMBAT_MISS, "enemy"), 1) << "it fights back";
    EXPECT_GE(blows(M::MSG_COMBAT_MISS, "player") + blows(M::MSG_COMBAT_MISS, "enemy"), 1)
        << "someone misses";
    ASSERT_EQ(sent(M::MSG_ENEMY_DIED).size(), 1u);
    ASSERT_FALSE(sent(M::MSG_ITEM_DROP).empty());
    EXPECT_EQ(tile_of(sent(M::MSG_ITEM_DROP)[0].get_dict("tile")), goblin);
    ASSERT_EQ(sent(M::MSG_ENERGY_ORB_SPAWN).size(), 1u);
    EXPECT_EQ(sent(M::MSG_ENERGY_ABSORBED).size(), 1u);
    ASSERT_FALSE(heard(M::MSG_LOOT).empty());
    EXPECT_EQ(sent(M::MSG_LOOT_TAKEN).size(), sent(M::MSG_ITEM_DROP).size());
    const Image peace = image("peace"), strike = image("strike"), struck = image("struck");
    // The blows land once the player stands beside the goblin, where the camera holds it.
    const Vector2i by_goblin =
        StubScenario::beside(goblin, at.start, [&](Vector2i t) { return t == goblin; });
    const Vector2 over_goblin = on_screen(goblin, by_goblin) + Vector2(-24, -64);
    EXPECT_GE(count_near(strike, Rect2(over_goblin, Vector2(48, 52)), Color(1, 1, 0)) +
                  count_near(strike, Rect2(over_goblin, Vector2(48, 52)), Color(0.25f, 0.45f, 1.0f)),
              8)
        << "a yellow or blue number over the goblin";
    EXPECT_GT(changed_pixels(image("dropped"), image("looted"), WINDOW), 100)
        << "the drop is drawn, then gone";
    EXPECT_GT(changed_pixels(peace, struck, WINDOW), 500);

    // Crafting: the bar made from the pack's ores, toolcraft XP and its level.
    const auto crafts = heard(M::MSG_STATION_CRAFT);
    ASSERT_EQ(crafts.size(), 1u);
    EXPECT_EQ(crafts[0].get_string("recipe_id", ""), "bronze_bar");
    EXPECT_EQ(levels("toolcraft"), 1);
    EXPECT_GT(bright_pixels(image("crafted"), rect("Toast")), 100) << "the level-up toast";

    // Chopping: the click on the trunk walked the player beside it, not onto it; logs, XP, a level.
    const auto chops = heard(M::MSG_CHOP);
    ASSERT_FALSE(chops.empty());
    EXPECT_EQ(Vector2i(static_cast<int>(chops[0].get_int("tile_x", -1)),
                       static_cast<int>(chops[0].get_int("tile_y", -1))),
              at.trunk);
    EXPECT_NE(at.by_trunk, at.trunk);
    EXPECT_EQ(levels("woodcutting"), 1);
    EXPECT_GT(bright_pixels(image("chopped"), rect("Toast")), 100);

    // The energy axe: unlocked by woodcutting's rank, equipped from the picker, fired from the
    // Will bar; the stand-in swept the standing trees within its reach, the client flew the axe
    // through them and felled their crowns.
    ASSERT_EQ(sent(M::MSG_ECHO_UNLOCKED).size(), 1u);
    EXPECT_EQ(sent(M::MSG_ECHO_UNLOCKED)[0].get_string("echo_id", ""), "energy_axe");
    ASSERT_EQ(heard(M::MSG_ECHO_EQUIP).size(), 1u);
    EXPECT_EQ(heard(M::MSG_ECHO_EQUIP)[0].get_string("echo_id", ""), "energy_axe");
    ASSERT_EQ(heard(M::MSG_ECHO_ACTIVATE).size(), 1u);
    const auto sweeps = sent(M::MSG_ENERGY_AXE_SWEEP);
    ASSERT_EQ(sweeps.size(), 1u);
    const Array& swept = sweeps[0].get_array("trees");
    EXPECT_GE(swept.size(), 2u) << "the trees beside the one chopped";
    for (const Variant& t : swept)
        EXPECT_LE(tile_of(t.as_dict()).chebyshev(at.by_trunk), Constants::ENERGY_AXE_RADIUS);
    const Image ready = image("axe_ready"), sweep = image("sweep");
    const Color blade(0.45f, 0.95f, 1.0f);
    EXPECT_GE(count_near(sweep, WINDOW, blade), count_near(ready, WINDOW, blade) + 10) << "the axe in flight";
    EXPECT_GT(changed_pixels(ready, image("swept"), Rect2(Vector2(640 - 160, 360 - 160), Vector2(320, 320))),
              500)
        << "the crowns fell";

    // Mining: the rock's ore, mining XP and its level, and the rock spent.
    ASSERT_FALSE(heard(M::MSG_MINE).empty());
    EXPECT_EQ(levels("mining"), 1);
    EXPECT_FALSE(sent(M::MSG_RESOURCE_DEPLETED).empty());
    EXPECT_GT(bright_pixels(image("mined"), rect("Toast")), 100);
}

// The Elder's talk starts the first quest's next step in the tracker and the journal; a dial
// north of the plaza turns; shrimp netted at the pool south-west of the plaza are cooked on the
// campfire beside it; the farm patch is hoed, watered and planted and its crop grows.
TEST_F(TrialWindow, QuestPuzzleAndFarm) {
    const size_t pages =
        DialogueDB::pages_for_player(
            "elder",
            [](const String& quest) { return quest == "the_awakening" ? String("ARRIVAL") : String(); },
            [](const String&) { return QuestProgress(); })
            .size();
    ASSERT_GE(pages, 1u);
    const Vector2i below_dial = at.dial_a + Vector2i(0, 1);
    const Vector2i by_patch = at.patch + Vector2i(3, 0);
    const Vector2i crier = town_npc_tile(world, "Crier");
    std::ostringstream s;
    s << "wait QuestTracker/Panel 10\nrect QuestTracker/Panel\n" << shot("arrival");
    // Battle Focus into the Will bar and on: it drains the pool a point a tick until it runs dry.
    s << assign_will_slot("battle_focus") << "frames 10\nrect " << WILL_SLOT << "\n"
      << shot("buff_slot") << "click " << WILL_SLOT << "\nframes 30\n"
      << shot("buffed") << tile("tile", at.elder) << "wait DialogueBox 15\nframes 5\nrect DialogueBox/Panel\n"
      << shot("talk");
    for (size_t i = 0; i < pages; ++i) s << "wait ContinueButton 10\nframes 10\nclick ContinueButton\n";
    s << "gone DialogueBox 10\nframes 30\n"
      << shot("preparations") << "click QuestsButton\nwait QuestJournal 10\n"
      << "frames 10\nrect QuestJournal/Panel\n"
      << shot("journal") << "click QuestsButton\ngone QuestJournal/Panel 10\n";
    s << tile("tile", below_dial) << tile("at LocalPlayer", below_dial) << "frames 10\n"
      << shot("dial") << tile("tile", at.dial_a) << "changes 640 328 15\nframes 5\n"
      << shot("dial_turned");
    // The crier's pocket, from its context menu: Talk-to, Pickpocket, Examine; the walk ends on
    // the tile the client counts the crier on, where the request goes out.
    s << tile("menu", crier) << "wait WorldContextMenu/Popup 5\nframes 3\nclick WorldContextMenu/Popup\n"
      << tile("at LocalPlayer", crier + Vector2i(0, 1)) << "frames 40\n"
      << shot("pickpocket") << "gone Toast 15\n";
    // Back by the plaza first: from the crier the patch lies under the Will bar.
    s << tile("tile", at.start + Vector2i(1, 0)) << tile("at LocalPlayer", at.start + Vector2i(1, 0));
    // A click on the shallows, then, once a shrimp is netted, one on the fire: the walk there ends
    // the fishing, and the cooking ends with the last raw shrimp.
    const Vector2i by_spot = beside(at.spot, at.start + Vector2i(1, 0)), by_fire = beside(at.fire, by_spot);
    s << tile("tile", at.spot) << tile("at LocalPlayer", by_spot) << "wait Toast 30\nframes 5\nrect Toast\n"
      << shot("fished") << tile("tile", at.fire) << tile("at LocalPlayer", by_fire)
      << "wait HeadIcon 10\ngone Toast 15\nwait Toast 10\nframes 5\nrect Toast\n"
      << shot("cooked") << "gone HeadIcon 30\n";
    const Vector2 patch_middle = on_screen(at.patch, by_patch) + Vector2(32, 16);
    s << tile("tile", by_patch) << tile("at LocalPlayer", by_patch) << "frames 10\n" << shot("weedy");
    for (const char* step : {"hoed", "watered", "planted"})
        s << tile("tile", at.patch + Vector2i(1, 0))
          << str_format("changes %d %d 15\nframes 5\n", static_cast<int>(patch_middle.x),
                        static_cast<int>(patch_middle.y) - 12)
          << shot(step);
    s << str_format("changes %d %d 15\nframes 5\n", static_cast<int>(patch_middle.x),
                    static_cast<int>(patch_middle.y) - 12)
      << shot("growing");
    // The top of the middle plant's image is crop only once it is grown, and bare again once
    // harvested.
    const String crop_top = str_format("changes %d %d 20\nframes 5\n", static_cast<int>(patch_middle.x),
                                       static_cast<int>(patch_middle.y) - 28);
    s << crop_top << shot("grown") << tile("tile", at.patch + Vector2i(1, 0)) << crop_top << "frames 20\n"
      << shot("harvested") << "click InventoryButton\nwait CharacterPanel/Panel 5\nframes 10\n"
      << shot("harvest_pack");
    ASSERT_TRUE(play(s.str(), std::chrono::seconds(200)));

    // The quest: started on entry, moved on by the Elder's last page.
    const auto quests = sent(M::MSG_QUEST_UPDATE);
    ASSERT_GE(quests.size(), 2u);
    EXPECT_EQ(quests[0].get_string("state", ""), "ARRIVAL");
    EXPECT_EQ(quests.back().get_string("quest_id", ""), "the_awakening");
    EXPECT_EQ(quests.back().get_string("state", ""), "PREPARATIONS");
    EXPECT_EQ(heard(M::MSG_DIALOGUE_ADVANCE).size(), pages);
    EXPECT_EQ(sent(M::MSG_DIALOGUE_START).size(), pages);
    const Rect2 talk = rect("DialogueBox/Panel");
    EXPECT_GT(changed_pixels(image("talk"), image("arrival"), talk), area(talk) * 0.3);
    const Rect2 tracker = rect("QuestTracker/Panel");
    EXPECT_GT(changed_pixels(image("preparations"), image("arrival"), tracker), 200)
        << "the tracker's new step";
    const Rect2 journal = rect("QuestJournal/Panel");
    EXPECT_GT(changed_pixels(image("journal"), image("preparations"), journal), area(journal) * 0.3);

    // The dial: turned by its id, shown at its next symbol.
    const auto turns = heard(M::MSG_PUZZLE_INTERACT);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].get_string("station_id", ""), "town_dial_a");
    ASSERT_EQ(sent(M::MSG_PUZZLE_STATE).size(), 1u);
    EXPECT_EQ(sent(M::MSG_PUZZLE_STATE)[0].get_dict("dials").get_int("a", -1), 1);
    EXPECT_GT(changed_pixels(image("dial"), image("dial_turned"), Rect2(Vector2(624, 312), Vector2(32, 32))),
              20);

    // The patch: hoe, water, potato seed, each answered with its new state and drawn so; the crop
    // grew to the full plant and the harvest filled the pack and left the patch to the weeds.
    std::vector<String> actions;
    for (const Dictionary& d : heard(M::MSG_FARM_ACTION)) actions.push_back(d.get_string("action", ""));
    EXPECT_EQ(actions, (std::vector<String>{"hoe", "water", "plant", "harvest"}));
    std::vector<String> states;
    for (const Dictionary& d : sent(M::MSG_FARM_STATE))
        states.push_back(d.get_array("patches").get_dict(0).get_string("state", ""));
    ASSERT_GE(states.size(), 6u);
    EXPECT_EQ(std::vector<String>(states.begin(), states.begin() + 4),
              (std::vector<String>{"untilled", "tilled", "watered", "growing"}));
    EXPECT_EQ(std::vector<String>(states.end() - 2, states.end()),
              (std::vector<String>{"grown", "untilled"}));
    const Rect2 bed(patch_middle - Vector2(48, 32), Vector2(96, 64));
    EXPECT_GT(changed_pixels(image("weedy"), image("hoed"), bed), 200) << "the weeds are gone";
    EXPECT_GT(changed_pixels(image("planted"), image("growing"), bed), 4) << "the crop grew a stage";
    EXPECT_GT(changed_pixels(image("growing"), image("grown"), bed), 30) << "full plants";
    EXPECT_GT(changed_pixels(image("grown"), image("harvested"), bed), 200) << "weeds again";
    bool potatoes = false;
    for (const Dictionary& d : sent(M::MSG_INVENTORY_UPDATE))
        for (const Variant& e : d.get_array("inventory"))
            potatoes = potatoes || (e.is_dict() && e.as_dict().get_string("item_id", "") == "potato");
    EXPECT_TRUE(potatoes) << "the crop in the pack";
    EXPECT_GE(icon_pixels(image("harvest_pack"), WINDOW, "potato"), 200) << "its icon in the pack";

    // Fishing: the click on the shallows walked the player to the bank beside them, not into the
    // water; the net, shown over the player's head, landed shrimp, fishing XP and its level.
    EXPECT_NE(by_spot, at.spot);
    EXPECT_EQ(std::count(water.begin(), water.end(), by_spot), 0);
    const auto casts = heard(M::MSG_FISH_START);
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(Vector2i(static_cast<int>(casts[0].get_int("tile_x", -1)),
                       static_cast<int>(casts[0].get_int("tile_y", -1))),
              at.spot);
    EXPECT_EQ(casts[0].get_string("method", ""), "Net");
    EXPECT_EQ(levels("fishing"), 1);
    const Image fished = image("fished");
    EXPECT_GT(bright_pixels(fished, rect("Toast")), 100) << "fishing's level-up toast";
    const Rect2 over_player(Vector2(592, 232), Vector2(96, 128));
    EXPECT_GE(icon_pixels(fished, over_player, "small_net"), 200) << "the net over the player's head";

    // Cooking: asked at the fire, every shrimp cooked or burnt, provisioning's level with the
    // first one cooked, and the pack holds the cooked shrimp and no raw one.
    EXPECT_EQ(heard(M::MSG_COOK_START).size(), 1u);
    EXPECT_EQ(levels("provisioning"), 1);
    EXPECT_GT(bright_pixels(image("cooked"), rect("Toast")), 100) << "provisioning's level-up toast";
    const auto packs = sent(M::MSG_INVENTORY_UPDATE);
    ASSERT_FALSE(packs.empty());
    int64_t cooked = 0;
    for (const Variant& e : packs.back().get_array("inventory"))
        cooked += e.as_dict().get_string("item_id", "") == "cooked_shrimp";
    EXPECT_GT(cooked, StubWorldScenario::starting_character().count_item("cooked_shrimp"));
    const Image pack = image("harvest_pack");
    EXPECT_LT(icon_pixels(pack, WINDOW, "raw_shrimp"), 50) << "no raw shrimp left";
    EXPECT_GE(icon_pixels(pack, WINDOW, "cooked_shrimp"), 200 * static_cast<int>(cooked));

    // The buff: on at the slot's press, drawn green, drained a point a tick until the pool was dry,
    // then off, the slot as it was before.
    ASSERT_EQ(heard(M::MSG_TOGGLE_BUFF).size(), 1u);
    EXPECT_EQ(heard(M::MSG_TOGGLE_BUFF)[0].get_string("buff_id", ""), "battle_focus");
    ASSERT_EQ(sent(M::MSG_BUFF_APPLIED).size(), 1u);
    ASSERT_FALSE(sent(M::MSG_BUFF_REMOVED).empty());
    EXPECT_EQ(sent(M::MSG_BUFF_REMOVED).back().get_string("buff_id", ""), "__all__");
    EXPECT_EQ(sent(M::MSG_WILL_UPDATE).back().get_int("wp_current", -1), 0);
    const Rect2 slot = rect(WILL_SLOT);
    const Image before = image("buff_slot"), buffed = image("buffed"), after = image("harvested");
    EXPECT_GT(changed_pixels(before, buffed, slot), area(slot) * 0.2) << "tinted";
    auto greenness = [&](const Image& img) {
        double g = 0;
        for (int y = static_cast<int>(slot.position.y); y < static_cast<int>(slot.end().y); ++y)
            for (int x = static_cast<int>(slot.position.x); x < static_cast<int>(slot.end().x); ++x) {
                const Color c = img.get_pixel(x, y);
                g += c.g - (c.r + c.b) / 2;
            }
        return g / area(slot);
    };
    EXPECT_GT(greenness(buffed), greenness(before) + 0.05) << "green while on";
    EXPECT_LT(changed_pixels(before, after, slot), area(slot) * 0.05) << "as it was once off";

    // The pocket: asked of the crier by its name in the zone, in reach; the stand-in answered a
    // citizen's loot, or a caught thief's hurt.
    ASSERT_EQ(heard(M::MSG_PICKPOCKET).size(), 1u);
    EXPECT_EQ(heard(M::MSG_PICKPOCKET)[0].get_string("npc", ""), "Crier");
    bool lucky = false;
    for (const Dictionary& d : sent(M::MSG_XP_GAIN))
        lucky = lucky || d.get_string("skill", "") == "pickpocketing";
    const Image picked = image("pickpocket"), dial = image("dial_turned");
    if (lucky) {
        EXPECT_GT(bright_pixels(picked, Rect2(Vector2(440, 80), Vector2(400, 120))), 100)
            << "the pickpocketing level-up toast";
    } else {
        bool caught = false;
        for (const Dictionary& d : sent(M::MSG_CHAT_MESSAGE))
            caught = caught || d.get_string("message", "") == "You fail to pick the citizen's pocket.";
        EXPECT_TRUE(caught);
        EXPECT_GT(changed_pixels(dial, picked, Rect2(Vector2(12, 12), Vector2(210, 28))), 20)
            << "hit points lost";
    }
}

// The ring east of the plaza: the zone badge says PvP, Rowan (skulled for it) takes on the player
// who stops there and kills them, a PvP death; then, back on the plaza, the Watcher down the south
// road uses all four specials on the player, who falls and stands on the plaza again.
TEST_F(TrialWindow, PvpBossAndDeath) {
    const Vector2i in_ring = StubWorldScenario::PVP_AREA.position + Vector2i(0, 1);
    const Vector2i by_boss = StubWorldScenario::BOSS_TILE + Vector2i(0, -4);
    std::ostringstream s;
    s << "rect ZoneIndicator\n"
      << shot("plaza") << tile("tile", in_ring) << tile("at LocalPlayer", in_ring) << "frames 10\n"
      << shot("ring") << "wait LocalPlayer/HitsplatLabel 20\n"
      << shot("rowan_strikes") << tile("at LocalPlayer", at.start) << "frames 20\n"
      << shot("respawned");
    s << tile("tile", at.start + Vector2i(0, 8)) << tile("at LocalPlayer", at.start + Vector2i(0, 8))
      << tile("tile", by_boss) << tile("at LocalPlayer", by_boss) << "frames 5\n"
      << shot("boss") << "changes 640 232 20\n"
      << shot("special") << tile("at LocalPlayer", at.start) << "frames 20\n"
      << shot("fallen");
    ASSERT_TRUE(play(s.str(), std::chrono::seconds(240)));

    // The badge: plain on the plaza, PvP's red in the ring.
    const Rect2 badge = rect("ZoneIndicator");
    const Color pvp_red(1.0f, 0.2f, 0.2f);
    EXPECT_LE(count_near(image("plaza"), badge, pvp_red), 2);
    EXPECT_GE(count_near(image("ring"), badge, pvp_red), 20) << "the badge turns to PvP";

    // Rowan: skulled as he takes the player on, his blows, the player's PvP death and respawn.
    ASSERT_EQ(sent(M::MSG_PLAYER_SKULLED).size(), 1u);
    EXPECT_EQ(sent(M::MSG_PLAYER_SKULLED)[0].get_int("peer_id", 0), StubWorldScenario::OTHER_PEER_ID);
    int rowan_blows = 0;
    for (const Dictionary& d : sent(M::MSG_COMBAT_HIT))
        rowan_blows += d.get_string("attacker_type", "") == "player" &&
                       d.get_int("attacker_id", 0) == StubWorldScenario::OTHER_PEER_ID;
    EXPECT_GE(rowan_blows, 1);
    ASSERT_EQ(sent(M::MSG_PVP_DEATH).size(), 1u);
    EXPECT_FALSE(sent(M::MSG_PVP_DEATH)[0].get_bool("skulled", true)) << "the player was not the one skulled";
    const Image strikes = image("rowan_strikes");
    const Rect2 over_player(Vector2(616, 296), Vector2(48, 52));
    EXPECT_GE(count_near(strikes, over_player, Color(1.0f, 0.2f, 0.2f)) +
                  count_near(strikes, over_player, Color(0.25f, 0.45f, 1.0f)),
              8)
        << "a red or blue number over the player";
    const Rect2 hp = Rect2(Vector2(12, 12), Vector2(210, 28));
    EXPECT_GT(changed_pixels(image("respawned"), image("rowan_strikes"), hp), 20)
        << "hit points back to full";

    // The Watcher: each of its four specials charged and struck, drawn over the road; the player
    // fell to them and stood on the plaza again.
    std::vector<String> charged, struck;
    for (const Dictionary& d : sent(M::MSG_ENEMY_SPECIAL))
        (d.get_string("phase", "") == "charge" ? charged : struck).push_back(d.get_string("kind", ""));
    ASSERT_GE(struck.size(), 4u);
    EXPECT_EQ(std::vector<String>(charged.begin(), charged.begin() + 4),
              (std::vector<String>{"beam", "sweep", "spin", "burst"}));
    EXPECT_EQ(std::vector<String>(struck.begin(), struck.begin() + 4),
              (std::vector<String>{"beam", "sweep", "spin", "burst"}));
    EXPECT_GE(sent(M::MSG_PLAYER_DIED).size(), 2u);
    EXPECT_GT(changed_pixels(image("boss"), image("special"), Rect2(Vector2(560, 180), Vector2(160, 160))),
              50);
    EXPECT_GT(changed_pixels(image("fallen"), image("special"), WINDOW), 1000) << "back on the plaza";
}
