// A world menu's choice: the request each label makes on its tile, the NPC a choice is about,
// the mark before the action and a menu's own actions told apart by index.
#include <gtest/gtest.h>

#include "client/entities/talk_npc.h"
#include "client/input/click_fixture.h"
#include "client/world/props/decor.h"
#include "client/world/props/station.h"
#include "platform/render/image.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture_cache.h"
#include "shared/world_map.h"

namespace {

// Checks what the handler does with a label picked from a world menu. Tests inject station records
// for the town, place signs, stations and villagers beside the handler, give the fake its enemies
// and items, and then call the handler's choice methods directly, without a press. One method
// turns a label and tile into a request, another draws the mark from the menu position, and
// choosing by index does both, using the actions stored when the menu opened.
constexpr const char* TILE_IMAGE = "test/one_tile.png";

class ClickChoiceTest : public ClickHandlerTest {
protected:
    // The image is cached under its name before a prop asks for it, so no image file is needed.
    // The destructor empties the cache again.
    ClickChoiceTest() { TextureCache::add(TILE_IMAGE, Image(32, 32)); }
    ~ClickChoiceTest() override { TextureCache::clear(); }

    // Turns zone coordinates into world tiles. Station records hold zone coordinates, so a record
    // at 20, 20 is found by a choice made at town(20, 20).
    Vector2i town(int x, int y) const { return WorldMap::get_zone_origin("town") + Vector2i(x, y); }
    static StationRecord station(const char* type, int x, int y, const char* verb = "Enter",
                                 const char* examine = "") {
        StationRecord s;
        s.type = type;
        s.x = x;
        s.y = y;
        s.verb = verb;
        s.examine = examine;
        return s;
    }
    // A prop whose image covers exactly the world tile.
    template <typename Prop>
    Prop* place(std::unique_ptr<Prop> prop, Vector2i tile) {
        // Props stand on the middle of their tile's bottom edge: tile (2, 3) gives (80, 128), and
        // the 32 px image then spans 64 to 96 across and 96 to 128 down.
        prop->position = Vector2(tile.x * 32 + 16, (tile.y + 1) * 32);
        prop->set_texture(TILE_IMAGE);
        return handler->get_parent()->add_child(std::move(prop));
    }
    Decor* sign(Vector2i tile, const char* text, const char* note_title, const char* examine) {
        auto decor = std::make_unique<Decor>("Sign");
        decor->sign_text = text;
        decor->note_title = note_title;
        decor->examine_text = examine;
        return place(std::move(decor), tile);
    }
    TalkNpc* npc(const char* name, Vector2i tile, const char* npc_id, const char* shop_id,
                 const char* pickpocket) {
        auto villager = std::make_unique<TalkNpc>(name);
        villager->npc_id = npc_id;
        villager->shop_id = shop_id;
        villager->pickpocket = pickpocket;
        villager->position = Vector2(tile.x * 32 + 16, tile.y * 32 + 16);
        return handler->get_parent()->add_child(std::move(villager));
    }
    // Runs the label alone, without the mark or a stored menu action. The list is cleared first,
    // so the result holds just this call's requests.
    std::vector<std::string> act(const char* label, Vector2i tile) {
        fake.calls.clear();
        handler->act_on_option(label, tile);
        return fake.requests();
    }
};

TEST_F(ClickChoiceTest, EachLabelMakesItsRequestOnTheTile) {
    // A verb works only on a station that has it: the entrance at 26 answers to Climb and not to
    // Enter, while the one at 32 keeps the default Enter.
    StationDB::inject_zone(
        "town", {station("range", 20, 20), station("cook_fire", 22, 20), station("mill", 24, 20),
                 station("entrance", 26, 20, "Climb"), station("puzzle", 28, 20, "Turn"),
                 station("bank", 30, 20, "Enter", "A sturdy vault."), station("entrance", 32, 20)});
    // Three signs, one for each answer to Examine: a fixed phrase for plain text, a hint to read
    // it for a titled note, and an examine text passed on unchanged, markup included.
    sign(town(40, 20), "Keep out", "", "");
    sign(town(42, 20), "", "Diary", "");
    sign(town(44, 20), "", "", "Old [b]boards[/b].");
    const Vector2i ground{5, 5};
    fake.enemy_tiles[7] = {6, 6};
    fake.enemy_names[7] = "Rat";
    const auto at = [](Vector2i t, const std::string& rest = "") { return xy(t) + rest; };
    using V = std::vector<std::string>;
    struct Row {
        const char* label;
        Vector2i tile;
        V calls;
    };
    // An empty list means the label makes no request. Names after a verb become recipe ids: "Bake
    // Garlic bread" asks for garlic_bread, "Fill Watering can" for watering_can_full, "Mill Bread"
    // for nothing. Cook names a recipe at the range but not at the cook_fire. Trade, Bank and
    // Smelt send their request even from ground without a station.
    const Row rows[] = {
        {"Attack", {6, 6}, {"attack 7"}},
        {"Attack", ground, {}},
        {"Dash here", ground, {"dash " + at(ground)}},
        {"Walk here", ground, {"move " + at(ground)}},
        {"Read", town(40, 20), {"read Keep out"}},
        {"Read", ground, {}},
        {"Hoe", ground, {"farm " + at(ground, " Hoe")}},
        {"Water", ground, {"farm " + at(ground, " Water")}},
        {"Harvest", ground, {"farm " + at(ground, " Harvest")}},
        {"Inspect", ground, {"farm " + at(ground, " Inspect")}},
        {"Plant Potato seed", ground, {"farm " + at(ground, " Plant Potato seed")}},
        {"Chop", ground, {"chop " + at(ground)}},
        {"Mine", ground, {"mine " + at(ground)}},
        {"Pick", ground, {"pick " + at(ground)}},
        {"Fish", ground, {"fish " + at(ground, " ")}},
        {"Net", ground, {"fish " + at(ground, " Net")}},
        {"Feather", ground, {"fish " + at(ground, " Feather")}},
        {"Bait", ground, {"fish " + at(ground, " Bait")}},
        {"Fly", ground, {"fish " + at(ground, " Fly")}},
        {"Lure", ground, {"fish " + at(ground, " Lure")}},
        {"Cook", town(20, 20), {"station " + at(town(20, 20), " cook")}},
        {"Cook", town(22, 20), {"station " + at(town(22, 20))}},
        {"Bake", town(20, 20), {"station " + at(town(20, 20))}},
        {"Trade", ground, {"station " + at(ground)}},
        {"Bank", ground, {"station " + at(ground)}},
        {"Restore", ground, {"station " + at(ground)}},
        {"Smelt", ground, {"station " + at(ground)}},
        {"Smith", ground, {"station " + at(ground)}},
        {"Spin", ground, {"station " + at(ground)}},
        {"Mill Flour", town(24, 20), {"station " + at(town(24, 20), " flour")}},
        {"Bake Garlic bread", ground, {"station " + at(ground, " garlic_bread")}},
        {"Fill Watering can", ground, {"station " + at(ground, " watering_can_full")}},
        {"Climb", town(26, 20), {"station " + at(town(26, 20))}},
        {"Enter", town(26, 20), {}},
        {"Turn", town(28, 20), {"station " + at(town(28, 20))}},
        {"Enter", town(32, 20), {"station " + at(town(32, 20))}},
        {"Climb", ground, {}},
        {"Examine", town(30, 20), {"examine A sturdy vault."}},
        {"Examine", town(40, 20), {"examine A sign."}},
        {"Examine", town(42, 20), {"examine Writing. Read it to see what it says."}},
        {"Examine", town(44, 20), {"examine Old [b]boards[/b]."}},
        {"Examine", town(20, 20), {}},
        {"Examine", ground, {}},
        {"Mill Bread", ground, {}},
        {"Dance", ground, {}},
        {"", ground, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.label) + " at " + xy(row.tile));
        EXPECT_EQ(act(row.label, row.tile), row.calls);
    }
}

