// The tick handler against a recording network handler: entity presence (late rows, omitted
// players, damaged lists, enemies without rows), the pending releases on still ticks with
// their messages, the camera's zone limits and a tick before world entry.
#include <gtest/gtest.h>

#include <functional>

#include "client/client.h"
#include "client/entities/talk_npc.h"
#include "client/network_handler.h"
#include "client/world/day_night.h"
#include "client/world/sun_light.h"
#include "client/world/zone_renderer.h"
#include "client/world_tick_fixture.h"
#include "platform/render/camera_2d.h"
#include "shared/net_msg.h"
#include "shared/world_map.h"
#include "support/log_capture.h"

namespace {

using TicksTest = WorldTickTest;

TEST_F(TicksTest, ATickBeforeWorldEntryChangesNothing) {
    // The row holds id, name, look and maximum hp. It is sent so that a missing row cannot be the
    // reason why no view appears.
    info(Array{Array{OTHER, "ann", "female/skin1/cloth1", 20}});
    tick({{me, HOME}, {OTHER, HOME}});
    // Still the starting value (0, 0) and not HOME, so the tick was dropped whole and not partly
    // applied.
    EXPECT_EQ(client->get_local_tile(), Vector2i(0, 0));
    EXPECT_EQ(client->remote_player_count(), 0u);
}

TEST_F(TicksTest, WorldEntryPlacesTheLocalPlayerAndTicksMoveIt) {
    enter_world();
    LocalPlayer* player = client->get_local_avatar();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->get_username(), "me");
    // A record is id, tile, hp and whether the player is moving, here 7 hp and walking.
    tick({{me, HOME, 7, true}});
    EXPECT_EQ(client->get_local_tile(), HOME);
    EXPECT_TRUE(client->is_local_moving());
    // Without an info row the maximum is the larger of hp and 10.
    EXPECT_EQ(player->get_hp_max(), 10);
    // A tick sets where the avatar is heading, the centre of the tile. The drawn position may
    // still be on its way there.
    EXPECT_EQ(player->get_target_position(), WorldMap::tile_center(HOME));
}

TEST_F(TicksTest, ARemotePlayerAppearsOnTheFirstTickAfterItsRowAndGoesWhenOmitted) {
    enter_world();
    // A record whose info row has not come makes no view, since name, look and maximum hp are
    // known only from the row. The local player has no row either and does not need one.
    tick({{me, HOME}, {OTHER, HOME + Vector2i(1, 0)}});
    EXPECT_EQ(client->get_remote_player(OTHER), nullptr);
    EXPECT_TRUE(client->has_player_info(me) == false);
    // The first row has a field too many and is still used. The entry that is not an array and the
    // one that is too short are skipped without spoiling the rest.
    info(Array{Array{OTHER, "ann", "female/skin1/cloth1", 20, "ignored"}, "junk", Array{1, "short"}});
    tick({{me, HOME}, {OTHER, HOME + Vector2i(3, 0), 15}});
    RemotePlayer* ann = client->get_remote_player(OTHER);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->get_username(), "ann");
    EXPECT_EQ(ann->get_hp_max(), 20);
    EXPECT_EQ(ann->get_hp_current(), 15);
    EXPECT_EQ(ann->get_target_position(), WorldMap::tile_center(HOME + Vector2i(3, 0)));

    // Being left out of a good list means the player is gone. The row goes with the view, which is
    // why the next appearance shows nothing until a new row arrives.
    tick({{me, HOME}});
    EXPECT_EQ(client->get_remote_player(OTHER), nullptr);
    EXPECT_FALSE(client->has_player_info(OTHER));
    // A later appearance needs a new row.
    tick({{me, HOME}, {OTHER, HOME}});
    EXPECT_EQ(client->get_remote_player(OTHER), nullptr);
}

