// What the renderer changes in attached zones: depleted canopies by node id, resource files,
// the chopping shake, the fall with its dust, the combat rule and the light occluders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>

#include "client/entities/smoke_puff.h"
#include "client/world/props/building.h"
#include "client/world/props/resource_node.h"
#include "platform/core/content_files.h"
#include "platform/core/rng.h"
#include "platform/render/light_occluder_2d.h"
#include "render/render_fixture.h"
#include "support/log_capture.h"
#include "zone_renderer_support.h"

using zone_test::CANOPY;
using zone_test::FakeZones;
using zone_test::tile_in;
using zone_test::World;

namespace {

// Builds a renderer over zones made in code, with resource files in a temporary content folder,
// and checks what it does to the zones it prepares or attaches. The files have to be written
// before stream_around, which attaches the zone holding the given tile at once; other zones need
// settle. A crown then moves between the overlay, a CanopyShake layer and a CanopyFall pivot as
// its tree is chopped, felled and respawned, and the tests count cells and step the scene tree to
// follow it. The last tests turn to combat tiles and light occluders.
void write_file(const std::string& root, const std::string& rel, const std::string& text) {
    const std::filesystem::path p = std::filesystem::path(root) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// The tree at (10, 10) whose crown is CANOPY, in every zone.
const char* TREE_JSON = R"([{"x": 10, "y": 10, "footprint": [[10, 9], [11, 9], [10, 8]]}, {"x": 3, "y": 4}])";

// The content folder is declared before the world, so it is there before the renderer is built and
// outlives it. The files are written in the constructor, ahead of a test's first stream_around.
struct CanopyWorld {
    CanopyWorld() {
        for (const char* zone : {"town", "northfields", "cinderforge", "cinderforgemine"})
            write_file(content.dir(), std::string("data/resources_") + zone + ".json", TREE_JSON);
    }
    // Gives null while the zone is not attached.
    TileMapLayer* overlay(const char* zone) {
        Node2D* root = w.renderer->get_zone_root(zone);
        return root ? root->get_node_as<TileMapLayer>("OverlayLayer") : nullptr;
    }
    // Counts the crown cells still in the overlay, from 0 to 3. The zone must be attached, because
    // the overlay is used without a null check.
    int canopy_cells(const char* zone) {
        int n = 0;
        // An empty cell has a negative source id, so each filled cell adds 1.
        for (Vector2i c : CANOPY) n += overlay(zone)->get_cell_source_id(c) >= 0;
        return n;
    }
    TempContent content;
    World w;
};

}  // namespace

TEST(ZoneRendererCanopy, DepletionsWaitForTheirZoneAndSurviveAnotherZonesDeparture) {
    CanopyWorld cw;
    ZoneRenderer& r = *cw.w.renderer;
    r.stream_around(tile_in("cinderforge"));
    // Not attached: only marked; the zone shows it when it attaches.
    r.set_node_depleted("cinderforgemine:10:10", true);
    // Town is not attached yet either, but is_depleted must answer from the mark alone, before
    // there are any cells to erase.
    r.set_node_depleted("town:10:10", true);
    EXPECT_TRUE(r.is_depleted("town:10:10"));
    // Runs frames until the neighbours are attached too; town then has to come up with its crown
    // already erased.
    cw.w.settle();
    ASSERT_TRUE(r.is_zone_loaded("town"));
    EXPECT_EQ(cw.canopy_cells("town"), 0);
    EXPECT_EQ(cw.canopy_cells("cinderforge"), 3);
    // A respawn brings the crown back cell for cell.
    r.set_node_respawned("town:10:10");
    EXPECT_EQ(cw.canopy_cells("town"), 3);
    // The fixture gives each crown cell its own atlas column, here column 2 of row 1 for the third
    // cell, so this shows that the right tile came back and not just some tile.
    EXPECT_EQ(cw.overlay("town")->get_cell_atlas_coords(CANOPY[2]), Vector2i(2, 1));
    // Leaving cinderforge's watch clears its marks, not the mine's ("cinderforge" is its prefix).
    r.set_node_depleted("cinderforge:10:10", true);
    EXPECT_EQ(cw.canopy_cells("cinderforge"), 0);
    // The mine is attached inside this call, so its mark from the start of the test must already
    // have emptied its crown below, without a frame in between.
    r.stream_around(tile_in("cinderforgemine"));
    EXPECT_FALSE(r.is_depleted("cinderforge:10:10"));
    EXPECT_TRUE(r.is_depleted("cinderforgemine:10:10"));
    EXPECT_EQ(cw.canopy_cells("cinderforgemine"), 0);
}

TEST(ZoneRendererCanopy, MalformedNodeIdsAreRefusedWithAWarning) {
    CanopyWorld cw;
    ZoneRenderer& r = *cw.w.renderer;
    r.stream_around(tile_in("town"));
    LogCapture log;
    // In turn: no coordinates, one coordinate, a word for a number, a part too many, an empty zone
    // name, and a number beyond the 32-bit range.
    for (const char* id : {"town", "town:1", "town:x:2", "town:1:2:3", ":1:2", "town:1:99999999999"}) {
        SCOPED_TRACE(id);
        r.set_node_depleted(id, false);
        r.note_depleted(id);
        r.set_node_respawned(id);
        EXPECT_FALSE(r.is_depleted(id));
    }
    // Six ids times three changing calls make 18 warnings. The is_depleted query adds none; if it
    // warned as well, the count would be 24.
    EXPECT_EQ(log.count_containing("is not zone:x:y"), 18u);
    EXPECT_EQ(cw.canopy_cells("town"), 3);
}

TEST(ZoneRendererCanopy, ResourceFilesGiveFootprintsOrNone) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        // Nodes that get a footprint, not tiles: the tree with three tiles and the rock with none
        // listed give 2. In the junk case the number and the string are dropped, but the object
        // still counts as 1 although no entry of its footprint is usable.
        size_t footprints;
        bool parse_error;
    };
    const std::vector<Case> cases = {
        {"missing", nullptr, 0, false},
        {"not json", "{oops", 0, true},
        {"not a list", R"({"x": 1})", 0, false},
        {"tree and rock", TREE_JSON, 2, false},
        {"junk entries skipped", R"([3, "a", {"x": 5, "y": 6, "footprint": [[1], "b"]}])", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempContent content;
        if (c.text) write_file(content.dir(), "data/resources_town.json", c.text);
        LogCapture log;
        // Calls prepare directly, without a scene tree or a World, so only the reading of the file
        // is under test.
        PreparedZone p = ZoneRenderer::prepare("town", FakeZones::build("x/TownZone", 0));
        EXPECT_EQ(p.footprints.size(), c.footprints);
        EXPECT_EQ(log.count_containing("[ZoneRenderer] Failed to parse resource JSON for 'town': "),
                  c.parse_error ? 1u : 0u);
        // The parser says where it stopped.
        EXPECT_EQ(log.count_containing("line 1, column"), c.parse_error ? 1u : 0u);
    }
    TempContent content;
    write_file(content.dir(), "data/resources_town.json", TREE_JSON);
    PreparedZone p = ZoneRenderer::prepare("town", FakeZones::build("x/TownZone", 0));
    const Vector2i o = WorldMap::get_zone_origin("town");
    // An empty footprint is the interact tile alone; tiles are world tiles.
    EXPECT_EQ(p.footprints["town:3:4"], (std::vector<Vector2i>{o + Vector2i(3, 4)}));
    EXPECT_EQ(p.footprints["town:10:10"].front(), o + CANOPY[0]);
    // Only the three crown tiles have overlay cells. The rock's tile (3, 4) has none, so it adds
    // nothing here although it has a footprint.
    EXPECT_EQ(p.overlay.size(), 3u);
    EXPECT_EQ(p.overlay[o + CANOPY[1]].atlas_coords, Vector2i(1, 1));
    EXPECT_EQ(p.instance->position, Vector2(WorldMap::get_zone_pixel_origin("town")));
}

