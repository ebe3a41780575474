// Presses, the left-click chain, the context options, the resource loader and station options,
// with the client's side faked.
#include "client/input/click_handler.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/entities/shop_npc.h"
#include "client/entities/talk_npc.h"
#include "client/input/click_fixture.h"
#include "client/player/villager_sprite.h"
#include "platform/core/json.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/image.h"
#include "platform/render/sprite_frames.h"
#include "platform/render/texture.h"
#include "shared/station_db.h"
#include "shared/world_map.h"
#include "support/log_capture.h"

namespace {

// A left press becomes a walk only when it is let go. At 0.49 s the hold is still short, so the
// release sends the move; a hold that reaches 0.5 s opens the menu instead, while the button is
// still down.
TEST_F(ClickHandlerTest, ShortPressWalksAndLongPressOpensOptionsOnce) {
    press(centre_of({3, 4}));
    tree.step(0.49);
    release(centre_of({3, 4}));
    EXPECT_EQ(fake.requests(), std::vector<std::string>{"move 3,4"});
    EXPECT_EQ(fake.markers, std::vector<std::string>{"walk"});
    EXPECT_EQ(menu.count, 0);

    fake.calls.clear();
    press(centre_of({5, 6}));
    // Two steps of 0.25 s add up to exactly 0.5, which binary floating point holds without
    // rounding, so the hold lands on the limit itself. The time must add up across frames; neither
    // step is long enough alone.
    tree.step(0.25);
    tree.step(0.25);
    EXPECT_EQ(menu.count, 1);
    EXPECT_EQ(menu.tile, Vector2i(5, 6));
    EXPECT_EQ(menu.options, (std::vector<String>{"Dash here", "Walk here", "Examine"}));
    EXPECT_EQ(handler->menu_pos, centre_of({5, 6}));
    // The release that follows a long press must send nothing and must not open the menu a second
    // time. Without this rule each long press would end in a walk to the same tile.
    release(centre_of({5, 6}));
    EXPECT_TRUE(fake.requests().empty());
    EXPECT_EQ(menu.count, 1);
}

// Moving the pointer while holding neither cancels the press nor drags its target along: the
// pointer is over tile 9,9 when the time runs out, yet the menu belongs to 5,6, where the button
// went down.
TEST_F(ClickHandlerTest, LongPressActsWhereThePressBegan) {
    press(centre_of({5, 6}));
    tree.push_input(InputEvent::mouse_motion(centre_of({9, 9})));
    tree.step(0.5);
    EXPECT_EQ(menu.tile, Vector2i(5, 6));
    EXPECT_EQ(handler->menu_pos, centre_of({5, 6}));
}

// Tiles are 32 px wide and negative coordinates are held at 0. The press at (-40, 70) gives x 0
// and y 70 / 32 = 2, so "move 0,2"; the one at (70, -5) gives "move 2,0".
TEST_F(ClickHandlerTest, PressesLeftOfOrAboveTheWorldUseTileZero) {
    press(Vector2(-40, 70));
    release(Vector2(-40, 70));
    press(Vector2(70, -5));
    release(Vector2(70, -5));
    EXPECT_EQ(fake.requests(), (std::vector<std::string>{"move 0,2", "move 2,0"}));
}

// The right press arrives while the left button is still down. It has to drop the pending press as
// well as open the menu, or the later left release would walk to 1,1 behind the open menu.
TEST_F(ClickHandlerTest, RightClickCancelsAPressAndAsksForOptionsAtThePointer) {
    press(centre_of({1, 1}));
    tree.push_input(InputEvent::mouse_button(centre_of({7, 8}), MouseButton::RIGHT, true));
    EXPECT_EQ(menu.count, 1);
    EXPECT_EQ(menu.tile, Vector2i(7, 8));
    EXPECT_EQ(handler->menu_pos, centre_of({7, 8}));
    // The fake records how the click was made ("hold" or "tap") ahead of any request. requests()
    // leaves those entries out, which is why it can be empty here while calls is not.
    EXPECT_EQ(fake.calls.front(), "hold");
    release(centre_of({1, 1}));
    EXPECT_TRUE(fake.requests().empty());
    EXPECT_FALSE(handler->is_pressing());
}

TEST_F(ClickHandlerTest, OneTapIsOneClick) {
    tree.push_input(touch(centre_of({2, 2}), true));
    tree.push_input(touch(centre_of({2, 2}), false));
    // A second release with no press before it must do nothing; if a release alone counted as a
    // click, the tile would be requested twice.
    tree.push_input(touch(centre_of({2, 2}), false));
    EXPECT_EQ(fake.requests(), std::vector<std::string>{"move 2,2"});
    EXPECT_EQ(fake.calls.front(), "tap");
}

TEST_F(ClickHandlerTest, WithoutAClientParentInputIsIgnored) {
    // The capture starts before the handler joins a tree, so an error logged while it is being
    // attached is caught too.
    LogCapture logs;
    SceneTree other;
    auto root = std::make_unique<Node>("Root");
    ClickHandler* orphan = root->add_child(std::make_unique<ClickHandler>());
    // The root is a plain Node, not a client. The handler has to notice this when it enters the
    // tree, since there is nobody to send a request to; the press that follows must not even start
    // a hold.
    other.set_current_scene(std::move(root));
    EXPECT_TRUE(
        logs.has(LogLevel::ERROR, "[ClickHandler] Parent is not a Client node — click input disabled."));
    other.push_input(InputEvent::mouse_button(Vector2(10, 10), MouseButton::LEFT, true));
    EXPECT_FALSE(orphan->is_pressing());
}

// The chain, one row per branch: what sits on the clicked tile, what is asked for, the marker.
TEST_F(ClickHandlerTest, LeftClickTriesEachBranchInOrder) {
    // Zone files and station records count tiles from their zone's corner, while clicks and
    // requests use world tiles. Adding the origin turns one into the other.
    const Vector2i origin = WorldMap::get_zone_origin("town");
    StationRecord bank;
    bank.type = "bank";
    bank.x = 20;
    bank.y = 20;
    StationDB::inject_zone("town", {bank});
    // The tree stands at 30,30 but its footprint lists only 30,29 and 31,29. A click on a
    // footprint tile must therefore be mapped back to the entry's own tile.
    write("data/resources_town.json",
          R"([{"x": 30, "y": 30, "type": "tree", "kind": "oak", "footprint": [[30, 29], [31, 29]]},
              {"x": 40, "y": 40, "type": "fishing_spot", "kind": "sea_spot"},
              {"x": 42, "y": 40, "type": "ore", "kind": "copper"},
              {"x": 44, "y": 40, "type": "crop", "kind": "cabbage"}])");
    // The file has to be written before this call, because the loader reads it here and the clicks
    // below look up what was loaded.
    handler->load_all_zone_resources();
    const Vector2i station_tile = origin + Vector2i(20, 20);
    const Vector2i footprint = origin + Vector2i(31, 29);
    const Vector2i tree_at = origin + Vector2i(30, 30);
    struct Row {
        const char* name;
        Vector2i tile;
        bool dash;
        String spell;
        std::string request;
        std::string marker;
    };
    const Vector2i enemy_tile{5, 5};
    const Vector2i item_tile{6, 6};
    // The map keys are the ids that come back in the requests: enemy 7 gives "attack 7" and ground
    // item 3 gives "loot 3".
    fake.enemy_tiles[7] = enemy_tile;
    fake.enemy_names[7] = "Rat (level 1)";
    fake.items[3] = {item_tile, "bones"};
    fake.item_labels[3] = "Bones";
    // An enemy standing on the station's tile: the enemy comes first.
    fake.enemy_tiles[8] = origin + Vector2i(21, 20);
    fake.enemy_names[8] = "Rat (level 1)";
    StationRecord anvil;
    const std::vector<Row> rows = {
        {"dash mode dashes, even onto an enemy", enemy_tile, true, "", "dash 5,5", "walk"},
        {"dash mode dashes onto a station", station_tile, true, "", "dash " + xy(station_tile), "walk"},
        {"an enemy is attacked", enemy_tile, false, "", "attack 7", "action+hostile"},
        {"with a spell, the enemy is cast at", enemy_tile, false, "fireball", "cast 7", "action+hostile"},
        {"a station is used", station_tile, false, "", "station " + xy(station_tile), "action"},
        {"a tree footprint chops from the interaction tile", footprint, false, "", "chop " + xy(tree_at),
         "action"},
        {"a fishing spot fishes with its first verb", origin + Vector2i(40, 40), false, "",
         "fish " + xy(origin + Vector2i(40, 40)) + " Feather", "action"},
        {"ore is mined", origin + Vector2i(42, 40), false, "", "mine " + xy(origin + Vector2i(42, 40)),
         "action"},
        {"a crop is picked", origin + Vector2i(44, 40), false, "", "pick " + xy(origin + Vector2i(44, 40)),
         "action"},
        {"a ground item is looted", item_tile, false, "", "loot 3", "action"},
        {"open ground is walked to", {9, 9}, false, "", "move 9,9", "walk"},
    };
    // The rows share one fake, so the recorded lists are emptied and both modes are set again for
    // each row. Otherwise the dash of the first two rows would leak into those that follow.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fake.calls.clear();
        fake.markers.clear();
        fake.dash = row.dash;
        fake.spell = row.spell;
        handler->left_click(row.tile, centre_of(row.tile));
        // The whole list is compared, not just its last entry: a branch that sends its request and
        // then falls through to a later one would leave a third entry and fail.
        EXPECT_EQ(fake.calls, (std::vector<std::string>{"tap", row.request}));
        EXPECT_EQ(fake.markers, std::vector<std::string>{row.marker});
    }
    // The last row left dash off and the spell empty, so this click takes the plain attack path.
    fake.calls.clear();
    handler->left_click(origin + Vector2i(21, 20), centre_of(origin + Vector2i(21, 20)));
    EXPECT_EQ(fake.requests(), std::vector<std::string>{"attack 8"});
}