TEST_F(TicksTest, ADamagedListKeepsTheViewsItCouldNotDecode) {
    enter_world();
    info(Array{Array{OTHER, "ann", "", 10}}, Array{Array{5, "goblin", 8}});
    tick({{me, HOME}, {OTHER, HOME}}, {{5, HOME + Vector2i(2, 2), 8}});
    ASSERT_NE(client->get_remote_player(OTHER), nullptr);
    ASSERT_NE(client->get_enemy_view(5), nullptr);

    // One whole record for the local player. Used alone it is a good list that omits ann; with a
    // stray value added it becomes a damaged one.
    PackedInt32Array mine;
    TickCodec::put_player(mine, me, HOME, 10, false, false);
    PackedInt32Array cut_players = mine;
    cut_players.push_back(1);  // not a whole record
    // Two values are less than one enemy record, so this list cannot be decoded to its end either.
    PackedInt32Array cut_enemies{1, 2};
    client->_on_tick_state(Dictionary{{"p", cut_players}, {"e", cut_enemies}});
    // Absence counts only when the whole list could be read. If a cut list were trusted, each
    // damaged tick would free views that the next good one could not rebuild, because their rows
    // would be gone too.
    EXPECT_NE(client->get_remote_player(OTHER), nullptr);
    EXPECT_NE(client->get_enemy_view(5), nullptr);
    EXPECT_TRUE(client->has_player_info(OTHER));

    // A good list that omits them frees them.
    client->_on_tick_state(Dictionary{{"p", mine}, {"e", PackedInt32Array{}}});
    EXPECT_EQ(client->get_remote_player(OTHER), nullptr);
    EXPECT_EQ(client->get_enemy_view(5), nullptr);
}

TEST_F(TicksTest, EnemiesNeedARowAndTakeTheirNameAndSceneFromTheirType) {
    enter_world();
    // No row yet for enemy 9, so the tick shows nothing: its type, and with it the scene to build,
    // is still unknown.
    tick({{me, HOME}}, {{9, HOME, 4}});
    EXPECT_EQ(client->enemy_view_count(), 0u);
    info({}, Array{Array{9, "goblin_scout", 6}, Array{10, "no_such_type", 3}});
    tick({{me, HOME}}, {{9, HOME, 4}, {10, HOME, 3}});
    Goblin* scout = client->get_enemy_view(9);
    ASSERT_NE(scout, nullptr);
    EXPECT_EQ(scout->enemy_type, "goblin_scout");
    EXPECT_NE(scout->display_name, "");
    EXPECT_EQ(scout->get_hp_max(), 6);
    EXPECT_EQ(scout->position, WorldMap::tile_center(HOME));
    // A type the client does not know still gets a view, with the plain name Goblin and the
    // scout's scene, so that an enemy on the tile is not invisible.
    ASSERT_NE(client->get_enemy_view(10), nullptr);
    EXPECT_EQ(client->get_enemy_view(10)->display_name, "Goblin");
    EXPECT_EQ(Client::enemy_scene_for("mine_rat"), "client/entities/Rat");
    EXPECT_EQ(Client::enemy_scene_for("no_such_type"), "client/entities/GoblinScout");

    // Enemy 9 is updated in place, so scout stays valid, while 10 is left out and loses both its
    // view and its row.
    tick({{me, HOME}}, {{9, HOME + Vector2i(1, 0), 2}});
    EXPECT_EQ(scout->get_last_tile(), HOME + Vector2i(1, 0));
    EXPECT_EQ(scout->get_hp_current(), 2);
    EXPECT_EQ(client->get_enemy_view(10), nullptr);
    EXPECT_FALSE(client->has_enemy_info(10));
}