// Villagers stand close together: the first one of the group near the chosen tile is the one
// meant, and the search ends there even when it lacks what the choice needs.
TEST_F(ClickChoiceTest, NpcChoicesTakeTheFirstVillagerNearTheTile) {
    const Vector2i ann_tile{10, 10};
    // The order of these calls is the search order, so Bob, one tile off, is met before Ann. In
    // the same way Gus hides Hal from Talk-to and Shop, even on Hal's own tile.
    npc("Bob", ann_tile + Vector2i(1, 1), "bob", "bob_shop", "");
    npc("Ann", ann_tile, "ann", "ann_shop", "ann_key");
    npc("Eve", {20, 20}, "eve", "", "eve_key");
    npc("Fay", {22, 20}, "fay", "", "fay_key");
    npc("Gus", {30, 30}, "", "", "");
    npc("Hal", {30, 31}, "hal", "hal_shop", "hal_key");
    using V = std::vector<std::string>;
    struct Row {
        const char* label;
        Vector2i tile;
        V calls;
        const char* why;
    };
    // Talk-to and Shop take the first villager in reach and then look at what he has; Pickpocket
    // passes over those without a key before it takes one. Reach counts the longer axis: from (13,
    // 13), Bob at (11, 11) is 2 away and Ann at (10, 10) is 3.
    const Row rows[] = {
        {"Talk-to", ann_tile, {"talk 11,11 bob"}, "Bob comes first in the group, though Ann is nearer"},
        {"Shop", ann_tile, {"shop 11,11 bob_shop"}, "the same first villager"},
        {"Pickpocket", ann_tile, {"pickpocket Ann"}, "Bob has nothing to take"},
        {"Pickpocket", {21, 20}, {"pickpocket Eve"}, "the earlier of two in reach"},
        {"Shop", {21, 20}, {}, "Eve comes first and keeps no shop: Fay is not asked"},
        {"Talk-to", {30, 31}, {}, "Gus comes first and has no NPC id"},
        {"Shop", {30, 31}, {}, "nor a shop"},
        {"Pickpocket", {30, 31}, {"pickpocket Hal"}, "only a villager with a pickpocket key counts here"},
        {"Pickpocket", {13, 13}, {}, "Bob, 2 tiles away, has nothing to take; Ann is 3 away"},
        {"Talk-to", {14, 14}, {}, "nobody within 2 tiles"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(act(row.label, row.tile), row.calls) << row.label << ": " << row.why;
}

TEST_F(ClickChoiceTest, TheMarkComesFirstAndShowsWhatTheChoiceIsAbout) {
    StationDB::inject_zone("town", {station("bank", 20, 20)});
    Station* bank = place(std::make_unique<Station>("Bank"), town(20, 20));
    Decor* board = sign(town(22, 20), "Keep out", "", "");
    auto rat = std::make_unique<Node2D>("Rat");
    // The expected outline is this sprite child, not the enemy node itself, so the handler has to
    // look below the node it is given.
    Sprite2D* rat_sprite = rat->add_child(std::make_unique<Sprite2D>("Sprite"));
    Node2D* rat_node = handler->get_parent()->add_child(std::move(rat));
    fake.enemy_tiles[7] = {6, 6};
    fake.enemy_names[7] = "Rat";
    fake.enemy_nodes[7] = rat_node;
    struct Row {
        const char* label;
        Vector2i clicked;
        std::vector<std::string> markers;
        Node* outlined;
    };
    // Examine and Cancel leave no mark, and moves leave a walk mark. Attack stays hostile even at
    // (3, 3), where nobody stands, but has nothing to outline. Take Bones on the rat's tile does
    // not outline the rat, since the choice is not about it.
    const Row rows[] = {
        {"Examine", {6, 6}, {}, nullptr},
        {"Examine Rat", {6, 6}, {}, nullptr},
        {"Cancel", {6, 6}, {}, nullptr},
        {"Walk here", {6, 6}, {"walk"}, nullptr},
        {"Dash here", {6, 6}, {"walk"}, nullptr},
        {"Attack Rat", {6, 6}, {"action+hostile"}, rat_sprite},
        {"Cast Fireball", {6, 6}, {"action+hostile"}, rat_sprite},
        {"Attack Rat", {3, 3}, {"action+hostile"}, nullptr},
        {"Take Bones", {6, 6}, {"action"}, nullptr},
        {"Bank", town(20, 20), {"action"}, bank->get_sprite()},
        {"Read", town(22, 20), {"action"}, board->get_sprite()},
        {"Chop", {3, 3}, {"action"}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.label) + " at " + xy(row.clicked));
        fake.markers.clear();
        fake.outlined.clear();
        // mark_option gets no tile: it finds its target from menu_pos, which must therefore be set
        // first.
        handler->menu_pos = centre_of(row.clicked);
        handler->mark_option(row.label);
        EXPECT_EQ(fake.markers, row.markers);
        // Without a mark no outline is recorded, not even a null one, so the one-element
        // comparison would fail.
        if (!row.markers.empty()) {
            EXPECT_EQ(fake.outlined, std::vector<Node*>{row.outlined});
        }
    }
}

TEST_F(ClickChoiceTest, AMenuActionRunsAloneAndEqualLabelsKeepTheirTargets) {
    const Vector2i tile{4, 4};
    fake.enemy_tiles[1] = tile;
    fake.enemy_tiles[2] = tile;
    fake.enemy_names[1] = "Rat";
    fake.enemy_names[2] = "Rat";
    fake.items[10] = {tile, "bones"};
    fake.item_labels[10] = "Bones";
    // Opening the menu stores its actions in the handler and sends the labels to the fixture's
    // record. The two must stay in step, since an index into the labels picks the action.
    handler->context_options(tile, centre_of(tile));
    ASSERT_EQ(menu.options,
              (std::vector<String>{"Attack Rat", "Attack Rat", "Take Bones", "Walk here", "Dash here",
                                   "Examine Rat", "Examine Rat", "Examine Bones"}));
    struct Row {
        int index;
        std::vector<std::string> calls;
        std::vector<std::string> markers;
    };
    // Indexes 0 and 1 share a label and differ only in their enemy. Running 1, then 0, then the
    // rest without reopening the menu shows that a choice leaves the stored actions in place. In
    // the row for 6, the second "examine" belongs to the enemy's own text.
    const Row rows[] = {
        {1, {"attack 2"}, {"action+hostile"}},
        {0, {"attack 1"}, {"action+hostile"}},
        {2, {"loot 10"}, {"action"}},
        {3, {"move 4,4"}, {"walk"}},
        {4, {"dash 4,4"}, {"walk"}},
        {6, {"examine examine enemy 2"}, {}},
        // Without an index the label alone decides.
        {-1, {"attack 1"}, {"action+hostile"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        fake.calls.clear();
        fake.markers.clear();
        // For -1 the bare Attack goes to whichever enemy the fake reports on the tile, the lowest
        // id, 1.
        const String label = row.index < 0 ? String("Attack") : menu.options[static_cast<size_t>(row.index)];
        handler->choose_option(row.index, label, tile);
        EXPECT_EQ(fake.requests(), row.calls);
        EXPECT_EQ(fake.markers, row.markers);
    }
}

TEST_F(ClickChoiceTest, AStationMenuOffersItsOptionsWithNoActionsLeftOver) {
    fake.enemy_tiles[1] = {4, 4};
    fake.enemy_names[1] = "Rat";
    // This first menu puts an attack at index 0. If it outlived the menu, picking Mill Flour, also
    // index 0, would attack the rat.
    handler->context_options({4, 4}, centre_of({4, 4}));
    ASSERT_EQ(menu.options.front(), "Attack Rat");
    handler->open_station_menu(town(24, 20), station("mill", 24, 20));
    EXPECT_EQ(menu.tile, town(24, 20));
    EXPECT_EQ(menu.action_tile, town(24, 20));
    EXPECT_EQ(menu.options, (std::vector<String>{"Mill Flour", "Examine"}));
    // No click is involved: the menu position comes from the station's tile, so a mark drawn
    // afterwards falls on the station.
    EXPECT_EQ(handler->menu_pos, centre_of(town(24, 20)));
    EXPECT_FALSE(handler->run_menu_action(0)) << "the last menu's attack is gone";
}

}  // namespace
