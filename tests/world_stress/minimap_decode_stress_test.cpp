// Minimap pictures decoded on the worker pool while maps change their view, take images in and
// are freed at random: the workers share nothing with the maps but their hand-back table.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "client/ui/minimap_map.h"
#include "platform/core/scene_tree.h"
#include "render/render_fixture.h"
#include "shared/world_map.h"
#include "support/log_capture.h"

TEST(MinimapDecodeStress, ViewsChangeAndMapsGoWhileWorkersDecode) {
    TempContent content;
    const std::vector<String> ids = WorldMap::get_all_zone_ids();
    // Every other zone has a picture; the rest are missing and logged.
    for (size_t i = 0; i < ids.size(); i += 2)
        content.write_png("assets/minimap/" + ids[i] + ".png",
                          Image(640, 512, Color(0.1f * i, 0.5f, 0.2f, 1)));
    LogCapture quiet;
    std::mt19937 engine(4242);
    {
        SceneTree tree;
        std::vector<MinimapMap*> maps;
        for (int round = 0; round < 300; ++round) {
            if (maps.size() < 4 || engine() % 5 == 0) {
                auto map = std::make_unique<MinimapMap>();
                map->set_rect(Rect2(0, 0, 160, 160));
                maps.push_back(tree.get_root()->add_child(std::move(map)));
            }
            MinimapMap* map = maps[engine() % maps.size()];
            const String& zone = ids[engine() % ids.size()];
            const Vector2i tile = WorldMap::get_zone_origin(zone) + Vector2i(engine() % 160, engine() % 128);
            map->set_view(Vector2(tile.x * 32 + 16, tile.y * 32 + 16), {});
            if (engine() % 7 == 0) {
                std::erase(maps, map);
                map->queue_free();
            }
            tree.step(1.0 / 60.0);
        }
        for (MinimapMap* map : maps) {
            map->finish_decodes();
            EXPECT_FALSE(map->is_decoding());
        }
    }
    EXPECT_GT(quiet.count_containing("No map for zone"), 0u);
}