TEST_F(TicksTest, InfoRowsStayBoundedOverALongSessionAndKeepThoseStillAbout) {
    enter_world();
    // Held for the whole test to catch whatever the flood of rows logs.
    LogCapture quiet;
    info(Array{Array{OTHER, "ann", "female/skin1/cloth1", 20}}, Array{Array{5, "goblin_scout", 8}});
    const size_t capacity = EntityInfoTable<int>::DEFAULT_CAPACITY;
    // A long session: every round ann and goblin 5 stand by while a thousand enemies respawn
    // under new ids (each met once and killed, its row left behind) and a thousand players'
    // rows come for peers that never come near.
    int next = 100000;
    for (int round = 0; round < 12; ++round) {
        Array players, enemies;
        std::vector<Rec> met;
        for (int i = 0; i < 1000; ++i, ++next) {
            players.push_back(Array{next, "passer", "", 10});
            enemies.push_back(Array{next, "goblin_scout", 8});
            // Only the first 50 ids of each thousand appear in the tick. The other 950 rows belong
            // to enemies that get no view, the kind that would pile up without a bound.
            if (i < 50) met.push_back({next, HOME + Vector2i(2, 2), 8});
        }
        info(players, enemies);
        met.push_back({5, HOME + Vector2i(1, 1), 8});
        // Ann and goblin 5 are in every tick. That keeps their rows in use while older, unused
        // ones make room.
        tick({{me, HOME}, {OTHER, HOME + Vector2i(1, 0)}}, met);
        ASSERT_LE(client->player_info_count(), capacity);
        ASSERT_LE(client->enemy_info_count(), capacity);
    }
    EXPECT_GE(client->enemy_info_count(), capacity / 2);  // bounded, not emptied
    // Those still about keep their rows; a row that just came is there for the peer's first tick.
    ASSERT_NE(client->get_remote_player(OTHER), nullptr);
    EXPECT_TRUE(client->has_player_info(OTHER));
    EXPECT_TRUE(client->has_enemy_info(5));
    // A row arriving after the tables have been flooded must survive until the tick that first
    // names its peer, or bo would not appear.
    info(Array{Array{OTHER + 1, "bo", "male/skin1/cloth1", 12}});
    tick({{me, HOME}, {OTHER, HOME}, {OTHER + 1, HOME + Vector2i(0, 1)}}, {{5, HOME, 8}});
    ASSERT_NE(client->get_remote_player(OTHER + 1), nullptr);
    EXPECT_EQ(client->get_remote_player(OTHER + 1)->get_username(), "bo");
    ASSERT_NE(client->get_enemy_view(5), nullptr);
    EXPECT_EQ(client->get_enemy_view(5)->get_hp_max(), 8);
}

TEST_F(TicksTest, InfoRowsAreForgottenAtLogoutAndAtANewLogin) {
    // Both passes use the same client. The new login comes first, and the logout pass then enters
    // the world again and refills the tables.
    for (bool logout : {false, true}) {
        SCOPED_TRACE(logout ? "logout" : "a new login");
        enter_world();
        info(Array{Array{OTHER, "ann", "", 20}}, Array{Array{5, "goblin_scout", 8}});
        tick({{me, HOME}, {OTHER, HOME}}, {{5, HOME, 8}});
        ASSERT_TRUE(client->has_player_info(OTHER));
        if (logout) {
            // Sent through the message handler, so the dispatch of a logout is tested too. The
            // other branch logs in again without any logout before it.
            client->get_network_handler()->handle_message(NetMsg::MSG_LOGGED_OUT, Dictionary{});
        } else {
            // Ids from the earlier session must not match anyone in the new one, so a login has to
            // empty both tables itself.
            client->_on_login_succeeded(Dictionary{{"zone", "town"}, {"username", "me"}});
        }
        EXPECT_EQ(client->player_info_count(), 0u);
        EXPECT_EQ(client->enemy_info_count(), 0u);
    }
}