// Two piles of the same item on one tile share a single Take and a single Examine entry, labelled
// from the first pile: "Bones", not "Bones (5)". The indices used below follow from the expected
// order: 1 is Take Bones, 2 is Walk here and 5 is Examine Bones.
TEST_F(ClickHandlerTest, EnemyAndItemMenuGroupsStacksAndKeepsExaminesLast) {
    const Vector2i tile{4, 4};
    fake.enemy_tiles[1] = tile;
    fake.enemy_names[1] = "Rat (level 1)";
    fake.items[10] = {tile, "bones"};
    fake.item_labels[10] = "Bones";
    fake.items[11] = {tile, "bones"};
    fake.item_labels[11] = "Bones (5)";
    handler->context_options(tile, centre_of(tile));
    EXPECT_EQ(menu.options, (std::vector<String>{"Attack Rat (level 1)", "Take Bones", "Walk here",
                                                 "Dash here", "Examine Rat (level 1)", "Examine Bones"}));
    fake.calls.clear();
    // The result tells whether the handler dealt with the entry itself. Index 2 returns false and
    // adds no request, which is why only the loot and the examine are in the list, both for pile
    // 10.
    EXPECT_TRUE(handler->run_menu_action(1));
    EXPECT_FALSE(handler->run_menu_action(2));  // walking is the client's own
    EXPECT_TRUE(handler->run_menu_action(5));
    EXPECT_EQ(fake.requests(), (std::vector<std::string>{"loot 10", "examine examine item 10"}));
}

