// Stations on the running client against a recording network handler: reach at once or after a
// walk, the crafting window against a recipe menu against a direct craft, entrance gates,
// puzzle dials, and the world menu from the click to the request it names.
#include <gtest/gtest.h>

#include <functional>

#include "client/client.h"
#include "client/client_fixture.h"
#include "client/input/click_handler.h"
#include "client/network_handler.h"
#include "client/recorded_sends.h"
#include "client/ui/quest_journal.h"
#include "client/ui/smithing_panel.h"
#include "client/ui/world_context_menu.h"
#include "client/world/props/station.h"
#include "platform/render/camera_2d.h"
#include "platform/render/image.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/popup_menu.h"
#include "services/scene_transition.h"
#include "shared/station_db.h"
#include "shared/tick_codec.h"
#include "shared/world_map.h"
#include "support/log_capture.h"

namespace {

// Town tiles: the zone's origin is (160, 384), so HOME is the zone-local (40, 36).
constexpr Vector2i HOME{200, 420};
// Station records are placed from this tile, while requests and ticks use world tiles from HOME.
// The same offset therefore names the same spot in both: {3, 0} is (43, 36) in a record and (203,
// 420) in a request.
constexpr Vector2i HOME_LOCAL{40, 36};

StationRecord station(const char* type, Vector2i offset, const char* id = "", const char* shop_id = "") {
    StationRecord s;
    s.type = type;
    s.x = HOME_LOCAL.x + offset.x;
    s.y = HOME_LOCAL.y + offset.y;
    s.id = id;
    s.shop_id = shop_id;
    return s;
}

class StationsTest : public ClientTest {
protected:
    StationsTest() {}
    // The station cache is static, so zones injected by one test would otherwise still be there
    // for the next.
    ~StationsTest() override { StationDB::clear_cache(); }