TEST_F(TicksTest, AHostileTickShowsOnlyTheBoundedFirstRecordsWithOneWarningARun) {
    enter_world();
    // The warning texts below fix this at 1024 records for each list.
    const size_t bound = Client::MAX_TICK_RECORDS;
    const int hostile = 80000;
    Array players, enemies;
    // Rows for 2000 ids, about twice the bound. With fewer, missing rows and not the limit could
    // be what kept the number of views down.
    for (int id = 1000; id < 3000; ++id) {
        players.push_back(Array{id, "swarm", "", 10});
        enemies.push_back(Array{id, "goblin_scout", 8});
    }
    {
        // A separate capture for the info rows, closed before the tick is sent, so the later
        // capture counts only warnings about ticks.
        LogCapture quiet;
        info(players, enemies);
    }
    // Far more players and enemies than any view holds, the local record last of all.
    PackedInt32Array p, e;
    for (int id = 1000; id < 1000 + hostile; ++id) {
        TickCodec::put_player(p, id, HOME + Vector2i(id % 30, 1), 10, false, false);
        TickCodec::put_enemy(e, id, HOME + Vector2i(id % 30, 2), 8);
    }
    // The local record is number 80001, far beyond the bound. It must still be found, or a crowded
    // tick would freeze the player on an old tile.
    TickCodec::put_player(p, me, HOME + Vector2i(2, 0), 10, false, false);
    const Dictionary huge{{"p", p}, {"e", e}};
    LogCapture logs;
    client->_on_tick_state(huge);
    // A full 1024 remote players are shown, so the local record does not use up one of the places.
    EXPECT_EQ(client->remote_player_count(), bound);
    EXPECT_EQ(client->enemy_view_count(), bound);
    EXPECT_EQ(client->get_local_tile(), HOME + Vector2i(2, 0));
    // The first records win: ids 1000 to 2023 have views and 2024 does not.
    ASSERT_NE(client->get_remote_player(1000 + static_cast<int>(bound) - 1), nullptr);
    EXPECT_EQ(client->get_remote_player(1000 + static_cast<int>(bound)), nullptr);
    // The player count is one higher than the enemies' because it includes the local record.
    EXPECT_EQ(logs.count_containing("[Client] A tick names 80001 players; only the first 1024 are shown."),
              1u);
    EXPECT_EQ(logs.count_containing("[Client] A tick names 80000 enemies; only the first 1024 are shown."),
              1u);
    // Not again while the flood goes on; again after a tick within the bound.
    client->_on_tick_state(huge);
    EXPECT_EQ(logs.count_containing("only the first"), 2u);
    // An ordinary tick ends the run, so the next flood warns again, once for each list: 2 before
    // and 4 after.
    tick({{me, HOME}});
    EXPECT_EQ(client->remote_player_count(), 0u);
    client->_on_tick_state(huge);
    EXPECT_EQ(logs.count_containing("only the first"), 4u);
}

// A 3 x 2 patch whose top-left corner is the world tile.
FarmPatchRecord patch_at(Vector2i world) {
    const Vector2i local = WorldMap::world_to_local(world);
    FarmPatchRecord patch;
    patch.id = "p1";
    patch.x = local.x;
    patch.y = local.y;
    return patch;
}

// One request and what a still tick should make of it. The expected message is produced by calling
// the real send method, so the cases do not repeat the wire format.
struct ReleaseCase {
    const char* name;
    Vector2i target;  // offset from HOME
    std::function<void(PendingRequests&, Vector2i)> set;
    std::function<void(NetworkHandler&, Vector2i)> expected;  // null: nothing sent
    const char* message;                                      // "" for none
};

