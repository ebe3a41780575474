// The placeholder world's collision maps, as the path debugger of a debug build reads them: one
// per zone, with trunks, rocks, stations and the ground's walls solid and the paths open.
#include <gtest/gtest.h>

#include "client/debug/path_debugger.h"
#include "placeholder_world.h"
#include "platform/core/content_files.h"
#include "render/render_fixture.h"
#include "shared/world_map.h"
#include "support/log_capture.h"
#include "support/stub_scenario.h"

namespace {

Vector2i tile_of(const Dictionary& row) {
    return {static_cast<int>(row.get_int("x", -1)), static_cast<int>(row.get_int("y", -1))};
}

Array rows(const std::string& rel) {
    const ContentFiles::JsonFile file = ContentFiles::read_json(rel);
    return file.value.is_array() ? file.value.as_array() : Array();
}

}  // namespace

TEST(PlaceholderCollision, EveryZoneHasAMapWithItsObstaclesSolidAndItsPathsOpen) {
    TempContent content;
    ASSERT_TRUE(PlaceholderWorld::write(content.dir()));
    LogCapture logs;
    PathDebugger debugger;
    debugger.load_all_zones();
    EXPECT_EQ(logs.lines(), std::vector<std::string>{});  // no zone without its map
    ASSERT_TRUE(debugger.has_search_grid());

    const Vector2i town = WorldMap::get_zone_origin("town");
    int trunks = 0;
    for (const Variant& row : rows("data/resources_town.json")) {
        const Vector2i t = town + tile_of(row.as_dict());
        EXPECT_TRUE(debugger.is_solid(t)) << t.x << ", " << t.y;
        if (row.as_dict().get_string("type", "") != "tree") continue;
        ++trunks;
        EXPECT_FALSE(debugger.is_solid(t + Vector2i(0, -1)));  // a crown hangs over open ground
    }
    EXPECT_GT(trunks, 0);
    for (const Variant& row : rows("data/stations_town.json")) {
        const Dictionary& r = row.as_dict();
        const Vector2i t = town + tile_of(r);
        EXPECT_EQ(debugger.is_solid(t), r.get_string("type", "") != "arrival") << r.get_string("type", "");
    }
    // The start tile reaches the far end of the road south, and the cave's rim is rock.
    const Vector2i start = StubScenario::START_TILE;
    EXPECT_FALSE(debugger.find_path(start, town + Vector2i(80, 126)).empty());
    EXPECT_TRUE(debugger.is_solid(WorldMap::get_zone_origin("cinderforgemine")));
}