TEST(ZoneRendererCanopy, WithoutFootprintsErasingWarns) {
    TempContent content;  // no resource files at all
    World w;
    w.renderer->stream_around(tile_in("town"));
    LogCapture log;
    // The zone is attached but has no resource file, so the renderer cannot know which overlay
    // cells belong to the node.
    w.renderer->set_node_depleted("town:10:10", true);
    EXPECT_TRUE(log.has(LogLevel::WARNING,
                        "[ZoneRenderer] No footprint cached for node 'town:10:10' — canopy not erased."));
    // Shake and fall have no cells to work on either; for these two calls it is enough that they
    // return.
    w.renderer->start_canopy_shake("town:10:10");
    w.renderer->fall_canopy_node("town:10:10");
}

TEST(ZoneRendererCanopy, ShakeThumpStopRestore) {
    CanopyWorld cw;
    ZoneRenderer& r = *cw.w.renderer;
    r.stream_around(tile_in("town"));
    // Neither thump nor stop does anything to a still tree.
    r.thump_canopy_node("town:10:10");
    r.stop_canopy_shake("town:10:10", true);
    r.start_canopy_shake("town:10:10");
    // A second start while the tree already shakes must leave the layer with its three cells. By
    // now the overlay has none left to copy from.
    r.start_canopy_shake("town:10:10");
    Node2D* root = r.get_zone_root("town");
    auto* shake = root->get_node_as<TileMapLayer>("CanopyShake");
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(cw.canopy_cells("town"), 0);
    EXPECT_EQ(shake->get_used_cells_count(), 3);
    // The shaking crown has to keep the overlay's drawing order, or it would change places with
    // its surroundings when chopped.
    EXPECT_EQ(shake->z_index, cw.overlay("town")->z_index);
    r.thump_canopy_node("town:10:10");
    // The thump has pushed the crown 3 pixels sideways after 0.05 s; the 20 steps of 0.02 s that
    // follow add 0.4 s, by which time it is back at rest.
    cw.w.tree.step(0.05);
    EXPECT_NEAR(shake->offset.x, 3.0, 0.01);
    for (int i = 0; i < 20; ++i) cw.w.tree.step(0.02);
    EXPECT_NEAR(shake->offset.x, 0.0, 0.01);
    r.stop_canopy_shake("town:10:10", true);
    // A frame of zero length lets the removed layer leave the tree without moving any animation
    // on.
    cw.w.tree.step(0.0);
    EXPECT_EQ(root->get_node_or_null("CanopyShake"), nullptr);
    EXPECT_EQ(cw.canopy_cells("town"), 3);
    // Stopped without restoring (the zone's departure does this): the crown stays gone.
    r.start_canopy_shake("town:10:10");
    r.stop_canopy_shake("town:10:10", false);
    EXPECT_EQ(cw.canopy_cells("town"), 0);
}