TEST_F(TicksTest, PendingRequestsReleaseOnceOnAStillTickOrDropWithTheirMessage) {
    // Fishing, chopping, mining and picking reach the eight tiles around the player, so the
    // diagonal (1, 1) is near and two tiles is far. Shops and talk reach three tiles on either
    // axis, such as (3, -3). The far gathering cases send nothing and say nothing, while farm and
    // station post a refusal.
    const std::vector<ReleaseCase> cases = {
        {"fish near",
         {1, 0},
         [](PendingRequests& r, Vector2i t) {
             r.fish = FishRequest{t, "net"};
         },
         [](NetworkHandler& n, Vector2i t) { n.send_fish_start(t, "net"); },
         ""},
        {"fish far",
         {2, 0},
         [](PendingRequests& r, Vector2i t) {
             r.fish = FishRequest{t, "net"};
         },
         nullptr,
         ""},
        {"chop near",
         {1, 1},
         [](PendingRequests& r, Vector2i t) { r.chop = t; },
         [](NetworkHandler& n, Vector2i t) { n.send_chop(t); },
         ""},
        {"chop far", {0, 2}, [](PendingRequests& r, Vector2i t) { r.chop = t; }, nullptr, ""},
        {"mine near",
         {-1, 0},
         [](PendingRequests& r, Vector2i t) { r.mine = t; },
         [](NetworkHandler& n, Vector2i t) { n.send_mine(t); },
         ""},
        {"mine far", {-3, 0}, [](PendingRequests& r, Vector2i t) { r.mine = t; }, nullptr, ""},
        {"pick near",
         {0, 1},
         [](PendingRequests& r, Vector2i t) { r.pick = t; },
         [](NetworkHandler& n, Vector2i t) { n.send_pick(t); },
         ""},
        {"pick far", {5, 5}, [](PendingRequests& r, Vector2i t) { r.pick = t; }, nullptr, ""},
        {"farm near",
         {-3, 1},
         [](PendingRequests& r, Vector2i t) {
             // The patch starts three tiles to the left but is 3 x 2, so it covers x from -3 to -1
             // and y from 1 to 2. Its tile (-1, 1) touches the player's corner: reach goes by the
             // nearest tile and not by the patch's origin.
             r.farm = FarmRequest{patch_at(t), "plant", "potato_seed", "town"};
         },
         [](NetworkHandler& n, Vector2i) { n.send_farm_action("p1", "plant", "potato_seed"); },
         ""},
        {"farm far",
         {2, 0},
         [](PendingRequests& r, Vector2i t) {
             // The nearest column of this patch is two tiles away, one too many, so the rake is
             // refused with a message.
             r.farm = FarmRequest{patch_at(t), "rake", "", "town"};
         },
         nullptr,
         "You can't reach that."},
        {"station far",
         {4, 0},
         [](PendingRequests& r, Vector2i t) {
             const Vector2i local = WorldMap::world_to_local(t);
             StationRecord anvil;
             anvil.type = "anvil";
             anvil.x = local.x;
             anvil.y = local.y;
             // A station request carries both the record with zone-local coordinates and the world
             // tile. At four tiles it is out of reach.
             r.station = StationRequest{anvil, "town", t, ""};
         },
         nullptr,
         "You can't reach that."},
        {"shop near",
         {3, -3},
         [](PendingRequests& r, Vector2i t) {
             r.shop = NpcRequest{"general", t};
         },
         [](NetworkHandler& n, Vector2i) { n.send_open_shop("general"); },
         ""},
        {"talk near",
         {-3, 2},
         [](PendingRequests& r, Vector2i t) {
             r.dialogue = NpcRequest{"elder", t};
         },
         [](NetworkHandler& n, Vector2i) { n.send_talk_npc("elder"); },
         ""},
    };
    enter_world();
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2i target = HOME + c.target;
        // A moving tick before the request is set, so every case starts in motion, whatever the
        // previous one left behind.
        tick({{me, HOME, 10, true}});
        c.set(client->pending_requests(), target);
        // A moving tick releases nothing.
        tick({{me, HOME, 10, true}});
        EXPECT_TRUE(sent.empty());
        stand(HOME);
        // The second still tick would send or say everything twice if the first had not used up
        // the request.
        stand(HOME);
        // written_by records what the given call sends, and the lists are compared whole, so an
        // extra message fails as well as a wrong one. A null expectation stands for an empty list.
        EXPECT_EQ(sent, c.expected ? written_by([&](NetworkHandler& n) { c.expected(n, target); })
                                   : std::vector<Sent>{});
        EXPECT_EQ(messages, c.message[0] ? std::vector<String>{c.message} : std::vector<String>{});
        sent.clear();
        messages.clear();
        client->pending_requests().clear();
    }
}