// Menu entries are resolved by their index, not by their text. Two rats with the same label would
// otherwise both lead to the first one.
TEST_F(ClickHandlerTest, EqualLabelsReachTheirOwnTargets) {
    const Vector2i tile{4, 4};
    fake.enemy_tiles[1] = tile;
    fake.enemy_tiles[2] = tile;
    fake.enemy_names[1] = "Rat (level 1)";
    fake.enemy_names[2] = "Rat (level 1)";
    handler->context_options(tile, centre_of(tile));
    // The test means something only if the two labels really are equal, so it stops here when they
    // are not.
    ASSERT_EQ(menu.options[0], menu.options[1]);
    fake.calls.clear();
    // Running the second entry first shows that each index keeps its own target, whatever the
    // order of the calls: 1 gives enemy 2, then 0 gives enemy 1.
    handler->run_menu_action(1);
    handler->run_menu_action(0);
    EXPECT_EQ(fake.requests(), (std::vector<std::string>{"attack 2", "attack 1"}));
}

TEST_F(ClickHandlerTest, TileOptionsByWhatIsThere) {
    const Vector2i origin = WorldMap::get_zone_origin("town");
    write("data/resources_town.json",
          R"([{"x": 30, "y": 30, "type": "tree", "kind": "oak", "footprint": [[30, 29]]},
              {"x": 40, "y": 40, "type": "fishing_spot", "kind": "sea_spot"},
              {"x": 41, "y": 40, "type": "fishing_spot", "kind": "no_such_kind"}])");
    handler->load_all_zone_resources();
    handler->context_options(origin + Vector2i(30, 29), Vector2());
    EXPECT_EQ(menu.options, (std::vector<String>{"Chop", "Examine"}));
    // The menu was opened on footprint tile 30,29, but the action is aimed at the tree's own tile,
    // 30,30, as it is for a left click.
    EXPECT_EQ(menu.action_tile, origin + Vector2i(30, 30));
    fake.calls.clear();
    EXPECT_TRUE(handler->run_menu_action(1));
    EXPECT_EQ(fake.requests().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The wording of the description is left open.
    EXPECT_EQ(fake.requests()[0].rfind("examine ", 0), 0u);

    handler->context_options(origin + Vector2i(40, 40), Vector2());
    EXPECT_EQ(menu.options, (std::vector<String>{"Feather", "Bait", "Examine"}));
    // A fishing spot whose kind is unknown still gets one usable entry, "Fish", in place of the
    // verbs its kind would give.
    handler->context_options(origin + Vector2i(41, 40), Vector2());
    EXPECT_EQ(menu.options, (std::vector<String>{"Fish", "Examine"}));
}

