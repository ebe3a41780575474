// Streaming zones around the player: which zones are attached, in what order things happen,
// the per-frame move budget and the hand-over of zones that are loading or prepared.
#include <gtest/gtest.h>

#include "client/game_zone_source.h"
#include "placeholder_world.h"
#include "platform/render/sprite_2d.h"
#include "render/render_fixture.h"
#include "support/log_capture.h"
#include "zone_renderer_support.h"

using zone_test::FakeZones;
using zone_test::tile_in;
using zone_test::World;

namespace {

std::vector<String> sorted(std::vector<String> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST(ZoneRenderer, StreamingKeepsNeighboursAttachedAndDropsZonesAtDistanceThree) {
    struct Step {
        const char* centre;
        std::vector<String> attached;  // after the world settles
        std::vector<String> left;      // zone_left, in order
    };
    const std::vector<Step> walk = {
        {"town", {"cinderforge", "kingsfordnw", "kingsfordsw", "northfields", "town"}, {}},
        // Already attached: only the watched set grows.
        {"kingsfordnw",
         {"cinderforge", "kingsfordne", "kingsfordnw", "kingsfordse", "kingsfordsw", "northfields", "town"},
         {}},
        // The west column is at distance 2 and stays; the mine at distance 2 is never asked for.
        {"kingsfordne",
         {"cinderforge", "kingsfordne", "kingsfordnw", "kingsfordse", "kingsfordsw", "northfields", "town"},
         {"town", "northfields", "cinderforge"}},
        {"kingsfordse",
         {"cinderforge", "kingsfordne", "kingsfordnw", "kingsfordse", "kingsfordsw", "northfields", "town"},
         {}},
        // From the mine only the two east zones are within 2.
        {"cinderforgemine",
         {"cinderforgemine", "kingsfordne", "kingsfordse"},
         {"kingsfordnw", "kingsfordne", "kingsfordsw", "kingsfordse"}},
    };
    World w;
    std::vector<String> left;
    std::vector<bool> attached_when_left;
    w.renderer->zone_left.connect([&](const String& id) {
        left.push_back(id);
        attached_when_left.push_back(w.renderer->is_zone_loaded(id));
    });
    for (const Step& step : walk) {
        SCOPED_TRACE(step.centre);
        left.clear();
        const int attached_before = w.renderer->get_attach_count();
        w.renderer->stream_around(tile_in(step.centre));
        EXPECT_TRUE(w.renderer->is_zone_loaded(step.centre));
        EXPECT_EQ(left, step.left);
        // Signalled before anything was unloaded.
        for (bool attached : attached_when_left) EXPECT_TRUE(attached);
        attached_when_left.clear();
        w.settle();
        EXPECT_EQ(sorted(w.renderer->get_attached_zones()), step.attached);
        EXPECT_GE(w.renderer->get_attach_count(), attached_before);
        // Same zone again: nothing happens.
        w.renderer->stream_around(tile_in(step.centre, {1, 1}));
        EXPECT_TRUE(left == step.left);
    }
    EXPECT_EQ(w.source->loads_of("client/world/zones/SealedWorkingsZone"), 0);
    EXPECT_EQ(w.source->loads_of("client/world/zones/TestGroundsZone"), 0);
    // No zone was ever loaded twice: each attach came from one load.
    int loads = 0;
    for (const auto& [path, n] : w.source->loads) {
        EXPECT_EQ(n, 1) << path;
        loads += n;
    }
    EXPECT_EQ(w.renderer->get_attach_count(), loads);
}

TEST(ZoneRenderer, TilesOutsideEveryZoneChangeNothing) {
    World w;
    w.renderer->stream_around({-5, -5});
    EXPECT_EQ(w.renderer->get_centre_zone(), "");
    EXPECT_TRUE(w.renderer->get_attached_zones().empty());
    const CombatZoneInfo info = w.renderer->get_tile_combat_info({-5, -5});
    EXPECT_EQ(info.combat_type, "single");
    EXPECT_FALSE(info.pvp_enabled);
}

TEST(ZoneRenderer, CentreTakenFromARunningLoadOrTheTableIsAttachedOnce) {
    for (bool from_table : {false, true}) {
        SCOPED_TRACE(from_table ? "from the table" : "from a running load");
        auto zones = std::make_shared<FakeZones>();
        World w(zones);
        w.renderer->stream_around(tile_in("town"));
        // Loads have finished but no frame has polled them.
        w.renderer->finish_background_work();
        String next = "northfields";
        if (from_table) {
            // One frame starts the preparations; finished, they wait in the table.
            w.tree.step(1.0 / 60.0);
            w.renderer->finish_background_work();
            ASSERT_FALSE(w.renderer->list_prepared().empty());
            next = w.renderer->list_prepared().front();
        }
        w.renderer->stream_around(tile_in(next));
        EXPECT_TRUE(w.renderer->is_zone_loaded(next));
        w.settle();
        int loads = 0;
        for (const auto& [path, n] : zones->loads) {
            EXPECT_EQ(n, 1) << path;
            loads += n;
        }
        EXPECT_EQ(w.renderer->get_attach_count() + w.renderer->get_freed_unattached_count(), loads);
        EXPECT_TRUE(w.renderer->list_prepared().empty());
        EXPECT_FALSE(w.renderer->is_background_busy());
    }
}

TEST(ZoneRenderer, MoverBudgetHoldsTheNextAttachAndSkipsFreedNodes) {
    auto zones = std::make_shared<FakeZones>();
    zones->prop_counts["client/world/zones/TownZone"] = 200;
    zones->prop_counts["client/world/zones/NorthfieldsZone"] = 200;
    zones->prop_counts["client/world/zones/CinderforgeZone"] = 200;
    World w(zones);
    w.renderer->stream_around(tile_in("town"));
    // The centre moves at once, all its nodes in world pixels.
    EXPECT_EQ(w.renderer->get_mover_queue_length(), 0u);
    ASSERT_EQ(w.entities->get_child_count(), 200u);
    const auto* first = dynamic_cast<Node2D*>(w.entities->get_child(0));
    EXPECT_EQ(first->position, Vector2(WorldMap::get_zone_pixel_origin("town")) + Vector2(0, 64));
    // Let every neighbour wait in the table.
    w.renderer->finish_background_work();
    w.tree.step(1.0 / 60.0);
    w.renderer->finish_background_work();
    const size_t waiting = w.renderer->list_prepared().size();
    ASSERT_EQ(waiting, 4u);
    const std::vector<String> order = w.renderer->list_prepared();
    w.tree.step(1.0 / 60.0);
    // One zone attached; its movers beyond the budget wait, and until they are in the zone is
    // not yet loaded.
    ASSERT_EQ(w.renderer->get_attached_zones().size(), 2u);
    const size_t queued = w.renderer->get_mover_queue_length();
    const size_t props = order.front() == "northfields" || order.front() == "cinderforge" ? 200 : 3;
    EXPECT_EQ(queued, props > 150 ? props - 150 : 0);
    EXPECT_EQ(w.renderer->is_zone_loaded(order.front()), queued == 0);
    if (queued > 0) {
        // A queued node freed in the meantime is skipped; the queue holds the next attach.
        Node* zone_root = w.renderer->get_zone_root(order.front());
        Node* queued_prop = zone_root->get_node_or_null("Props/Prop199");
        ASSERT_NE(queued_prop, nullptr);
        queued_prop->queue_free();
        w.tree.step(1.0 / 60.0);
        EXPECT_EQ(w.renderer->get_attached_zones().size(), 2u);
        EXPECT_EQ(w.renderer->get_mover_queue_length(), 0u);
        EXPECT_EQ(w.entities->get_child_count(), 200u + props - 1);
        EXPECT_TRUE(w.renderer->is_zone_loaded(order.front()));
    }
    w.tree.step(1.0 / 60.0);
    EXPECT_EQ(w.renderer->get_attached_zones().size(), 3u);
    EXPECT_TRUE(w.renderer->is_zone_loaded(order[1]));
}

namespace {

// The town is up with its four neighbours waiting in the table, each big enough to attach over
// three frames (604 nodes: three layers, the props' holder and 600 props).
std::vector<String> four_big_neighbours_waiting(World& w) {
    for (const char* zone : {"NorthfieldsZone", "CinderforgeZone", "KingsfordNWZone", "KingsfordSWZone"})
        w.source->prop_counts[str_format("client/world/zones/%s", zone)] = 600;
    w.renderer->stream_around(tile_in("town"));
    w.renderer->finish_background_work();
    w.tree.step(1.0 / 60.0);
    w.renderer->finish_background_work();
    return w.renderer->list_prepared();
}

}  // namespace

TEST(ZoneRenderer, ABigZoneEntersOverFramesHiddenAndCountsAsLoadedOnlyOnceWhole) {
    World w;
    const std::vector<String> order = four_big_neighbours_waiting(w);
    ASSERT_EQ(order.size(), 4u);
    std::vector<String> loaded;
    // What a zone_loaded handler sees: the zone loaded, and it and its props shown.
    bool whole_when_signalled = false;
    w.renderer->zone_loaded.connect([&](const String& id) {
        loaded.push_back(id);
        Node2D* root = w.renderer->get_zone_root(id);
        whole_when_signalled = w.renderer->is_zone_loaded(id) && root && root->is_visible_in_tree() &&
                               w.renderer->get_mover_queue_length() == 0;
    });
    const size_t town_props = w.entities->get_child_count();
    int frames = 0;
    do {
        w.tree.step(1.0 / 60.0);
        ++frames;
        if (w.renderer->get_attaching_zone().empty()) break;
        // Half in (or its props half moved): not loaded, not signalled, nothing of it drawn,
        // and the next zone still waits.
        SCOPED_TRACE(frames);
        EXPECT_EQ(w.renderer->get_attaching_zone(), order[0]);
        EXPECT_FALSE(w.renderer->is_zone_loaded(order[0]));
        EXPECT_TRUE(loaded.empty());
        Node2D* root = w.renderer->get_zone_root(order[0]);
        ASSERT_NE(root, nullptr);
        EXPECT_FALSE(root->is_visible_in_tree());
        for (size_t i = town_props; i < w.entities->get_child_count(); ++i)
            EXPECT_FALSE(dynamic_cast<CanvasItem*>(w.entities->get_child(static_cast<int>(i)))->is_visible());
        EXPECT_EQ(w.renderer->list_prepared().size(), 3u);
    } while (frames < 20);
    // 256 + 256 + 92 nodes enter over three frames; the 600 props move 150 a frame from the third.
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(loaded, std::vector<String>{order[0]});
    EXPECT_TRUE(whole_when_signalled);
    // The zone came back whole and in its order, its props sorted into the entities layer.
    Node2D* root = w.renderer->get_zone_root(order[0]);
    std::vector<String> names;
    for (const auto& child : root->get_children()) names.push_back(child->get_name());
    EXPECT_EQ(names, (std::vector<String>{"GroundLayer", "OverlayLayer", "CombatZoneLayer", "Props"}));
    ASSERT_EQ(w.entities->get_child_count(), town_props + 600);
    for (int i : {0, 1, 299, 599}) {
        auto* prop = dynamic_cast<CanvasItem*>(w.entities->get_child(static_cast<int>(town_props) + i));
        EXPECT_EQ(prop->get_name(), str_format("Prop%d", i));
        EXPECT_TRUE(prop->is_visible_in_tree());
    }
    // Only now does the next zone start.
    w.tree.step(1.0 / 60.0);
    EXPECT_EQ(w.renderer->get_attaching_zone(), order[1]);
}

TEST(ZoneRenderer, PropsHiddenBeforeOrOnTheSignalStayHiddenOnceWhole) {
    World w;
    const std::vector<String> order = four_big_neighbours_waiting(w);
    ASSERT_EQ(order.size(), 4u);
    w.tree.step(1.0 / 60.0);
    ASSERT_EQ(w.renderer->get_attaching_zone(), order[0]);
    Node2D* root = w.renderer->get_zone_root(order[0]);
    ASSERT_NE(root, nullptr);
    // A prop the zone file hides, already in the tree; a handler that hides another on the signal.
    auto* hidden = root->get_node_as<CanvasItem>("Props/Prop1");
    ASSERT_NE(hidden, nullptr);
    hidden->hide();
    w.renderer->zone_loaded.connect([&](const String&) {
        if (auto* p = w.entities->get_node_as<CanvasItem>("Prop2")) p->hide();
    });
    while (!w.renderer->get_attaching_zone().empty()) w.tree.step(1.0 / 60.0);
    EXPECT_TRUE(root->is_visible());
    EXPECT_FALSE(hidden->is_visible());
    EXPECT_FALSE(w.entities->get_node_as<CanvasItem>("Prop2")->is_visible());
    EXPECT_TRUE(w.entities->get_node_as<CanvasItem>("Prop3")->is_visible());
}

TEST(ZoneRenderer, AHalfAttachedZoneFinishesAtOnceAsCentreOrGoesWhenUnloaded) {
    for (bool centre : {true, false}) {
        SCOPED_TRACE(centre ? "becomes the centre" : "falls out of range");
        World w;
        const std::vector<String> order = four_big_neighbours_waiting(w);
        ASSERT_FALSE(order.empty());
        int loaded = 0;
        w.renderer->zone_loaded.connect([&](const String& id) { loaded += id == order[0]; });
        w.tree.step(1.0 / 60.0);
        ASSERT_EQ(w.renderer->get_attaching_zone(), order[0]);
        const size_t before = w.entities->get_child_count();
        String to = order[0];
        if (!centre) {
            for (const String& id : WorldMap::get_all_zone_ids())
                if (WorldMap::zone_distance(id, order[0]) > ZoneRenderer::KEEP_DISTANCE) to = id;
            ASSERT_NE(to, order[0]);
        }
        w.renderer->stream_around(tile_in(to));
        EXPECT_EQ(w.renderer->get_attaching_zone(), "");
        if (centre) {
            // Whole, shown, signalled and every node moved in the same call.
            EXPECT_EQ(loaded, 1);
            EXPECT_TRUE(w.renderer->is_zone_loaded(order[0]));
            EXPECT_TRUE(w.renderer->get_zone_root(order[0])->is_visible_in_tree());
            EXPECT_EQ(w.renderer->get_mover_queue_length(), 0u);
            EXPECT_EQ(w.entities->get_child_count(), before + 600);
            for (size_t i = before; i < w.entities->get_child_count(); ++i)
                EXPECT_TRUE(
                    dynamic_cast<CanvasItem*>(w.entities->get_child(static_cast<int>(i)))->is_visible());
        } else {
            EXPECT_EQ(loaded, 0);
            EXPECT_FALSE(w.renderer->is_zone_loaded(order[0]));
            EXPECT_EQ(w.renderer->get_abandoned_attach_count(), 1);
        }
        w.settle();
        EXPECT_EQ(w.renderer->get_attaching_zone(), "");
    }
}

TEST(ZoneRenderer, PiecesKeepEachPropWithItsChildrenAndComeInTreeOrder) {
    auto root = std::make_unique<Node2D>("TownZone");
    root->add_child(std::make_unique<TileMapLayer>("GroundLayer"));
    auto* group = root->add_child(std::make_unique<Node2D>("Objects"));
    auto* inner = group->add_child(std::make_unique<Node2D>("Inner"));
    inner->add_child(std::make_unique<Node2D>("Loose"));
    auto* prop = group->add_child(std::make_unique<Sprite2D>("Tree"));
    prop->add_child(std::make_unique<Sprite2D>("Shadow"))->add_child(std::make_unique<Node2D>("Deep"));
    PreparedZone prepared;
    prepared.instance = std::move(root);
    ZoneRenderer::split_into_pieces(prepared);
    EXPECT_EQ(prepared.instance->get_child_count(), 0u);
    struct Want {
        const char* name;
        const char* parent;
        int nodes;
    };
    const std::vector<Want> want = {
        {"GroundLayer", "TownZone", 1}, {"Objects", "TownZone", 1}, {"Inner", "Objects", 1},
        {"Loose", "Inner", 1},          {"Tree", "Objects", 3},
    };
    ASSERT_EQ(prepared.pieces.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(prepared.pieces[i].node->get_name(), want[i].name);
        ASSERT_NE(prepared.pieces[i].parent.get(), nullptr);
        EXPECT_EQ(prepared.pieces[i].parent.get()->get_name(), want[i].parent);
        EXPECT_EQ(prepared.pieces[i].nodes, want[i].nodes);
    }
}

TEST(ZoneRenderer, UnwantedPreparedZonesAreFreedAndTheNextAttachedInOneFrame) {
    World w;
    w.renderer->stream_around(tile_in("town"));
    w.renderer->finish_background_work();
    w.tree.step(1.0 / 60.0);
    w.renderer->finish_background_work();
    ASSERT_EQ(w.renderer->list_prepared().size(), 4u);
    // From kingsfordsw, northfields (distance 2) is no longer wanted: it is freed, not attached.
    w.renderer->stream_around(tile_in("kingsfordsw"));
    const std::vector<String> order = w.renderer->list_prepared();
    ASSERT_EQ(order.size(), 3u);  // kingsfordsw itself was taken as the centre
    w.tree.step(1.0 / 60.0);
    EXPECT_FALSE(w.renderer->is_zone_loaded("northfields"));
    EXPECT_EQ(w.renderer->get_freed_unattached_count(), order.front() == "northfields" ? 1 : 0);
    w.settle();
    EXPECT_FALSE(w.renderer->is_zone_loaded("northfields"));
    EXPECT_EQ(w.renderer->get_freed_unattached_count(), 1);
}

TEST(ZoneRenderer, FailedLoadsAreLoggedAndAskedForAgainOnTheNextCentre) {
    auto zones = std::make_shared<FakeZones>();
    zones->failing.insert("client/world/zones/NorthfieldsZone");
    World w(zones);
    LogCapture log;
    w.renderer->stream_around(tile_in("town"));
    w.settle();
    EXPECT_FALSE(w.renderer->is_zone_loaded("northfields"));
    EXPECT_TRUE(log.has(LogLevel::ERROR,
                        "[ZoneRenderer] Failed to load zone scene client/world/zones/NorthfieldsZone"));
    zones->failing.clear();
    w.renderer->stream_around(tile_in("kingsfordnw"));
    w.settle();
    EXPECT_TRUE(w.renderer->is_zone_loaded("northfields"));
    // A centre that cannot load leaves nothing half attached.
    zones->failing.insert("client/world/zones/TestGroundsZone");
    w.renderer->stream_around(tile_in("testgrounds"));
    EXPECT_FALSE(w.renderer->is_zone_loaded("testgrounds"));
    EXPECT_TRUE(log.has(LogLevel::ERROR,
                        "[ZoneRenderer] Failed to load zone scene client/world/zones/TestGroundsZone"));
}

TEST(ZoneRenderer, WithoutAnEntitiesLayerPropsStayInTheirZone) {
    World w;
    w.renderer->entities_layer = nullptr;
    LogCapture log;
    w.renderer->stream_around(tile_in("town"));
    EXPECT_TRUE(log.has(LogLevel::ERROR,
                        "[ZoneRenderer] entities_layer not set — town's NPCs and props stay unsorted"));
    EXPECT_NE(w.renderer->get_zone_root("town")->get_node_or_null("Props/Prop0"), nullptr);
    EXPECT_EQ(w.renderer->get_mover_queue_length(), 0u);
}

TEST(ZoneRenderer, FreedWhileWorkersRunLeavesNothingBehind) {
    auto zones = std::make_shared<FakeZones>();
    zones->max_delay_us = 2000;
    for (int i = 0; i < 5; ++i) {
        World w(zones, true);
        w.renderer->stream_around(tile_in("town"));
        if (i % 2) w.tree.step(1.0 / 60.0);
        // The world goes with loads and preparations still running.
    }
    SUCCEED();
}

TEST(ZoneRenderer, PlaceholderWorldStreamsAroundTheTown) {
    TempContent content;
    ASSERT_TRUE(PlaceholderWorld::write(content.dir()));
    LogCapture quiet;
    SceneTree tree;
    Node2D* entities = tree.get_root()->add_child(std::make_unique<Node2D>("Entities"));
    auto* renderer =
        tree.get_root()->add_child(std::make_unique<ZoneRenderer>(std::make_shared<GameZoneSource>()));
    renderer->entities_layer = entities;
    renderer->stream_around(tile_in("town"));
    ASSERT_TRUE(renderer->is_zone_loaded("town"));
    for (int i = 0;
         i < 200 && (renderer->is_background_busy() || !renderer->list_prepared().empty() ||
                     !renderer->get_attaching_zone().empty() || renderer->get_mover_queue_length() > 0);
         ++i) {
        renderer->finish_background_work();
        tree.step(1.0 / 60.0);
    }
    EXPECT_EQ(sorted(renderer->get_attached_zones()),
              (std::vector<String>{"cinderforge", "kingsfordnw", "kingsfordsw", "northfields", "town"}));
    // The town's trees have canopies to fell, and its props stand in the entities layer.
    EXPECT_GT(entities->get_child_count(), 0u);
    EXPECT_FALSE(renderer->get_zone_root("town")->get_node_as<CanvasItem>("CombatZoneLayer") &&
                 renderer->get_zone_root("town")->get_node_as<CanvasItem>("CombatZoneLayer")->is_visible());
}