TEST_F(TicksTest, AShopFourTilesAwayWaitsForAStillTickWithinThree) {
    enter_world();
    const Vector2i keeper = HOME + Vector2i(4, 0);
    client->pending_requests().shop = NpcRequest{"general", keeper};
    stand(HOME);
    // Two still ticks out of reach neither send nor drop the shop request, unlike the far
    // gathering requests above.
    stand(HOME);
    EXPECT_TRUE(sent.empty());
    ASSERT_TRUE(client->get_pending_requests().shop.has_value());
    // One step east leaves three tiles to the keeper, so the same request goes out and is cleared.
    stand(HOME + Vector2i(1, 0));
    EXPECT_EQ(sent, written_by([](NetworkHandler& n) { n.send_open_shop("general"); }));
    EXPECT_FALSE(client->get_pending_requests().shop.has_value());
}

TEST_F(TicksTest, AChopReleasedStartsTheShakeOfThatTreeAndAWalkStopsIt) {
    enter_world();
    const Vector2i tree = HOME + Vector2i(1, 0);
    client->pending_requests().chop = tree;
    stand(HOME);
    const Vector2i local = WorldMap::world_to_local(tree);
    // The tree is named by its zone and zone-local tile, so the world tile has to be converted
    // before comparing.
    EXPECT_EQ(client->get_chopping_node(), str_format("town:%d:%d", local.x, local.y));
    // A moving tick alone ends the shake; no new request is needed.
    tick({{me, HOME + Vector2i(0, 1), 10, true}});
    EXPECT_EQ(client->get_chopping_node(), "");
}

TEST_F(TicksTest, APickpocketOfAVillagerWhoWalkedOffOrIsGone) {
    enter_world();
    auto* villager = client->get_entities()->add_child(std::make_unique<TalkNpc>("Baker"));
    // The tile comes from rounding down: 31.9 / 32 stays in the player's column and 40 / 32 is one
    // row below. Rounding to the nearest would put the villager a column further east.
    villager->position = Vector2(HOME.x * 32.0 + 31.9, HOME.y * 32.0 + 40.0);  // tile (HOME.x, HOME.y + 1)
    client->pending_requests().pickpocket = villager;
    stand(HOME);
    EXPECT_EQ(sent, written_by([](NetworkHandler& n) { n.send_pickpocket("Baker"); }));
    sent.clear();

    // Two tiles away is out of reach. The request is dropped with a message, since the villager
    // moved during the walk and waiting would not help.
    villager->position = WorldMap::tile_center(HOME + Vector2i(2, 0));
    client->pending_requests().pickpocket = villager;
    stand(HOME);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(messages, std::vector<String>{"They moved away."});
    messages.clear();

    // Gone during the walk: they moved away too, once.
    client->pending_requests().pickpocket = villager;
    // The villager is freed while the request still refers to them. The still tick must see that
    // without touching the node, and the second one must not repeat the message.
    villager->queue_free();
    frame();
    stand(HOME);
    stand(HOME);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(messages, std::vector<String>{"They moved away."});
    EXPECT_FALSE(client->get_pending_requests().pickpocket);
}