// The kind alone is not enough: the tree carries the kind of a fishing spot and still gets no
// verbs, since the type is checked as well. A tile without a resource gives an empty list too.
TEST_F(ClickHandlerTest, FishingVerbsOnlyOnFishingSpots) {
    const Vector2i origin = WorldMap::get_zone_origin("town");
    write("data/resources_town.json",
          R"([{"x": 40, "y": 40, "type": "fishing_spot", "kind": "sea_spot"},
              {"x": 30, "y": 30, "type": "tree", "kind": "sea_spot"}])");
    handler->load_all_zone_resources();
    EXPECT_EQ(handler->fishing_verbs_at(origin + Vector2i(40, 40)), (std::vector<String>{"Feather", "Bait"}));
    EXPECT_TRUE(handler->fishing_verbs_at(origin + Vector2i(30, 30)).empty());
    EXPECT_TRUE(handler->fishing_verbs_at({0, 0}).empty());
}

TEST_F(ClickHandlerTest, ResourceLoaderLogsEachBadFileAndLaterEntriesWin) {
    // Entries that are not objects (5 and "x") are skipped without losing the rest of the file.
    // The tree and the ore share tile 1,1, and the later one, the ore, replaces the tree.
    write("data/resources_town.json",
          R"([{"x": 1, "y": 1, "type": "tree", "kind": "oak"}, 5, "x",
              {"x": 1, "y": 1, "type": "ore", "kind": "copper"}])");
    write("data/resources_northfields.json", "[{not json");
    // This is valid JSON but an object, not a list. It counts as a zone without data and gets the
    // warning, so the number of parse errors below stays at 1.
    write("data/resources_cinderforge.json", R"({"x": 1})");
    // There but too large to read whole: it cannot be opened, which is no parse error.
    write("data/resources_cinderforgemine.json", "[");
    // 64 << 20 is 67,108,864 bytes, so the file ends up a single byte over 64 MiB.
    std::filesystem::resize_file(content_dir() / "data/resources_cinderforgemine.json", (64u << 20) + 1);
    LogCapture logs;
    ResourceTiles tiles;
    tiles.load_all_zones();
    String parser_says;
    // The same broken text is given to the parser directly to learn its message, so the expected
    // log line follows the parser if its wording changes.
    ASSERT_FALSE(Json::parse("[{not json", &parser_says));
    EXPECT_TRUE(
        logs.has(LogLevel::ERROR,
                 "[ClickHandler] Failed to parse resource JSON for zone 'northfields': " + parser_says))
        << "the parser's message, not a fixed text";
    EXPECT_EQ(logs.count_containing("Failed to parse resource JSON"), 1u);
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[ClickHandler] No resource data for zone 'cinderforgemine'."));
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[ClickHandler] No resource data for zone 'cinderforge'."));
    // This test writes no file for this zone; a missing file gets the same warning as an unusable
    // one.
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[ClickHandler] No resource data for zone 'kingsfordnw'."));
    const ResourceTile* tile = tiles.at(WorldMap::get_zone_origin("town") + Vector2i(1, 1));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->type, "ore");
    EXPECT_EQ(tile->kind, "copper");
    // Of the town's four entries one tile is left, and the bad files of the other zones add none.
    EXPECT_EQ(tiles.size(), 1u);
}