    // Logs in by calling the client's handler directly, with no server. The recordings are cleared
    // last so that a test does not see what entering the world itself sent or said.
    void enter_world() {
        client->_on_login_succeeded(Dictionary{{"zone", "town"}, {"username", "me"}});
        frame();
        stand(HOME);
        sent.clear();
        messages.clear();
    }
    // Feeds the client a tick holding just the local player and an empty "e" list. Besides placing
    // the player, such a tick is what makes the client look again at a station it was walking to,
    // so a call can trigger a use or a refusal.
    void stand(Vector2i tile, bool moving = false) {
        PackedInt32Array p;
        TickCodec::put_player(p, client->get_local_peer_id(), tile, 10, moving, false);
        client->_on_tick_state(Dictionary{{"p", p}, {"e", PackedInt32Array{}}});
    }
    static Vector2i at(Vector2i offset) { return HOME + offset; }
    SmithingPanel* crafting() const { return client->get_panels().crafting_window.get(); }
    WorldContextMenu* menu() const { return client->get_panels().context_menu.get(); }
    // Clears what one table row leaves behind. Dropping the pending requests matters most: a
    // station kept from the bank 4 tiles away would still be waiting when the next row's tick
    // comes in. The player is not moved, so a test that walked has to call stand(HOME) itself.
    void reset() {
        sent.clear();
        messages.clear();
        if (SmithingPanel* window = crafting()) window->close();
        if (WorldContextMenu* m = menu()) m->hide_menu();
        client->pending_requests().clear();
    }
};

// Builds the expected record by running the real send_move through a recorder, so the tests
// compare whole messages without spelling out their encoding.
Sent walk_to(Vector2i tile) {
    return written_by([tile](NetworkHandler& n) { n.send_move(tile); }).front();
}

TEST_F(StationsTest, AStationInReachIsUsedAtOnceAndOneOutOfReachIsWalkedTo) {
    StationRecord wide_furnace = station("furnace", {4, 0});
    // The anchor is 4 tiles off but the footprint also covers a tile 1 away. Reach has to be
    // measured to the nearest covered tile for this furnace to count as close.
    wide_furnace.footprint = {{HOME_LOCAL.x + 4, HOME_LOCAL.y}, {HOME_LOCAL.x + 1, HOME_LOCAL.y}};
    // The offsets sit on the edges of reach. A bank works at 3 tiles and not at 4, and the shop at
    // {3, -3} shows that a diagonal counts as 3, not as 6. A furnace needs 1 tile, so the one at 2
    // is walked to.
    StationDB::inject_zone(
        "town", {station("bank", {3, 0}), station("bank", {0, 4}), station("shop", {3, -3}, "", "general"),
                 station("furnace", {-2, 0}), wide_furnace, station("altar", {1, 1}),
                 station("cook_fire", {-1, -1}), station("puzzle", {0, -1}, "vault_a")});
    enter_world();
    const auto none = [](NetworkHandler&) {};
    // A row expects either `now` or `walk`: when `walk` is set, `now` is not looked at.
    struct Row {
        const char* name;
        Vector2i tile;
        bool moving;
        std::function<void(NetworkHandler&)> now;
        std::optional<Vector2i> walk;  // where a walk goes instead
        bool window = false;
    };
    const Row rows[] = {
        {"a bank 3 tiles away", at({3, 0}), false, [](NetworkHandler& n) { n.send_open_bank(); }, {}},
        {"a bank 4 tiles away", at({0, 4}), false, none, at({0, 4})},
        {"a bank in reach while walking", at({3, 0}), true, none, at({3, 0})},
        {"a shop 3 tiles away",
         at({3, -3}),
         false,
         [](NetworkHandler& n) { n.send_open_shop("general"); },
         {}},
        {"a furnace 2 tiles away", at({-2, 0}), false, none, at({-2, 0})},
        {"a furnace whose far end is 1 tile away", at({4, 0}), false, none, {}, true},
        {"an altar", at({1, 1}), false, [](NetworkHandler& n) { n.send_talk_npc("will_altar"); }, {}},
        {"a cooking fire", at({-1, -1}), false, [](NetworkHandler& n) { n.send_cook_start(); }, {}},
        {"a puzzle piece",
         at({0, -1}),
         false,
         [](NetworkHandler& n) { n.send_puzzle_interact("vault_a"); },
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        // The tick carries the moving flag that decides the third row: the bank is 3 tiles away,
        // yet a player in motion gets a walk request instead of an open bank.
        stand(HOME, row.moving);
        client->request_station(row.tile);
        if (row.walk) {
            EXPECT_EQ(sent, std::vector<Sent>{walk_to(*row.walk)}) << "walks to the station's anchor";
            ASSERT_TRUE(client->get_pending_requests().station.has_value()) << "kept after the walk";
            EXPECT_EQ(client->get_pending_requests().station->tile, row.tile);
        } else {
            // For a row with `none` this compares against an empty list, so the near furnace must
            // open its window without sending anything.
            EXPECT_EQ(sent, written_by(row.now));
            EXPECT_FALSE(client->get_pending_requests().station.has_value());
        }
        EXPECT_EQ(crafting()->is_visible(), row.window);
    }
}

TEST_F(StationsTest, AWalkedToStationIsUsedOnTheFirstStillTickInReachElseRefused) {
    StationDB::inject_zone("town", {station("range", {2, 0})});
    enter_world();
    // The range is 2 tiles away and crafting needs 1, so the choice becomes a walk plus a pending
    // station.
    client->_on_context_option_selected("Bake", at({2, 0}));
    EXPECT_EQ(sent, std::vector<Sent>{walk_to(at({2, 0}))});
    sent.clear();
    // From {1, 0} the range is 1 tile away, but the player is still moving, so the pending station
    // has to wait for the next still tick.
    stand(at({1, 0}), true);
    EXPECT_FALSE(crafting()->is_visible()) << "not while walking";
    stand(at({1, 0}));
    EXPECT_TRUE(crafting()->is_visible());
    EXPECT_EQ(crafting()->get_station(), "range");
    EXPECT_FALSE(client->get_pending_requests().station.has_value());
    EXPECT_TRUE(sent.empty());

    reset();
    // The player was left beside the range. Without going back to HOME, the next choice would be
    // in reach and there would be no walk to test.
    stand(HOME);
    client->_on_context_option_selected("Bake Bread", at({2, 0}));
    // A still tick 3 tiles from the range means the walk ended short. The request is dropped with
    // a message, not kept for a later tick.
    stand(at({-1, 0}));
    EXPECT_EQ(messages, std::vector<String>{"You can't reach that."});
    // The record was not cleared after the choice, so finding the walk alone proves that no craft
    // request followed it.
    EXPECT_EQ(sent, std::vector<Sent>{walk_to(at({2, 0}))}) << "nothing is crafted from afar";
    EXPECT_FALSE(client->get_pending_requests().station.has_value());
}

TEST_F(StationsTest, CraftingStationsCookCraftOpenTheWindowOrOfferTheirRecipes) {
    // The four stations lie 1 tile from HOME on different sides, so each row acts at once and the
    // player need not move between rows.
    StationDB::inject_zone("town", {station("range", {1, 0}), station("mill", {0, 1}),
                                    station("well", {-1, 0}), station("cook_fire", {0, -1})});
    enter_world();
    struct Row {
        const char* label;
        Vector2i tile;
        std::function<void(NetworkHandler&)> sends;
        bool window;
        std::vector<String> menu;  // a menu of the station's options opened at its tile
    };
    const auto none = [](NetworkHandler&) {};
    // The label chooses the action, not the station alone. The one range cooks on "Cook", opens
    // the window on "Bake" and crafts the recipe "bread" directly on "Bake Bread".
    const Row rows[] = {
        {"Cook", at({1, 0}), [](NetworkHandler& n) { n.send_cook_start(); }, false, {}},
        {"Cook", at({0, -1}), [](NetworkHandler& n) { n.send_cook_start(); }, false, {}},
        {"Bake", at({1, 0}), none, true, {}},
        {"Bake Bread",
         at({1, 0}),
         [](NetworkHandler& n) { n.send_station_craft("range", "bread"); },
         false,
         {}},
        {"Mill Flour",
         at({0, 1}),
         [](NetworkHandler& n) { n.send_station_craft("mill", "flour"); },
         false,
         {}},
        {"Fill Watering can",
         at({-1, 0}),
         [](NetworkHandler& n) { n.send_station_craft("well", "watering_can_full"); },
         false,
         {}},
        // A click on a mill names no recipe: its recipes are offered.
        {"", at({0, 1}), none, false, {"Mill Flour", "Examine"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.label) + " at " + std::to_string(row.tile.x) + "," +
                     std::to_string(row.tile.y));
        reset();
        if (*row.label)
            client->_on_context_option_selected(row.label, row.tile);
        else
            client->request_station(row.tile);
        // The mill row expects nothing sent here: offering recipes is not yet a request.
        EXPECT_EQ(sent, written_by(row.sends));
        EXPECT_EQ(crafting()->is_visible(), row.window);
        EXPECT_EQ(menu()->is_open(), !row.menu.empty());
        if (row.menu.empty()) continue;
        EXPECT_EQ(menu()->get_tile(), row.tile);
        PopupMenu* popup = menu()->get_popup();
        std::vector<String> shown;
        for (int i = 0; i < popup->get_item_count(); ++i) shown.push_back(popup->get_item_text(i));
        EXPECT_EQ(shown, row.menu);
    }
    // The offered recipe, chosen, is crafted.
    reset();
    // The reset has hidden the menu from the last row, so it is opened again before its first
    // entry is pressed.
    client->request_station(at({0, 1}));
    // Item rectangles come from the layout, which has to be brought up to date before they are
    // read.
    Gui::flush_layouts();
    const Rect2 first = menu()->get_popup()->get_item_rect(0);
    // The item's rectangle is relative to the popup, so the popup's global position is added, and
    // half the size moves the press to the item's centre.
    press_at(menu()->get_popup()->get_global_rect().position + first.position + first.size * 0.5);
    EXPECT_EQ(sent, written_by([](NetworkHandler& n) { n.send_station_craft("mill", "flour"); }));
}

TEST_F(StationsTest, AnEntranceOpensOnlyOnceItsQuestHasGotFarEnough) {
    // The transition is added here so that its fade can be watched. The tree owns it and the test
    // keeps a plain pointer.
    auto* fade = tree.get_root()->add_child(std::make_unique<SceneTransition>());
    StationRecord open_gate = station("entrance", {1, 0}, "town_gate");
    StationRecord gate = station("entrance", {0, 1}, "town_crypt");
    gate.requires_quest = "the_awakening";
    gate.requires_state = "MORNING";
    // Copied after the quest fields are set, so this gate has the same condition. It differs in
    // its tile, id and sealed text.
    StationRecord shut = gate;
    shut.x -= 1;
    shut.id = "town_vault";
    shut.sealed_text = "The [b]door[/b] is shut.";
    StationDB::inject_zone("town", {open_gate, gate, shut});
    enter_world();
    QuestJournal* journal = client->get_panels().quest_journal.get();
    ASSERT_NE(journal, nullptr);
    const auto enters = [](const char* id) {
        return written_by([id](NetworkHandler& n) { n.send_use_entrance(id); });
    };
    struct Row {
        const char* name;
        Vector2i tile;
        const char* state;
        std::vector<Sent> sends;
        std::vector<String> messages;
    };
    // Gate states are ordered steps, not exact matches: DUSK and BONFIRE fall short of MORNING,
    // while COMPLETE lies past it and still opens. In the last row every "[" is escaped as "[lb]",
    // so "[b]" becomes "[lb]b]" and the text cannot act as markup.
    const Row rows[] = {
        {"no quest asked", at({1, 0}), "", enters("town_gate"), {}},
        {"not started", at({0, 1}), "", {}, {"The way is sealed."}},
        {"short of the state", at({0, 1}), "DUSK", {}, {"The way is sealed."}},
        {"at the state", at({0, 1}), "MORNING", enters("town_crypt"), {}},
        {"past the state", at({0, 1}), "COMPLETE", enters("town_crypt"), {}},
        {"its own sealed text, shown as written",
         at({-1, 1}),
         "BONFIRE",
         {},
         {"The [lb]b]door[lb]/b] is shut."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        // The journal has to hold the row's state before the request, which is judged against it
        // at once. It keeps the state between rows, so each row sets its own.
        journal->update_quest("the_awakening", row.state, {});
        client->request_station(row.tile);
        EXPECT_EQ(sent, row.sends);
        EXPECT_EQ(messages, row.messages);
        EXPECT_EQ(fade->is_fading(), !row.sends.empty()) << "the screen flashes black on the way through";
        // Runs the fade out before the next row, at most 200 steps of 0.05, or 10 seconds of scene
        // time. A fade left running would make a sealed gate look as if it had let the player
        // through.
        for (int i = 0; i < 200 && fade->is_fading(); ++i) tree.step(0.05);
    }
}

TEST_F(StationsTest, StationRequestsNeedAStationOnTheTile) {
    StationDB::inject_zone("town", {station("arrival", {1, 0})});
    enter_world();
    LogCapture logs;
    client->request_station(at({1, 0}));
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[Client] request_station: no station at (201, 420)"))
        << "an arrival marker is no station to use";
    // A tile far outside the town must be ignored as well, leaving no walk and no pending station.
    client->request_station({-50, -50});
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(client->get_pending_requests().station.has_value());
}

TEST_F(StationsTest, PuzzleDialsTurnOnlyTheirOwnPiecesToPositionsThatExist) {
    enter_world();
    // Put in the cache under the name the dials use, so no image file is needed. At 4 frames the
    // 128 x 32 strip gives positions 0 to 3, each 32 pixels wide.
    TextureCache::add("test/dial_strip.png", Image(128, 32));
    const auto dial = [this](const char* puzzle, const char* piece, double fps = 8.0) {
        auto s = std::make_unique<Station>(String("Dial_") + puzzle + "_" + piece);
        s->type = "puzzle";
        s->puzzle_id = puzzle;
        s->piece_id = piece;
        s->set_texture("test/dial_strip.png");
        s->set_frames(4);
        s->fps = fps;
        return client->get_entities()->add_child(std::move(s));
    };
    Station* a = dial("vault_dials", "a");
    Station* b = dial("vault_dials", "b");
    Station* c = dial("vault_dials", "c");
    // Shares the piece id "a" with a dial of the other puzzle, so matching on the piece alone
    // would turn it too. At 0 frames a second it stays on 0 unless something sets it.
    Station* other = dial("ward_song", "a", 0.0);
    const auto frames = [&] {
        return std::vector<int>{a->get_sprite()->get_frame(), b->get_sprite()->get_frame(),
                                c->get_sprite()->get_frame(), other->get_sprite()->get_frame()};
    };
    client->_on_puzzle_state("vault_dials", Dictionary{{"a", 2}, {"b", 1}});
    EXPECT_EQ(frames(), (std::vector<int>{2, 1, 0, 0}));
    // The strips would play at their 8 frames a second; a dial that was set stays where it is.
    for (int i = 0; i < 18; ++i) frame();
    // Dial c is left out of these checks because it has not been set yet and its strip may still
    // be playing.
    EXPECT_EQ(frames()[0], 2);
    EXPECT_EQ(frames()[1], 1);
    // A whole number stored as a double is accepted, so 3.0 selects the last frame. Dial a is not
    // named in this update and must keep its 2.
    client->_on_puzzle_state("vault_dials", Dictionary{{"c", 3.0}, {"b", 1}});
    EXPECT_EQ(frames(), (std::vector<int>{2, 1, 3, 0}));

    LogCapture logs;
    // Three ways to be wrong, with one warning for each: text, a position just past the last one
    // (3), and a number that is not whole. A bad value must leave its dial where it was.
    client->_on_puzzle_state("vault_dials", Dictionary{{"a", "skull"}, {"b", 4}, {"c", 1.5}});
    EXPECT_EQ(frames(), (std::vector<int>{2, 1, 3, 0})) << "no dial turned";
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[Client] Puzzle vault_dials: dial b has no position 4"));
    EXPECT_EQ(logs.count(LogLevel::WARNING), 3u);
    client->_on_puzzle_state("vault_dials", Dictionary{{"a", -1}});
    EXPECT_EQ(frames()[0], 2);
    TextureCache::clear();
}

TEST_F(StationsTest, ARightClickOpensTheMenuOnItsTileAndTheChoiceActs) {
    enter_world();
    ASSERT_NE(menu(), nullptr);
    Camera2D* camera = Camera2D::find_current(tree.get_root());
    ASSERT_NE(camera, nullptr);
    const Vector2i tile = at({2, 1});
    // The centre of tile (202, 421) is (6480, 13488) in world pixels. The click goes through the
    // camera to the screen, so the client has to map it back to the same tile.
    const Vector2 world(tile.x * 32 + 16, tile.y * 32 + 16);
    tree.push_input(InputEvent::mouse_button(camera->world_to_screen(world), MouseButton::RIGHT, true));
    ASSERT_TRUE(menu()->is_open());
    EXPECT_EQ(menu()->get_tile(), tile);
    PopupMenu* popup = menu()->get_popup();
    ASSERT_EQ(popup->get_item_count(), 3);
    EXPECT_EQ(popup->get_item_text(1), "Walk here");
    // The popup opens at the tile's top left corner, not at the point that was clicked.
    EXPECT_EQ(popup->get_global_rect().position, camera->world_to_screen(Vector2(tile.x * 32, tile.y * 32)));
    Gui::flush_layouts();
    const Rect2 walk = popup->get_item_rect(1);
    press_at(popup->get_global_rect().position + walk.position + walk.size * 0.5);
    // The walk must go to the tile the menu was opened on, although the second press lands
    // elsewhere on the screen.
    EXPECT_EQ(sent, std::vector<Sent>{walk_to(tile)});
    EXPECT_FALSE(menu()->is_open());
}

}  // namespace