TEST_F(TicksTest, TheCameraKeepsToTheZoneAndChangesLimitsOnlyWhenTheZoneDoes) {
    enter_world();
    Camera2D* camera = client->get_local_camera();
    ASSERT_NE(camera, nullptr);
    struct Step {
        Vector2i tile;
        const char* zone;
    };
    const std::vector<Step> steps = {
        {HOME, "town"},
        {{200, 300}, "northfields"},
        {{820, 300}, "cinderforgemine"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.zone);
        stand(s.tile);
        const Rect2i bounds = WorldMap::camera_bounds(s.zone);
        EXPECT_EQ(client->get_camera_zone(), s.zone);
        // The bounds are a position and a size, while the camera takes edges, so right and bottom
        // are the position plus the size.
        EXPECT_EQ(camera->limit_left, bounds.position.x);
        EXPECT_EQ(camera->limit_top, bounds.position.y);
        EXPECT_EQ(camera->limit_right, bounds.position.x + bounds.size.x);
        EXPECT_EQ(camera->limit_bottom, bounds.position.y + bounds.size.y);
    }
    // A tile outside every zone keeps the last limits.
    stand({5000, 5000});
    EXPECT_EQ(client->get_camera_zone(), "cinderforgemine");
}

}  // namespace

namespace {

TEST_F(TicksTest, StandingAtTheBonfireAtDuskReportsItOnceFromTheTicks) {
    enter_world();
    client->_on_quest_update("the_awakening", "DUSK", {});
    // Whatever the quest update sent is dropped, so only what the ticks cause is counted.
    sent.clear();
    const Vector2i fire = WorldMap::local_to_world("town", {55, 45});
    // Six tiles off is out of range, (2, 1) is within it and sends the report, and the fire's own
    // tile comes too late to send another.
    stand(fire + Vector2i(6, 0));
    stand(fire + Vector2i(2, 1));
    stand(fire);
    // Counts only bonfire reports, so other messages sent from these ticks cannot upset the
    // result.
    size_t reports = 0;
    for (const Sent& s : sent)
        if (s.type == NetMsg::MSG_QUEST_INTERACT && s.payload.get_string("target", "") == "bonfire")
            ++reports;
    EXPECT_EQ(reports, 1u);
}

}  // namespace

namespace {

TEST_F(TicksTest, WorldEntryAddsTheDayAndSunUnderTheWorldAndTicksDriveThem) {
    enter_world();
    DayNight* day = client->get_day_night();
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->get_parent(), client->get_world());
    // Looked up by node name under the world, so renaming the sun's node would break this test and
    // anything else that finds it the same way.
    auto* sun = dynamic_cast<SunLight*>(client->get_world()->get_node_or_null("Sun"));
    ASSERT_NE(sun, nullptr);

    // Each tick reapplies the tint, so a clock that moved between ticks shows on the next one.
    day->hold_time(0.5);
    day->color = Color(0, 1, 0);
    stand(HOME);
    EXPECT_NE(day->color, Color(0, 1, 0));
    EXPECT_FALSE(day->is_underground());

    const Vector2i mine = WorldMap::local_to_world("cinderforgemine", {20, 20});
    // Standing on a mine tile is enough to switch to the fixed underground light, and the tick
    // back at HOME switches it off again.
    stand(mine);
    EXPECT_TRUE(day->is_underground());
    EXPECT_EQ(day->color, DayNight::UNDERGROUND_LIGHT);
    EXPECT_EQ(day->get_darkness(), 1.0);
    // The sun takes its energy from the day when a frame runs and not in the tick, so one has to
    // pass before the check.
    frame();
    EXPECT_EQ(sun->energy, 0.0) << "no sun underground";
    stand(HOME);
    EXPECT_FALSE(day->is_underground());

    // The cutscene's tint goes through the day's override.
    client->set_world_tint(Color(0.2f, 0.1f, 0.3f));
    EXPECT_TRUE(day->has_override());
    client->clear_world_tint();
    // Clearing the tint does not end the override at once, so frames are run until it is gone. The
    // cap of 200 makes an override that stays on fail the test instead of hanging it.
    for (int i = 0; i < 200 && day->has_override(); ++i) frame();
    EXPECT_FALSE(day->has_override());
    day->hold_time(-1.0);
}

}  // namespace