// A villager stand-in: its sprite is one 32 px cell of a 128 px sheet, as villager sheets are cut.
struct SheetNpc : Node2D, ShopNpc {
    explicit SheetNpc(Vector2 at) : Node2D("SheetNpc") {
        position = at;
        add_to_group(GROUP);
        auto frames = std::make_shared<SpriteFrames>();
        frames->add_animation("idle_down");
        // The region picks the second cell of the top row, x 32 to 64, out of four by four cells.
        // The frame's size is thus 32 px, not the sheet's 128.
        frames->add_frame("idle_down", Texture::from_image(Image(128, 128, Color(1, 1, 1, 1))), 1.0, -1,
                          Rect2(32, 0, 32, 32));
        auto* sprite = add_child(std::make_unique<AnimatedSprite2D>("Sprite"));
        sprite->set_sprite_frames(frames);
        sprite->play("idle_down");
    }
    std::string_view get_npc_id() const override { return "baker"; }
    std::string_view get_shop_id() const override { return ""; }
};

TEST_F(ClickHandlerTest, AnNpcIsHitOnItsFrameCellAndTalkedToOnItsTile) {
    const Vector2 at = centre_of({8, 3});
    handler->get_parent()->add_child(std::make_unique<SheetNpc>(at));
    // Half a cell is 16 px, so an offset of 15 on both axes is still inside the corner, while 20
    // is outside. Half the sheet would be 64 px and half a 64 px box 32 px, so measuring either of
    // those would wrongly count 20 as a hit.
    EXPECT_NE(handler->npc_at(at + Vector2(15, -15)), nullptr);
    // Outside the 32 px cell, though well inside the sheet (or a 64 px box).
    EXPECT_EQ(handler->npc_at(at + Vector2(20, 0)), nullptr);
    EXPECT_EQ(handler->npc_at(at + Vector2(0, -20)), nullptr);

    // The tile handed in is 8,4, but the pointer lies on the sprite of the NPC at 8,3. The pointer
    // decides who is hit, and the request names the NPC's own tile.
    handler->left_click({8, 4}, at + Vector2(5, 12));
    EXPECT_EQ(fake.requests(), std::vector<std::string>{"talk 8,3 baker"});
    EXPECT_EQ(fake.markers, std::vector<std::string>{"action"});
}

