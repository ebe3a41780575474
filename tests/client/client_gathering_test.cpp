// The gathering, cooking, pickpocket and farm requests against a recording sender: acting at
// once within reach, walking there otherwise and acting on the first still tick; the farm
// patch's options and views; reading items, notes and signs; what a zone's departure frees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "client/client.h"
#include "client/client_fixture.h"
#include "client/entities/talk_npc.h"
#include "client/input/click_handler.h"
#include "client/network_handler.h"
#include "client/recorded_sends.h"
#include "client/ui/note_reader.h"
#include "client/world/props/decor.h"
#include "client/world/props/farm_patch.h"
#include "platform/render/sprite_2d.h"
#include "platform/ui/label.h"
#include "shared/farming_db.h"
#include "shared/net_msg.h"
#include "shared/tick_codec.h"
#include "shared/world_map.h"

namespace {

using M = NetMsg;

// A town tile; the zone's origin is (160, 384).
constexpr Vector2i HOME{200, 420};

// Builds one pack slot as the inventory update carries it. hold() takes a list of these, and an
// entry's place in that list is its slot number, starting at 0.
Dictionary entry(const char* id, int64_t qty) {
    return Dictionary{{"item_id", String(id)}, {"quantity", qty}};
}

// Drives a logged-in client by hand: the tests call its server callbacks directly and compare what
// it sent with what a NetworkHandler writes for the same call. Nothing answers the client, so a
// position, pack or farm state changes only when a test feeds it in.
class GatheringTest : public ClientTest {
protected:
    // The farm table is cached outside the fixture, so it is cleared before and after each test;
    // otherwise the "plot" record of one test would still be found by the next. The peer id is
    // read before any login, and tick() must use this same id for the client to take the packed
    // player as its own.
    GatheringTest() {
        FarmingDB::clear_cache();
        me = client->get_local_peer_id();
    }
    ~GatheringTest() override { FarmingDB::clear_cache(); }

    // Logs in to town, then places the player on HOME with a still tick, since reach is judged
    // from the last reported tile. The recording is cleared last, so a test compares only the
    // messages it caused itself.
    void enter_world() {
        client->_on_login_succeeded(Dictionary{{"zone", "town"}, {"username", "me"}});
        frame();
        tick(HOME, false);
        sent.clear();
    }
    // One server tick with a single packed player, the local one, and no entities. Passing moving
    // as false gives the still tick on which a waiting request is either sent or dropped; a moving
    // tick leaves it waiting.
    void tick(Vector2i tile, bool moving) {
        PackedInt32Array p;
        TickCodec::put_player(p, me, tile, 10, moving, false);
        client->_on_tick_state(Dictionary{{"p", p}, {"e", PackedInt32Array{}}});
    }
    // Replaces the whole pack through the handler's signal, the way a server update arrives. Slots
    // are filled from 0 in argument order, and whatever the update made the client send is
    // discarded.
    void hold(std::initializer_list<Variant> entries) {
        Array list;
        for (const Variant& v : entries) list.push_back(v);
        client->get_network_handler()->inventory_update_received.emit(list, Dictionary());
        sent.clear();
    }
    // One 3 x 2 patch "plot" in town whose top-left corner is the world tile.
    void patch_at(Vector2i world) {
        // The data file holds zone-local tiles, so the world corner is converted first. With the
        // town origin at (160, 384), a patch at HOME + (2, 0) = (202, 420) is written as x 42, y
        // 36.
        const Vector2i local = WorldMap::world_to_local(world);
        // An ofstream does not create directories, so without this the write would fail silently
        // and no patch would be found.
        std::filesystem::create_directories(std::filesystem::path(content_dir()) / "data");
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before the cache is cleared.
        std::ofstream(std::filesystem::path(content_dir()) / "data/farm_patches_town.json")
            << str_format(R"([{"id": "plot", "x": %d, "y": %d}])", local.x, local.y);
        // Must follow the write. Records loaded earlier in the test would otherwise still be used
        // and the new patch would stay unknown.
        FarmingDB::clear_cache();
    }
    // The exact message a walk to this tile produces, for comparison with the recording. In these
    // tests the walk's target is the resource, villager or patch tile itself, not a free tile
    // beside it.
    std::vector<Sent> move_to(Vector2i tile) {
        return written_by([&](NetworkHandler& n) { n.send_move(tile); });
    }
    // Read-only view of what waits for the end of a walk. A test that plants a request itself goes
    // through the client's mutable pending_requests() instead.
    const PendingRequests& pending() const { return client->get_pending_requests(); }