TEST(ZoneRendererCanopy, FallingTreeTurnsAboutItsBaseAndRaisesDust) {
    for (int pick : {0, 1}) {
        const int direction = pick == 0 ? -1 : 1;
        SCOPED_TRACE(direction);
        CanopyWorld cw;
        ScriptedRng rng;
        // The fall takes its side from the global generator: a scripted 0 sends the tree left (-1)
        // and a 1 sends it right (+1).
        rng.push_int(pick);
        Rng::set_global(&rng);
        ZoneRenderer& r = *cw.w.renderer;
        r.stream_around(tile_in("town"));
        // Starting the shake first empties the overlay, so the fall has to get its three cells
        // although the crown is no longer there.
        r.start_canopy_shake("town:10:10");
        r.set_node_depleted("town:10:10", false);
        Node2D* root = r.get_zone_root("town");
        auto* pivot = root->get_node_as<Node2D>("CanopyFall");
        ASSERT_NE(pivot, nullptr);
        // The bottom centre of the base tile, the crown drawn where it was.
        EXPECT_EQ(pivot->position, Vector2(32 * 10 + 16, 32 * 10 + 32));
        auto* falling = pivot->get_node_as<TileMapLayer>("FallingCanopy");
        ASSERT_NE(falling, nullptr);
        EXPECT_EQ(falling->get_used_cells_count(), 3);
        // The layer sits at minus the pivot's position, (-336, -352) under a pivot at (336, 352).
        // The two cancel out, so the cells keep their zone coordinates and the crown does not jump
        // when the fall begins.
        EXPECT_EQ(falling->position + pivot->position, Vector2());
        EXPECT_EQ(cw.canopy_cells("town"), 0);
        cw.w.tree.step(0.0);
        EXPECT_EQ(root->get_node_or_null("CanopyShake"), nullptr);
        // Eleven steps of 0.05 s and one of 0.01 s make 0.56 s, by which time the fall has ended,
        // its pivot is gone and the dust is in the zone.
        for (int i = 0; i < 11; ++i) cw.w.tree.step(0.05);
        cw.w.tree.step(0.01);
        EXPECT_EQ(root->get_node_or_null("CanopyFall"), nullptr);
        SmokePuff* dust = nullptr;
        // The dust is looked up by type among the children of the zone root, since the test relies
        // on no name for it.
        for (const auto& child : root->get_children())
            if (auto* p = dynamic_cast<SmokePuff*>(child.get())) dust = p;
        ASSERT_NE(dust, nullptr);
        // The dust rises 48 pixels, one and a half tiles, to the side the tree fell: x is 288 for
        // a fall to the left and 384 to the right, at the height of the trunk's base.
        EXPECT_EQ(dust->position, Vector2(32 * 10 + 16 + direction * 48, 32 * 10 + 32));
        EXPECT_EQ(dust->z_index, cw.overlay("town")->z_index + 1);
        EXPECT_NEAR(dust->color.g, 0.66f, 1e-5);
        EXPECT_EQ(dust->direction, Vector2(0, -0.3));
        EXPECT_EQ(dust->gravity, Vector2(0, 60));
        // Felling it again finds no cells and fells nothing.
        r.fall_canopy_node("town:10:10");
        EXPECT_EQ(root->get_node_or_null("CanopyFall"), nullptr);
        // The respawn brings the crown back.
        r.set_node_respawned("town:10:10");
        EXPECT_EQ(cw.canopy_cells("town"), 3);
        Rng::set_global(nullptr);
    }
}