// Without a villager sheet (every NPC of an art-less world) the drawn figure is what is clicked.
TEST_F(ClickHandlerTest, AnNpcDrawnAsTheFigureIsHitOnTheFigure) {
    // Zone NPCs stand on their tile's bottom edge.
    const Vector2 at(8 * 32 + 16, 4 * 32);
    auto npc = std::make_unique<TalkNpc>("Baker");
    // The position is (272, 128). Dividing y by 32 gives exactly row 4, yet the NPC belongs to row
    // 3, as the talk request at the end expects.
    npc->position = at;
    npc->npc_id = "baker";
    // No art exists under this look, so the sprite falls back to its placeholder figure; the
    // assertion below makes sure of that before anything is measured.
    npc->appearance = "no_such_look";
    // The parent takes ownership here. The plain pointer is kept for comparing hits and is valid
    // as long as the node stays in the tree.
    auto* baker = handler->get_parent()->add_child(std::move(npc));
    auto* sprite = dynamic_cast<VillagerSprite*>(baker->get_sprite());
    ASSERT_NE(sprite, nullptr);
    ASSERT_TRUE(sprite->is_placeholder());
    // The figure stands on the NPC's feet: 28 x 56 centred on the lifted sprite.
    const Vector2 centre = sprite->get_global_position();
    struct Case {
        Vector2 from_centre;
        bool hit;
    };
    // Half of 28 x 56 is 14 x 28. So 13 across and 27 up or down is just inside, while 15 across
    // or 29 up or down is just outside.
    const Case cases[] = {
        {{0, 0}, true},    {{13, -27}, true}, {{-13, 27}, true}, {{15, 0}, false},
        {{-15, 0}, false}, {{0, -29}, false}, {{0, 29}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from_centre.x << "," << c.from_centre.y);
        // A hit must return this very NPC, not merely something that is not null.
        EXPECT_EQ(handler->npc_at(centre + c.from_centre), c.hit ? baker : nullptr);
    }

    handler->left_click({8, 4}, centre + Vector2(0, -20));
    EXPECT_EQ(fake.requests(), std::vector<std::string>{"talk 8,3 baker"});
}

TEST(StationOptions, ByType) {
    // The default verb only matters for types that show the record's own verb; the others must
    // give the same list whatever it is.
    const auto options = [](const char* type, const char* verb = "Enter") {
        StationRecord s;
        s.type = type;
        s.verb = verb;
        return ClickHandler::station_options(s);
    };
    using V = std::vector<String>;
    EXPECT_EQ(options("bank"), (V{"Bank", "Examine"}));
    EXPECT_EQ(options("shop"), (V{"Trade", "Examine"}));
    EXPECT_EQ(options("altar"), (V{"Restore", "Examine"}));
    EXPECT_EQ(options("cook_fire"), (V{"Cook", "Examine"}));
    EXPECT_EQ(options("range"), (V{"Cook", "Bake", "Examine"}));
    EXPECT_EQ(options("furnace"), (V{"Smelt", "Examine"}));
    EXPECT_EQ(options("anvil"), (V{"Smith", "Examine"}));
    EXPECT_EQ(options("spinning_wheel"), (V{"Spin", "Examine"}));
    EXPECT_EQ(options("fletching"), (V{"Make", "Examine"}));
    // An entrance shows the verb stored in its record, so "Climb" takes the place of "Enter" as
    // the first entry.
    EXPECT_EQ(options("entrance", "Climb"), (V{"Climb", "Examine"}));
    EXPECT_EQ(options("puzzle"), (V{"Enter", "Examine"}));
    const V mill = options("mill");
    // With at least two entries the first and the last are different ones, and reading them is
    // valid. What stands between them in the mill's list is left open.
    ASSERT_GE(mill.size(), 2u);
    EXPECT_EQ(mill.front(), "Mill Flour");
    EXPECT_EQ(mill.back(), "Examine");
    EXPECT_EQ(options("well").front(), "Fill Watering can");
}

}  // namespace