    int me = 0;
};

// ---- fish, chop, mine and pick ----

struct GatherCase {
    // Shown by SCOPED_TRACE, so a failure inside the shared loop names the kind of gathering.
    const char* name;
    // The call under test, made on the client as a click or menu would.
    std::function<void(Client&, Vector2i)> request;
    // Writes the message the request should end in, straight through a handler. Expected values
    // come from here, so the tests don't spell out payloads.
    std::function<void(NetworkHandler&, Vector2i)> send;
    // True only if this kind of request waits, and for exactly this tile.
    std::function<bool(const PendingRequests&, Vector2i)> waiting;
};

// The four gatherings share one set of rules, so the tests loop over this table. Fishing also
// carries a method through all three functions; a method lost while the player walks would
// therefore show up as a mismatch.
const std::vector<GatherCase>& gather_cases() {
    static const std::vector<GatherCase> cases = {
        {"fish", [](Client& c, Vector2i t) { c.request_fish(t, "Harpoon"); },
         [](NetworkHandler& n, Vector2i t) { n.send_fish_start(t, "Harpoon"); },
         [](const PendingRequests& r, Vector2i t) {
             // The fish request is a struct, so its presence is tested before its fields are read.
             // The other kinds are optional tiles, and comparing an empty optional with a tile is
             // simply false.
             return r.fish && r.fish->tile == t && r.fish->method == "Harpoon";
         }},
        {"chop", [](Client& c, Vector2i t) { c.request_chop(t); },
         [](NetworkHandler& n, Vector2i t) { n.send_chop(t); },
         [](const PendingRequests& r, Vector2i t) { return r.chop == t; }},
        {"mine", [](Client& c, Vector2i t) { c.request_mine(t); },
         [](NetworkHandler& n, Vector2i t) { n.send_mine(t); },
         [](const PendingRequests& r, Vector2i t) { return r.mine == t; }},
        {"pick", [](Client& c, Vector2i t) { c.request_pick(t); },
         [](NetworkHandler& n, Vector2i t) { n.send_pick(t); },
         [](const PendingRequests& r, Vector2i t) { return r.pick == t; }},
    };
    return cases;
}

// Tests whether a value is present, not what it is, so a request for tile (0, 0) would count as
// well. Pickpocket and farm requests are kept apart and not looked at here.
bool any_gathering(const PendingRequests& r) {
    return r.fish || r.chop || r.mine || r.pick;
}

// Takes each gathering through both branches. From HOME (200, 420) the near tile is (201, 419),
// one step away on both axes; the far tile is (198, 421), two columns off and so out of reach.
TEST_F(GatheringTest, WithinReachTheRequestGoesOutAtOnceAndFarAwayThePlayerWalksThereFirst) {
    enter_world();
    for (const GatherCase& c : gather_cases()) {
        SCOPED_TRACE(c.name);
        // Diagonal counts as next to.
        const Vector2i near = HOME + Vector2i(1, -1);
        c.request(*client, near);
        EXPECT_EQ(sent, written_by([&](NetworkHandler& n) { c.send(n, near); }));
        EXPECT_FALSE(any_gathering(pending()));
        sent.clear();

        const Vector2i far = HOME + Vector2i(-2, 1);
        // Only the move goes out now; the gathering itself is stored until the player stands
        // still.
        c.request(*client, far);
        EXPECT_EQ(sent, move_to(far));
        EXPECT_TRUE(c.waiting(pending(), far));
        sent.clear();
        // (199, 421) is already next to the far tile, but the player is still moving, so reach
        // alone must not release the request.
        tick(HOME + Vector2i(-1, 1), true);
        EXPECT_TRUE(sent.empty());
        tick(HOME + Vector2i(-1, 1), false);
        EXPECT_EQ(sent, written_by([&](NetworkHandler& n) { c.send(n, far); }));
        EXPECT_FALSE(any_gathering(pending()));
        sent.clear();
        // The same still tick again: sending must have emptied the slot, or the server would get
        // the request twice.
        tick(HOME + Vector2i(-1, 1), false);
        EXPECT_TRUE(sent.empty()) << "released once";
        // Walks the player home and stops there, so the next case starts from the same still
        // position. The tiles in the loop are all measured from HOME.
        tick(HOME, true);
        tick(HOME, false);
        sent.clear();
    }
    // Neither acting at once nor walking first posts a notice to the player.
    EXPECT_TRUE(messages.empty());
}

// At most one gathering waits. A new one displaces the old both when it goes out at once, like the
// fishing here, and when it has to wait itself, like the mine further down.
TEST_F(GatheringTest, ANewGatheringReplacesTheOneWaiting) {
    enter_world();
    const Vector2i tree = HOME + Vector2i(5, 0);
    client->request_chop(tree);
    ASSERT_TRUE(pending().chop.has_value());
    sent.clear();
    const Vector2i water = HOME + Vector2i(0, 1);
    // No method is given, and the message then carries an empty string rather than leaving the
    // method out.
    client->request_fish(water);
    EXPECT_EQ(sent, written_by([&](NetworkHandler& n) { n.send_fish_start(water, ""); }));
    EXPECT_FALSE(any_gathering(pending()));
    sent.clear();
    tick(HOME, false);
    EXPECT_TRUE(sent.empty()) << "the chop is gone";

    // A far mine after a far pick: only the mine waits, and the stop two tiles short drops it.
    client->request_pick(HOME + Vector2i(4, 4));
    client->request_mine(HOME + Vector2i(0, 4));
    EXPECT_FALSE(pending().pick.has_value());
    sent.clear();
    // The player has left HOME and stands on (200, 422), two tiles from the ore at (200, 424). A
    // gathering that falls short is dropped without a word, while a farm or pickpocket request
    // that fails this way posts a message.
    tick(HOME + Vector2i(0, 2), false);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(pending().mine.has_value());
    EXPECT_TRUE(messages.empty());
}

// Separates "has not started walking yet" from "has stopped short". A still tick on the tile where
// the walk was asked for is tolerated WALK_START_TICKS times; only the next one drops the request.
TEST_F(GatheringTest, AStillTickThatCrossedTheWalkOnTheWireDropsNothing) {
    enter_world();
    for (const GatherCase& c : gather_cases()) {
        SCOPED_TRACE(c.name);
        // The round before ends on a moving tick, so the player has to be brought to rest before
        // the next request.
        tick(HOME, false);
        const Vector2i far = HOME + Vector2i(-2, 1);
        c.request(*client, far);
        sent.clear();
        // Ticks the server sent before it heard of the walk: the player still stands at home.
        for (int i = 0; i < Client::WALK_START_TICKS; ++i) tick(HOME, false);
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(c.waiting(pending(), far));
        // Once the player has been seen walking, the next still tick is judged normally: (199,
        // 421) is next to the far tile (198, 421), so the request goes out.
        tick(HOME + Vector2i(-1, 0), true);
        tick(HOME + Vector2i(-1, 1), false);
        EXPECT_EQ(sent, written_by([&](NetworkHandler& n) { c.send(n, far); }));
        sent.clear();
        tick(HOME, true);
    }
    // A walk the server never takes up (a blocked path) is judged a few still ticks later.
    tick(HOME, false);
    client->request_chop(HOME + Vector2i(5, 0));
    // With <= this loop runs one tick more than the one above. That extra still tick at HOME is
    // the one that gives the chop up, again without a message.
    for (int i = 0; i <= Client::WALK_START_TICKS; ++i) tick(HOME, false);
    EXPECT_FALSE(pending().chop.has_value());
    EXPECT_TRUE(messages.empty());
}

// A gathering walk takes over from whatever the player was doing: dash mode ends, and an approach
// of another kind is forgotten.
TEST_F(GatheringTest, WalkingToGatherLeavesDashModeAndOtherApproachesBehind) {
    enter_world();
    client->_on_dash_activated();
    ASSERT_TRUE(client->is_in_dash_mode());
    // The farm request is planted directly in the pending slots, so the test needs neither a patch
    // file nor a walk to set it up.
    client->pending_requests().farm = FarmRequest{FarmPatchRecord{"plot"}, "hoe", "", "town"};
    client->request_mine(HOME + Vector2i(3, 3));
    EXPECT_FALSE(client->is_in_dash_mode());
    EXPECT_FALSE(pending().farm.has_value());
    EXPECT_TRUE(pending().mine.has_value());
}

// The shaken tree is known by an id made of the zone and the zone-local tile. For the tree at
// (201, 420) that is "town:41:36".
TEST_F(GatheringTest, ChoppingShakesTheTreeUntilTheNextWalk) {
    enter_world();
    const Vector2i tree = HOME + Vector2i(1, 0);
    client->request_chop(tree);
    const Vector2i local = WorldMap::world_to_local(tree);
    EXPECT_EQ(client->get_chopping_node(), str_format("town:%d:%d", local.x, local.y));
    // Any walk ends the shaking, even though no server message about the tree has come.
    client->request_move(HOME + Vector2i(-4, 0));
    EXPECT_EQ(client->get_chopping_node(), "");
    // A tile outside every zone has no tree to shake.
    tick({5000, 5000}, false);
    // The id needs a zone name. Where there is none it must stay empty instead of being built from
    // a bare tile.
    client->request_chop({5001, 5000});
    EXPECT_EQ(client->get_chopping_node(), "");
}

// There has been no login and no tick. The requests must be refused outright rather than stored,
// since a stored one could go out on the first still tick after entry.
TEST_F(GatheringTest, BeforeWorldEntryNothingIsAsked) {
    client->request_fish(HOME);
    client->request_chop(HOME);
    client->request_cook();
    TalkNpc npc("Baker");
    client->request_pickpocket(&npc);
    client->request_farm(HOME, "Hoe");
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(any_gathering(pending()));
}

// Cooking takes no tile, so it has no reach to check and no walking branch: the message goes out
// at once.
TEST_F(GatheringTest, CookingAsksTheServer) {
    enter_world();
    client->request_cook();
    EXPECT_EQ(sent, written_by([](NetworkHandler& n) { n.send_cook_start(); }));
}

// Checks the path from a click through the ClickHandler to the request for whatever lies on the
// tile. The resources are written in zone-local tiles, the clicks are made in world tiles.
TEST_F(GatheringTest, ClicksOnResourcesAndPatchesReachTheirRequests) {
    enter_world();
    const Vector2i o = WorldMap::get_zone_origin("town");
    const Vector2i local = HOME - o;
    // Offsets from HOME as local tiles; HOME itself is (40, 36), so the trunk at (1, 0) is written
    // as (41, 36) and its crown, the footprint tile, as (41, 35).
    const auto at = [&](int dx, int dy) { return local + Vector2i(dx, dy); };
    std::filesystem::create_directories(std::filesystem::path(content_dir()) / "data");
    std::ofstream(std::filesystem::path(content_dir()) / "data/resources_town.json") << str_format(
        R"([{"x": %d, "y": %d, "type": "tree", "kind": "oak", "footprint": [[%d, %d]]},
            {"x": %d, "y": %d, "type": "ore", "kind": "copper"},
            {"x": %d, "y": %d, "type": "crop", "kind": "cabbage"}])",
        at(1, 0).x, at(1, 0).y, at(1, -1).x, at(1, -1).y, at(-1, 0).x, at(-1, 0).y, at(0, 6).x, at(0, 6).y);
    // The corner is (199, 421), so the patch covers x 199 to 201 and y 421 to 422. The click on
    // (200, 422) is two tiles from the player, yet it acts at once because the patch's upper row
    // is next to them.
    patch_at(HOME + Vector2i(-1, 1));
    ClickHandler* clicks = client->get_click_handler();
    // Both files have to be written before this call, which reads the resources in.
    clicks->load_all_zone_resources();
    struct Case {
        const char* name;
        Vector2i tile;
        std::function<void(NetworkHandler&)> expected;
    };
    const std::vector<Case> cases = {
        {"the crown of a tree chops its trunk", HOME + Vector2i(1, -1),
         [](NetworkHandler& n) { n.send_chop(HOME + Vector2i(1, 0)); }},
        {"ore is mined", HOME + Vector2i(-1, 0),
         [](NetworkHandler& n) { n.send_mine(HOME + Vector2i(-1, 0)); }},
        {"a far crop is walked to", HOME + Vector2i(0, 6),
         [](NetworkHandler& n) { n.send_move(HOME + Vector2i(0, 6)); }},
        {"a patch is hoed", HOME + Vector2i(0, 2),
         [](NetworkHandler& n) { n.send_farm_action("plot", "hoe", ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        // The handler takes the tile and the world pixel. The pixel is the tile's centre at 32
        // pixels a tile, so x 200 gives 6416.
        clicks->left_click(c.tile, Vector2(c.tile.x * 32.0 + 16.0, c.tile.y * 32.0 + 16.0));
        EXPECT_EQ(sent, written_by(c.expected));
    }
    // The patch was clicked after the crop and acted on without a walk, so the pick still waits.
    EXPECT_EQ(pending().pick, HOME + Vector2i(0, 6));
}

// ---- pickpocket ----

TEST_F(GatheringTest, APickpocketNextToAStillPlayerGoesOutAndOtherwiseWalksToTheVillager) {
    enter_world();
    // The villager still sits in its zone's tree: its own position is zone-local.
    auto* zone = client->get_entities()->add_child(std::make_unique<Node2D>("TownZone"));
    // The zone node carries the offset, so the villager's world position is the sum of both.
    // Reading only the villager's own position would put them far from the player.
    zone->position = Vector2(WorldMap::get_zone_pixel_origin("town"));
    auto* baker = zone->add_child(std::make_unique<TalkNpc>("Baker"));
    const Vector2i local = WorldMap::world_to_local(HOME + Vector2i(1, 1));
    // The feet are on the tile's last pixel row: local y 37 gives 37 * 32 + 31 = 1215, still tile
    // 37. One pixel more would count as tile 38.
    baker->position = Vector2(local.x * 32.0 + 16.0, local.y * 32.0 + 31.0);

    client->request_pickpocket(baker);
    EXPECT_EQ(sent, written_by([](NetworkHandler& n) { n.send_pickpocket("Baker"); }));
    // A pickpocket that goes out also marks the player as busy, by the scene tree's clock.
    EXPECT_EQ(client->get_last_busy_msec(), static_cast<int64_t>(tree.get_ticks_msec()));
    sent.clear();

    // Next to, but walking: the attempt waits for the still tick.
    tick(HOME, true);
    client->request_pickpocket(baker);
    EXPECT_EQ(sent, move_to(HOME + Vector2i(1, 1)));
    ASSERT_TRUE(pending().pickpocket);
    // The request keeps the villager node rather than a tile, and this is what lets a later check
    // find their new position.
    EXPECT_EQ(pending().pickpocket->get(), baker);
    sent.clear();
    tick(HOME, false);
    EXPECT_EQ(sent, written_by([](NetworkHandler& n) { n.send_pickpocket("Baker"); }));
    sent.clear();

    // Far off, and the villager walks away before the player stops.
    baker->position += Vector2(32.0 * 4, 0);
    client->request_pickpocket(baker);
    EXPECT_EQ(sent, move_to(HOME + Vector2i(5, 1)));
    baker->position += Vector2(32.0 * 4, 0);
    sent.clear();
    // The villager was at (205, 421) when the walk began and is at (209, 421) now. The player
    // stops next to the old place but five tiles from the new one, so the attempt is dropped and
    // the player told.
    tick(HOME + Vector2i(4, 1), false);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(messages, std::vector<String>{"They moved away."});

    // Only villagers can be pickpocketed.
    auto* post = zone->add_child(std::make_unique<Node2D>("Post"));
    client->request_pickpocket(post);
    EXPECT_TRUE(sent.empty());
}

// ---- farm patches ----

TEST_F(GatheringTest, APatchOffersWhatItsStateAllows) {
    enter_world();
    const Vector2i corner = HOME + Vector2i(2, 0);
    patch_at(corner);
    // Potato seed fills two slots and must still give one option. The logs are no seed and give
    // none.
    hold({entry("potato_seed", 3), entry("logs", 1), entry("carrot_seed", 1), entry("potato_seed", 2)});
    struct Case {
        const char* name;
        // Nil means no view is fed in at all, which differs from a view without a state, though
        // both offer what untilled ground does.
        Variant view;  // nil: the server has not said
        std::vector<String> options;
    };
    const std::vector<Case> cases = {
        {"no view yet", Variant(), {"Hoe", "Inspect"}},
        {"untilled", Dictionary{{"id", "plot"}, {"state", "untilled"}}, {"Hoe", "Inspect"}},
        {"state missing", Dictionary{{"id", "plot"}}, {"Hoe", "Inspect"}},
        {"tilled", Dictionary{{"id", "plot"}, {"state", "tilled"}}, {"Water", "Inspect"}},
        {"watered, each seed once in pack order",
         Dictionary{{"id", "plot"}, {"state", "watered"}},
         {"Plant Potato Seed", "Plant Carrot Seed", "Inspect"}},
        {"growing", Dictionary{{"id", "plot"}, {"state", "growing"}, {"seed", "potato_seed"}}, {"Inspect"}},
        {"grown",
         Dictionary{{"id", "plot"}, {"state", "grown"}, {"seed", "potato_seed"}},
         {"Harvest", "Inspect"}},
        {"unknown state", Dictionary{{"id", "plot"}, {"state", "[b]odd"}}, {"Inspect"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Views stay with the client from case to case, so the case without one has to come first
        // in the table.
        if (!c.view.is_nil()) client->_on_farm_state(Array{c.view});
        // (2, 1) from the corner is the last tile of the 3 x 2 patch, so this also checks that the
        // whole area answers, not just the corner.
        EXPECT_EQ(client->farm_options(corner + Vector2i(2, 1)), c.options);
    }
    EXPECT_TRUE(client->farm_options(corner + Vector2i(3, 0)).empty()) << "beside the patch";

    // Watered with no seeds held: only the inspection.
    client->_on_farm_state(Array{Dictionary{{"id", "plot"}, {"state", "watered"}}});
    hold({entry("logs", 1)});
    EXPECT_EQ(client->farm_options(corner), std::vector<String>{"Inspect"});
}

// Reach is measured to the patch's nearest tile, not to the tile that was clicked, and the walk
// goes to that nearest tile too.
TEST_F(GatheringTest, AFarmRequestActsWithinReachOrWalksToTheNearestTileOfThePatch) {
    enter_world();
    const Vector2i corner = HOME + Vector2i(1, -1);  // the patch covers x +1..+3, y -1..0
    patch_at(corner);
    hold({entry("carrot_seed", 1), entry("potato_seed", 1)});
    const auto farm = [](const char* action, const char* seed) {
        return written_by([&](NetworkHandler& n) { n.send_farm_action("plot", action, seed); });
    };

    // The clicked tile (203, 420) is three columns from the player, but the patch begins at x 201,
    // right beside them. An empty option stands for the first one offered, here Hoe because no
    // view has come.
    client->request_farm(corner + Vector2i(2, 1), "");
    EXPECT_EQ(sent, farm("hoe", "")) << "the first option";
    sent.clear();
    client->_on_farm_state(Array{Dictionary{{"id", "plot"}, {"state", "watered"}}});
    client->request_farm(corner, "Plant Potato Seed");
    EXPECT_EQ(sent, farm("plant", "potato_seed"));
    sent.clear();
    client->request_farm(corner, "Inspect");
    EXPECT_EQ(sent, farm("inspect", ""));
    sent.clear();

    // From afar: the walk ends on the patch's nearest tile, and the still tick sends it.
    tick(HOME + Vector2i(-5, 4), false);
    client->request_farm(corner, "Plant Carrot Seed");
    // From (195, 424) the nearest tile follows by limiting each axis to the patch: x 195 becomes
    // 201 and y 424 becomes 420, which is the corner + (0, 1).
    EXPECT_EQ(sent, move_to(corner + Vector2i(0, 1)));
    ASSERT_TRUE(pending().farm.has_value());
    // The option's text is turned into a seed id when the request is made, so the waiting request
    // no longer depends on the label.
    EXPECT_EQ(pending().farm->seed, "carrot_seed");
    sent.clear();
    // (200, 421) touches the patch's nearest tile (201, 420) diagonally, and that is enough.
    tick(corner + Vector2i(-1, 2), false);
    EXPECT_EQ(sent, farm("plant", "carrot_seed"));
    sent.clear();

    // Stopped short of it: nothing goes out, and the player is told.
    tick(HOME + Vector2i(-5, 4), false);
    // The view still says watered, so Harvest is not on offer, yet the request is taken by its
    // name and walked for.
    client->request_farm(corner, "Harvest");
    EXPECT_EQ(sent, move_to(corner + Vector2i(0, 1)));
    sent.clear();
    // (198, 422) is three columns short of the patch, so the harvest is dropped.
    tick(corner + Vector2i(-3, 3), false);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(messages, std::vector<String>{"You can't reach that."});

    // Ground with no patch asks nothing.
    client->request_farm(HOME + Vector2i(-20, 0), "Hoe");
    EXPECT_TRUE(sent.empty());
}

// The client keeps one view per patch id, apart from the patch nodes. Nodes can come later than
// their view, and malformed entries must not keep the good ones in the same list from being used.
TEST_F(GatheringTest, FarmViewsAreKeptByIdAndShownByThePatchesOfThatId) {
    enter_world();
    auto* plot = client->get_entities()->add_child(std::make_unique<FarmPatch>("Plot"));
    plot->patch_id = "town_plot";
    auto* other = client->get_entities()->add_child(std::make_unique<FarmPatch>("Other"));
    other->patch_id = "town_other";
    // A fresh patch shows its weeds, so hidden weeds below prove that a view was applied.
    ASSERT_TRUE(plot->get_weeds()->is_visible());

    LogCapture logs;
    // Six bad entries: a number, a string, an array, and dictionaries whose id is absent, not
    // text, or empty. The valid one stands last, so giving up at the first bad entry would fail
    // the test.
    const Array hostile{7,
                        "town_plot",
                        Array{},
                        Dictionary{{"state", "tilled"}},
                        Dictionary{{"id", 12}, {"state", "tilled"}},
                        Dictionary{{"id", ""}, {"state", "tilled"}},
                        Dictionary{{"id", "town_plot"}, {"state", "tilled"}}};
    client->_on_farm_state(hostile);
    EXPECT_EQ(logs.count_containing("[Client] Malformed farm patch view: "), 6u);
    EXPECT_EQ(client->get_farm_views().size(), 1u);
    EXPECT_FALSE(plot->get_weeds()->is_visible()) << "tilled";
    EXPECT_TRUE(other->get_weeds()->is_visible());

    client->_on_farm_state(Array{});
    EXPECT_EQ(client->get_farm_views().size(), 1u) << "an empty list forgets nothing";

    // A patch that comes in with its zone shows the view kept for it.
    auto* again = client->get_entities()->add_child(std::make_unique<FarmPatch>("Again"));
    again->patch_id = "town_plot";
    // Being added to the tree is not enough: the kept view reaches the new node only when the zone
    // reports itself loaded.
    ASSERT_TRUE(again->get_weeds()->is_visible());
    client->_on_zone_loaded("town");
    EXPECT_FALSE(again->get_weeds()->is_visible());
    EXPECT_TRUE(other->get_weeds()->is_visible());
}

// Runs one patch through a full cycle and back to untilled, checking its look and its options
// after each report. The record from patch_at() feeds the options and the node shows the look; the
// shared id "plot" ties them together.
TEST_F(GatheringTest, APatchGoesThroughItsStatesAsTheServerReportsThem) {
    enter_world();
    const Vector2i corner = HOME + Vector2i(1, 0);
    patch_at(corner);
    hold({entry("potato_seed", 2)});
    auto* plot = client->get_entities()->add_child(std::make_unique<FarmPatch>("Plot"));
    plot->patch_id = "plot";
    struct Step {
        const char* state;
        bool weeds;
        bool wet;
        std::vector<String> options;
    };
    const std::vector<Step> steps = {
        {"untilled", true, false, {"Hoe", "Inspect"}},
        {"tilled", false, false, {"Water", "Inspect"}},
        {"watered", false, true, {"Plant Potato Seed", "Inspect"}},
        {"growing", false, true, {"Inspect"}},
        {"grown", false, true, {"Harvest", "Inspect"}},
        {"untilled", true, false, {"Hoe", "Inspect"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        // Stage and seed are sent with each state, even where they mean nothing, so the state
        // alone has to decide what is shown.
        client->_on_farm_state(
            Array{Dictionary{{"id", "plot"}, {"state", step.state}, {"stage", 2}, {"seed", "potato_seed"}}});
        EXPECT_EQ(plot->get_weeds()->is_visible(), step.weeds);
        // The bed counts as wet when its red channel equals that of the wet tint. It stays wet
        // from watered through grown and is dry again once untilled.
        EXPECT_EQ(plot->get_bed()->modulate.r == FarmPatch::WET_TINT.r, step.wet);
        EXPECT_EQ(client->farm_options(corner), step.options);
    }
}

// The shaking ends only if the id matches and the report is a live one. The last argument marks a
// snapshot, which tells of trees already felled and so says nothing about this chop.
TEST_F(GatheringTest, OnlyALiveFellingEndsTheChoppingOfThatTree) {
    enter_world();
    const Vector2i tree = HOME + Vector2i(0, -1);
    client->request_chop(tree);
    const String id = client->get_chopping_node();
    ASSERT_FALSE(id.empty());
    client->_on_resource_depleted("town:1:1", {0, 0}, false);
    EXPECT_EQ(client->get_chopping_node(), id) << "another tree";
    client->_on_resource_depleted(id, tree, true);
    EXPECT_EQ(client->get_chopping_node(), id) << "a snapshot";
    client->_on_resource_depleted(id, tree, false);
    EXPECT_EQ(client->get_chopping_node(), "");
}

// Nodes that arrive with a zone have missed earlier updates, so loading the zone must apply the
// current pack and quest states to them.
TEST_F(GatheringTest, AZoneComingInTakesTheBondStateAndTheQuestStates) {
    enter_world();
    hold({entry("stilling_fork", 1)});
    // Added after the pack update, the rune is still visible although the stilling fork is held.
    auto* rune = client->get_entities()->add_child(std::make_unique<Node2D>("Rune"));
    rune->add_to_group("bond_rune");
    ASSERT_TRUE(rune->is_visible());
    client->_on_quest_update("garrows_apprentice", "FORGE", {});
    // What the new zone brings shows as it would have, had it been there all along.
    auto* ore_cart = client->get_entities()->add_child(std::make_unique<Decor>());
    ore_cart->quest = "garrows_apprentice";
    // The prop shows until the quest reaches this state. The quest is already at FORGE, so the
    // prop has to be hidden as soon as the zone is in.
    ore_cart->shown_until = "FORGE";
    ore_cart->add_to_group("quest_prop");
    ASSERT_TRUE(ore_cart->is_visible());
    client->_on_zone_loaded("town");
    EXPECT_FALSE(rune->is_visible());
    EXPECT_FALSE(ore_cart->is_visible());
    // Without the fork the rune returns on the pack update alone; no zone load is needed.
    hold({entry("logs", 1)});
    EXPECT_TRUE(rune->is_visible());
}

// ---- reading ----

TEST_F(GatheringTest, ReadingAnItemShowsItsTextAndRefusesSlotsOutsideThePack) {
    enter_world();
    const NoteReader* reader = client->get_panels().note_reader.get();
    ASSERT_NE(reader, nullptr);
    hold({entry("logs", 1), entry("wardens_ledger", 1)});
    LogCapture logs;
    // One below the range, the first number past it, and a very large one.
    for (int slot : {-1, InventoryList::SLOTS, 1 << 30}) client->_read_item(slot);
    EXPECT_EQ(logs.count_containing("[Client] Refused to read inventory slot"), 3u);
    client->_read_item(5);  // empty
    client->_read_item(0);
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[Client] logs has nothing to read"));
    EXPECT_FALSE(reader->is_open());
    client->_read_item(1);
    ASSERT_TRUE(reader->is_open());
    EXPECT_EQ(reader->get_title_label()->get_text(), "Wardens' Ledger");
    EXPECT_FALSE(reader->get_body_label()->get_text().empty());
    EXPECT_TRUE(messages.empty());
}

// The same decor field is shown in two ways. The message log parses markup, so each "[" there
// becomes "[lb]"; the note window's labels show plain text and must get it unescaped.
TEST_F(GatheringTest, DecorIsReadAsANoteOrASignWithItsTextEscaped) {
    enter_world();
    const NoteReader* reader = client->get_panels().note_reader.get();
    ASSERT_NE(reader, nullptr);
    Decor sign;
    sign.sign_text = "Mind the [color=red]step[/color]";
    client->read_decor(&sign);
    EXPECT_EQ(messages, std::vector<String>{"The sign reads: Mind the [lb]color=red]step[lb]/color]"});
    EXPECT_FALSE(reader->is_open());
    messages.clear();

    Decor letter;
    // Having a title is what makes the decor a note. Its sign_text then becomes the body instead
    // of a message.
    letter.note_title = "A [b]letter";
    letter.sign_text = "Dear [i]you";
    client->read_decor(&letter);
    ASSERT_TRUE(reader->is_open());
    EXPECT_EQ(reader->get_title_label()->get_text(), "A [b]letter") << "plain text, as written";
    EXPECT_EQ(reader->get_body_label()->get_text(), "Dear [i]you");

    // A sign without text is examined instead, and its examine text is zone text too.
    client->show_examine("Weathered [u]wood");
    EXPECT_EQ(messages, std::vector<String>{"Weathered [lb]u]wood"});
    messages.clear();

    Decor blank;
    client->read_decor(&blank);
    // Blank decor, a null pointer and an empty sign all end quietly, with no bare "The sign
    // reads:" line.
    client->read_decor(nullptr);
    client->read_sign("");
    EXPECT_TRUE(messages.empty());
}

// No world has been entered, so no note window exists. The note must end as a warning that names
// it, not as a null dereference.
TEST_F(GatheringTest, WithoutANoteWindowANoteIsOnlyLogged) {
    LogCapture logs;
    client->show_note("Ledger", "text");
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[Client] No note window to show 'Ledger' in"));
}

// ---- zones ----

TEST_F(GatheringTest, LeavingAZoneFreesTheGroundItemsLyingInIt) {
    enter_world();
    const Vector2i north = WorldMap::local_to_world("northfields", {10, 10});
    const auto drop = [&](int id, Vector2i tile) {
        client->_on_item_drop(Dictionary{
            {"ground_id", id}, {"item_id", "logs"}, {"tile", Dictionary{{"x", tile.x}, {"y", tile.y}}}});
    };
    drop(1, HOME);
    drop(2, north);
    drop(3, HOME + Vector2i(1, 0));
    ASSERT_NE(client->get_ground_item(3), nullptr);
    // Item 3 is freed behind the client's back, so its id is still in play when the zones leave.
    // The cleanup has to cope with a node that no longer exists.
    client->get_ground_item(3)->queue_free();
    frame();
    client->_on_zone_left("northfields");
    // queue_free() takes effect at the end of a frame, so the lookups are checked only after one.
    frame();
    EXPECT_NE(client->get_ground_item(1), nullptr);
    EXPECT_EQ(client->get_ground_item(2), nullptr);
    // -1 means that no item lies on the tile; the lookup by tile has to forget the item along with
    // the lookup by id.
    EXPECT_EQ(client->get_ground_item_at_tile(north), -1);
    client->_on_zone_left("town");
    frame();
    EXPECT_EQ(client->get_ground_item(1), nullptr);
    EXPECT_TRUE(client->get_ground_items_at_tile(HOME).empty());
}

}  // namespace