// However the tree goes down, the shake of its chop goes with it, so the respawned tree shakes
// on its next chop. A tree drawn as a prop shows its stump itself and leaves the overlay as it was.
TEST(ZoneRendererCanopy, ATreeThatGoesDownDropsItsShakeAndShakesAgainOnceRespawned) {
    struct Case {
        const char* name;
        bool prop;
        bool instant;
        // Cells left in the overlay once the tree is down: 0 where the crown is the tree, 3 where
        // the prop draws the tree and the shake has to give the overlay its cells back.
        int crown_cells_when_down;
    };
    const Case cases[] = {
        {"canopy tree felled", false, false, 0},
        {"canopy tree depleted at once", false, true, 0},
        {"prop tree felled", true, false, 3},
        {"prop tree depleted at once", true, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanopyWorld cw;
        ZoneRenderer& r = *cw.w.renderer;
        r.stream_around(tile_in("town"));
        Node2D* root = r.get_zone_root("town");
        ResourceNode* oak = nullptr;
        if (c.prop) {
            auto node = std::make_unique<ResourceNode>("Oak");
            // The y of 352 is the lower edge of row 10 and also the upper edge of row 11. The id
            // check below shows that the anchor is taken as the row above that edge.
            node->position = Vector2(32 * 10 + 16, 32 * 11);  // bottom centre of its anchor (10, 10)
            oak = root->add_child(std::move(node));
            // The id is there as soon as add_child returns, which is why the position is set
            // before. Without a matching id the renderer's calls would not reach this prop.
            ASSERT_EQ(oak->node_id, "town:10:10");
        }
        r.start_canopy_shake("town:10:10");
        ASSERT_NE(root->get_node_or_null("CanopyShake"), nullptr);
        r.set_node_depleted("town:10:10", c.instant);
        if (oak) {
            EXPECT_TRUE(oak->is_depleted());
        }
        cw.w.tree.step(0.0);
        EXPECT_EQ(root->get_node_or_null("CanopyShake"), nullptr);
        EXPECT_EQ(cw.canopy_cells("town"), c.crown_cells_when_down);
        // These 0.75 s are longer than the 0.56 s after which the falling test finds the fall
        // over, so the respawn does not meet a crown still in motion.
        for (int i = 0; i < 15; ++i) cw.w.tree.step(0.05);

        r.set_node_respawned("town:10:10");
        if (oak) {
            EXPECT_FALSE(oak->is_depleted());
        }
        r.start_canopy_shake("town:10:10");
        auto* shake = root->get_node_as<TileMapLayer>("CanopyShake");
        ASSERT_NE(shake, nullptr);
        EXPECT_EQ(shake->get_used_cells_count(), 3);
        EXPECT_EQ(cw.canopy_cells("town"), 0);
        // A thump does nothing to a still tree, so the offset of 3 shows that the new shake is
        // really running and not just that its layer exists.
        r.thump_canopy_node("town:10:10");
        cw.w.tree.step(0.05);
        EXPECT_NEAR(shake->offset.x, 3.0, 0.01);
    }
}

TEST(ZoneRendererCanopy, CombatRuleFollowsTheAtlasColumn) {
    World w;
    w.renderer->stream_around(tile_in("town"));
    struct Case {
        Vector2i tile;
        const char* type;
        bool pvp;
    };
    // The fixture fills columns 0, 1, 2 and 5 of row 0 with the atlas tile of the same column, so
    // the local x of a case is also its atlas column. Column 3 stays empty.
    const Vector2i o = WorldMap::get_zone_origin("town");
    const std::vector<Case> cases = {
        {o + Vector2i(0, 0), "multi", false},
        {o + Vector2i(1, 0), "multi", true},
        {o + Vector2i(2, 0), "single", true},
        {o + Vector2i(5, 0), "single", false},
        {o + Vector2i(3, 0), "single", false},                      // no cell
        {tile_in("testgrounds", {0, 0}), "single", true == false},  // zone not attached
    };
    for (const Case& c : cases) {
        const CombatZoneInfo info = w.renderer->get_tile_combat_info(c.tile);
        EXPECT_EQ(info.combat_type, c.type) << c.tile.x << "," << c.tile.y;
        EXPECT_EQ(info.pvp_enabled, c.pvp) << c.tile.x << "," << c.tile.y;
    }
    // A zone without the layer.
    w.renderer->get_zone_root("town")->get_node_or_null("CombatZoneLayer")->set_name("Other");
    EXPECT_EQ(w.renderer->get_tile_combat_info(o).combat_type, "single");
}

TEST(ZoneRendererCanopy, OccludersRunAlongWallRows) {
    auto root = FakeZones::build("x/CinderforgeMineZone", 0);
    auto* props = root->get_node_as<Node2D>("Props");
    props->position = Vector2(32, 0);
    auto house = std::make_unique<Building>();
    // With the parent's offset of 32 the house stands at (69, 127), which falls in tile (2, 3);
    // the odd 5 and 31 pixels check that positions inside a tile are rounded down.
    house->position = Vector2(32 * 1 + 5, 32 * 3 + 31);  // tile (2, 3) with its parent's offset
    house->wall_tiles = {{1, 0}, {2, 0}, {4, 0}, {0, 1}};
    props->add_child(std::move(house));
    // Cave walls by their "blocks" tile data, one row below.
    auto* ground = root->get_node_as<TileMapLayer>("GroundLayer");
    // The data layer must exist before a tile can carry a value for it. The set belongs to this
    // zone's layers alone, since build makes a new one for each zone.
    ground->get_tile_set()->add_custom_data_layer("blocks", Variant::Type::BOOL);
    ASSERT_TRUE(
        ground->get_tile_set()->get_source(0)->get_tile_data({1, 0}, 0)->set_custom_data("blocks", true));
    for (int x : {7, 8}) ground->set_cell({x, 6}, 0, {1, 0});
    TempContent content;
    // Ownership of the zone goes to prepare, so every change to its props and tiles has to come
    // before this line; afterwards the zone is reached through p.instance.
    PreparedZone p = ZoneRenderer::prepare("cinderforgemine", std::move(root));
    auto* holder = p.instance->get_node_as<Node2D>("Occluders");
    ASSERT_NE(holder, nullptr);
    std::vector<std::vector<Vector2>> rects;
    for (const auto& child : holder->get_children()) {
        auto* occ = dynamic_cast<LightOccluder2D*>(child.get());
        ASSERT_NE(occ, nullptr);
        EXPECT_TRUE(occ->cull_disabled);
        rects.push_back(occ->polygon);
    }
    // Covers the tiles from x0 up to but not including x1 in row y. Corners run from the top left
    // by way of the top right, and the comparison below is exact, so their order counts.
    auto rect = [](int x0, int x1, int y) {
        return std::vector<Vector2>{{32.0 * x0, 32.0 * y},
                                    {32.0 * x1, 32.0 * y},
                                    {32.0 * x1, 32.0 * (y + 1)},
                                    {32.0 * x0, 32.0 * (y + 1)}};
    };
    // Neighbouring walls in a row share one rectangle and a gap starts another: the cave cells 7
    // and 8 of row 6 become rect(7, 9, 6), and the house's wall at (4, 0) stands alone as rect(6,
    // 7, 3).
    EXPECT_EQ(rects, (std::vector<std::vector<Vector2>>{rect(2, 5, 3), rect(6, 7, 3), rect(2, 3, 4),
                                                        rect(7, 9, 6)}));
    EXPECT_FALSE(p.instance->get_node_as<TileMapLayer>("OverlayLayer")->occlusion_enabled);
    // Above ground the tile data is not read, and a zone without walls gets no holder.
    PreparedZone town = ZoneRenderer::prepare("town", FakeZones::build("x/TownZone", 0));
    EXPECT_EQ(town.instance->get_node_or_null("Occluders"), nullptr);
}
