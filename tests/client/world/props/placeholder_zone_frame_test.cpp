// The placeholder town drawn in the software renderer: its props stand where the zone file puts
// them, the cottage's roof lifts when the player steps inside, and a felled tree leaves its stump.
#include <gtest/gtest.h>

#include "client/game_zone_classes.h"
#include "client/game_zone_source.h"
#include "client/world/props/building.h"
#include "client/world/props/resource_node.h"
#include "client/world/zone_file_loader.h"
#include "client/world/zone_renderer.h"
#include "placeholder_world.h"
#include "platform/core/content_files.h"
#include "platform/core/scene_tree.h"
#include "platform/render/camera_2d.h"
#include "platform/render/tile_map_layer.h"
#include "render/render_fixture.h"
#include "services/settings_manager.h"
#include "shared/world_map.h"
#include "support/log_capture.h"

namespace {

// The view: 30 x 17 tiles from tile (38, 31) of the town, the cottage to the furnace.
constexpr Vector2 VIEW_ORIGIN(38 * 32, 31 * 32);

Color pixel_of(const std::string& rel, int x, int y) {
    return Image::load(rel).get_pixel(x, y);
}

// A fresh placeholder world as the content root.
struct PlaceholderZoneFrame : ::testing::Test {
    TempContent content;
    LogCapture quiet;
    void SetUp() override { ASSERT_TRUE(PlaceholderWorld::write(content.dir())); }
};

}  // namespace

TEST_F(PlaceholderZoneFrame, PropsStandWhereTheZoneFilePutsThemAndTheRoofLiftsInside) {
    Offscreen view({960, 544});
    ASSERT_TRUE(view.ok);
    LoadedZone zone = ZoneFileLoader::load("client/world/zones/TownZone.tmj", GameZoneClasses::get());
    ASSERT_TRUE(zone.ok()) << zone.error;
    ZoneFileLoader::make_textures(zone);
    SceneTree tree;
    tree.get_root()->add_child(std::make_unique<SettingsManager>(content.dir() + "/settings.cfg"));
    auto camera = std::make_unique<Camera2D>("Camera");
    camera->position = VIEW_ORIGIN + Vector2(480, 272);
    tree.get_root()->add_child(std::move(camera))->make_current();
    Node2D* town = tree.get_root()->add_child(std::move(zone.root));
    tree.step(0.0);

    auto screen = [](Vector2 world) {
        return Vector2i(static_cast<int>(world.x - VIEW_ORIGIN.x), static_cast<int>(world.y - VIEW_ORIGIN.y));
    };
    Image frame = view.frame(tree.get_root());
    // The cottage (tile (40, 30)) shows its roof; 80, 40 of its exterior lies on screen.
    const Vector2i roof = screen({40 * 32 + 80, 30 * 32 + 40});
    EXPECT_TRUE(near_color(frame.get_pixel(roof.x, roof.y),
                           pixel_of("assets/placeholder/house_exterior.png", 80, 40)));
    // The furnace stands on its anchor tile (64, 46): its fire is 36 px down its 48 px image.
    const Vector2i fire = screen({64 * 32 + 16, 46 * 32 + 32 - 48 + 36});
    EXPECT_TRUE(
        near_color(frame.get_pixel(fire.x, fire.y), pixel_of("assets/placeholder/furnace.png", 16, 36)));
    // Open ground on the plaza's path: the path tile as the tile set draws it.
    const Vector2i path = screen({50 * 32 + 5, 45 * 32 + 7});
    EXPECT_TRUE(near_color(frame.get_pixel(path.x, path.y),
                           pixel_of("client/world/tilesets/placeholder.png", 2 * 32 + 5, 7)));

    auto* cottage = town->get_node_as<Building>("Props/Cottage");
    ASSERT_NE(cottage, nullptr);
    ASSERT_TRUE(cottage->contains_world_tile({42, 32}));
    cottage->set_player_inside(true);
    for (int i = 0; i < 20; ++i) tree.step(0.05);
    frame = view.frame(tree.get_root());
    // The roof has faded: the floor of the back image shows through.
    EXPECT_TRUE(
        near_color(frame.get_pixel(roof.x, roof.y), pixel_of("assets/placeholder/house_back.png", 80, 40)));
}

