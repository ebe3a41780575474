// The placeholder town drawn in the software renderer: its props stand where the zone file puts
// them, and the cottage's roof lifts when the player steps inside.
#include <gtest/gtest.h>

#include "client/game_zone_classes.h"
#include "client/world/props/building.h"
#include "client/world/zone_file_loader.h"
#include "placeholder_world.h"
#include "platform/core/scene_tree.h"
#include "platform/render/camera_2d.h"
#include "render/render_fixture.h"
#include "services/settings_manager.h"
#include "support/log_capture.h"

namespace {

// The view: 30 x 17 tiles from tile (38, 31) of the town, the cottage to the furnace.
constexpr Vector2 VIEW_ORIGIN(38 * 32, 31 * 32);

Color pixel_of(const std::string& rel, int x, int y) {
    return Image::load(rel).get_pixel(x, y);
}

}  // namespace

TEST(PlaceholderZoneFrame, PropsStandWhereTheZoneFilePutsThemAndTheRoofLiftsInside) {
    TempContent content;
    ASSERT_TRUE(PlaceholderWorld::write(content.dir()));
    Offscreen view({960, 544});
    ASSERT_TRUE(view.ok);
    LogCapture quiet;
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
