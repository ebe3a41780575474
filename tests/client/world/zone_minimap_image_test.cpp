// Minimap pictures of small zone files: ground under overlay, flipped tiles, averaged pixels,
// and zones or tile images that are missing.
#include "client/world/zone_minimap_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/game_zone_classes.h"
#include "client/world/zone_file_loader.h"
#include "platform/core/content_files.h"
#include "render/render_fixture.h"
#include "support/log_capture.h"

namespace {

constexpr Color RED{1, 0, 0};
constexpr Color BLUE{0, 0, 1};

// Three 32 x 32 tiles in a row: red; blue on the left half, clear on the right; one-pixel
// black and white stripes.
Image atlas() {
    Image img(96, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            img.set_pixel(x, y, RED);
            if (x < 16) img.set_pixel(32 + x, y, BLUE);
            img.set_pixel(64 + x, y, x % 2 ? Color(1, 1, 1) : Color(0, 0, 0));
        }
    return img;
}

std::string zone_text(const std::string& ground, const std::string& overlay) {
    return R"({"type": "map", "orientation": "orthogonal", "tilewidth": 32, "tileheight": 32, "width": 3,
      "height": 2, "tilesets": [{"firstgid": 1, "name": "t", "image": "tiles.png", "imagewidth": 96,
      "imageheight": 32, "columns": 3, "tilecount": 3, "tilewidth": 32, "tileheight": 32}],
      "layers": [{"type": "tilelayer", "name": "GroundLayer", "width": 3, "height": 2, "data": [)" +
           ground +
           R"(]}, {"type": "tilelayer", "name": "OverlayLayer", "width": 3, "height": 2, "data": [)" +
           overlay + "]}]}";
}

class ZoneMinimapImageTest : public ::testing::Test {
protected:
    LoadedZone load(const std::string& text) {
        return ZoneFileLoader::parse(text, "client/world/zones/TownZone.tmj", GameZoneClasses::get(),
                                     ZoneFileLoader::Options());
    }
    TempContent content;
    LogCapture logs;
};

TEST_F(ZoneMinimapImageTest, TheOverlayLiesOverTheGroundFourPixelsATile) {
    content.write_png("client/world/zones/tiles.png", atlas());
    // Gid 2 with the horizontal flip bit, over an empty ground cell.
    const LoadedZone zone = load(zone_text("1,1,1, 1,1,0", "0,2,0, 0,3,2147483650"));
    ASSERT_TRUE(zone.ok()) << zone.error;
    const Image pic = ZoneMinimapImage::render(zone);
    ASSERT_EQ(pic.get_size(), Vector2i(12, 8));
    EXPECT_TRUE(near_color(pic.get_pixel(0, 0), RED));
    EXPECT_TRUE(near_color(pic.get_pixel(3, 3), RED));
    // Half-clear overlay over red ground.
    EXPECT_TRUE(near_color(pic.get_pixel(4, 2), BLUE));
    EXPECT_TRUE(near_color(pic.get_pixel(5, 2), BLUE));
    EXPECT_TRUE(near_color(pic.get_pixel(6, 2), RED));
    // Eight stripes to a pixel average to grey.
    EXPECT_TRUE(near_color(pic.get_pixel(5, 6), Color(0.5f, 0.5f, 0.5f), 2));
    // Flipped, the blue half is on the right, and nothing lies under the clear half.
    EXPECT_EQ(pic.get_pixel(8, 5).a8(), 0);
    EXPECT_EQ(pic.get_pixel(9, 5).a8(), 0);
    EXPECT_TRUE(near_color(pic.get_pixel(10, 5), BLUE));
    EXPECT_TRUE(near_color(pic.get_pixel(11, 5), BLUE));
}

TEST_F(ZoneMinimapImageTest, AMissingTileImageLeavesItsTilesClearAndAZoneThatDidNotLoadGivesNothing) {
    const LoadedZone zone = load(zone_text("1,1,1, 1,1,1", "0,0,0, 0,0,0"));
    ASSERT_TRUE(zone.ok()) << zone.error;
    const Image pic = ZoneMinimapImage::render(zone);
    ASSERT_EQ(pic.get_size(), Vector2i(12, 8));
    EXPECT_EQ(pic.get_pixel(5, 5).a8(), 0);
    EXPECT_EQ(logs.count_containing("Tile image missing: client/world/zones/tiles.png"), 1u);

    EXPECT_TRUE(ZoneMinimapImage::render(load("{not a map")).is_empty());
}

}  // namespace