TEST_F(PlaceholderZoneFrame, AFelledTreeLeavesItsStumpWithoutACrownUntilItGrowsBack) {
    Offscreen view({256, 256});
    ASSERT_TRUE(view.ok);
    SceneTree tree;
    tree.get_root()->add_child(std::make_unique<SettingsManager>(content.dir() + "/settings.cfg"));
    Node2D* entities = tree.get_root()->add_child(std::make_unique<Node2D>("Entities"));
    auto* world =
        tree.get_root()->add_child(std::make_unique<ZoneRenderer>(std::make_shared<GameZoneSource>()));
    world->entities_layer = entities;
    const Vector2i origin = WorldMap::get_zone_origin("town");
    world->stream_around(origin + Vector2i(55, 48));
    ASSERT_TRUE(world->is_zone_loaded("town"));
    tree.step(0.0);
    auto* ground = world->get_zone_root("town")->get_node_as<TileMapLayer>("GroundLayer");
    auto* overlay = world->get_zone_root("town")->get_node_as<TileMapLayer>("OverlayLayer");
    ASSERT_TRUE(ground && overlay);

    // Felling a tree fells the overlay cells of its footprint only when no prop answers to its
    // id, so none may.
    const ContentFiles::JsonFile resources = ContentFiles::read_json("data/resources_town.json");
    ASSERT_EQ(resources.status, ContentFiles::JsonStatus::OK);
    std::vector<Vector2i> trunks;
    for (const Variant& entry : resources.value.as_array())
        if (entry.as_dict().get_string("type", "") == "tree")
            trunks.emplace_back(static_cast<int>(entry.as_dict().get_int("x", 0)),
                                static_cast<int>(entry.as_dict().get_int("y", 0)));
    ASSERT_FALSE(trunks.empty());
    for (Node* n : tree.get_nodes_in_group("resource_node"))
        for (const Vector2i t : trunks)
            EXPECT_NE(dynamic_cast<ResourceNode*>(n)->node_id, str_format("town:%d:%d", t.x, t.y));

    // The tree farthest from the plaza, where nobody walks into the probes.
    const Vector2i trunk = *std::max_element(trunks.begin(), trunks.end(), [](Vector2i a, Vector2i b) {
        return a.chebyshev({55, 48}) < b.chebyshev({55, 48});
    });
    const String id = str_format("town:%d:%d", trunk.x, trunk.y);
    auto* camera = tree.get_root()->add_child(std::make_unique<Camera2D>("Camera"));
    camera->position = Vector2((origin.x + trunk.x) * 32 + 16, (origin.y + trunk.y) * 32);
    camera->make_current();
    const Image atlas = Image::load("client/world/tilesets/placeholder.png");
    // A point of a zone-local tile on screen, and what that tile of a layer draws there.
    auto on_screen = [&](Vector2i cell, Vector2i at) {
        return Vector2i((origin.x + cell.x) * 32 + at.x - static_cast<int>(camera->position.x) + 128,
                        (origin.y + cell.y) * 32 + at.y - static_cast<int>(camera->position.y) + 128);
    };
    auto drawn = [&](const TileMapLayer* layer, Vector2i cell, Vector2i at) {
        const Vector2i a = layer->get_cell_atlas_coords(cell);
        return atlas.get_pixel(a.x * 32 + at.x, a.y * 32 + at.y);
    };
    struct Probe {
        Vector2i cell;  // from the trunk
        Vector2i at;    // within the tile
    };
    const Probe crown[] = {{{0, -2}, {16, 16}}, {{-1, -1}, {20, 10}}, {{0, -1}, {16, 28}}};
    std::vector<Color> leaves;
    for (const Probe& p : crown) {
        ASSERT_GE(overlay->get_cell_source_id(trunk + p.cell), 0);
        leaves.push_back(drawn(overlay, trunk + p.cell, p.at));
        ASSERT_GT(leaves.back().a, 0.99f) << "the probe lies on leaves or bark";
    }
    const Probe stump{{0, 0}, {16, 6}};
    const Color stump_colour = drawn(ground, trunk, stump.at);
    EXPECT_FALSE(near_color(stump_colour, drawn(ground, trunk + Vector2i(-3, 0), stump.at), 20))
        << "the trunk tile's ground is a stump, not plain grass";

    auto expect_frame = [&](bool standing) {
        const Image frame = view.frame(tree.get_root());
        for (size_t i = 0; i < std::size(crown); ++i) {
            const Vector2i px = on_screen(trunk + crown[i].cell, crown[i].at);
            const Color want = standing ? leaves[i] : drawn(ground, trunk + crown[i].cell, crown[i].at);
            EXPECT_TRUE(near_color(frame.get_pixel(px.x, px.y), want)) << "crown probe " << i;
        }
        const Vector2i px = on_screen(trunk, stump.at);
        EXPECT_TRUE(near_color(frame.get_pixel(px.x, px.y), stump_colour)) << "the stump";
    };
    expect_frame(true);
    world->set_node_depleted(id, false);
    for (int i = 0; i < 30; ++i) tree.step(0.05);
    expect_frame(false);
    world->set_node_respawned(id);
    tree.step(0.0);
    expect_frame(true);
}
