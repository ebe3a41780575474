// Zone grid conversions at zone corners, neighbours, distances and camera limits.
#include "shared/world_map.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

// Checks that world tiles, zone ids and zone-local tiles convert into one another, and that
// neighbours, distances and camera limits agree with the same grid. The expected values describe
// zones of 160 by 128 tiles, with 32 pixels to a tile. Tiles outside the zones and unknown ids are
// tried as failing input, with a LogCapture holding what gets logged.
TEST(WorldMap, WorldTilesToZonesAtTheCorners) {
    struct Case {
        Vector2i world;
        const char* zone;
        Vector2i local;
    };
    // Zones include their low edge and exclude their high one: 319 - 160 gives local x 159, the
    // last column of town, while 320 starts kingsfordnw at local x 0.
    const Case cases[] = {
        {{160, 384}, "town", {0, 0}},
        {{319, 511}, "town", {159, 127}},
        {{320, 384}, "kingsfordnw", {0, 0}},
        {{159, 384}, "", {159, 384}},
        {{160, 383}, "northfields", {0, 127}},
        {{160, 512}, "cinderforge", {0, 0}},
        {{639, 639}, "kingsfordse", {159, 127}},
        {{640, 384}, "", {640, 384}},
        {{800, 0}, "testgrounds", {0, 0}},
        {{959, 639}, "sealedworkings", {159, 127}},
        {{960, 0}, "", {960, 0}},
        {{0, 0}, "", {0, 0}},
        {{-1, -1}, "", {-1, -1}},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so the checks below see one tile's log lines.
        LogCapture logs;
        EXPECT_EQ(WorldMap::world_to_zone_id(c.world), c.zone) << c.world.to_string();
        EXPECT_EQ(WorldMap::world_to_local(c.world), c.local) << c.world.to_string();
        EXPECT_EQ(WorldMap::is_valid_world_tile(c.world), *c.zone != '\0');
        if (*c.zone) {
            EXPECT_EQ(logs.size(), 0u);
            EXPECT_EQ(WorldMap::local_to_world(c.zone, c.local), c.world);
        } else {
            // The whole list is compared, so world_to_local must log once and the two other
            // lookups must stay silent.
            EXPECT_EQ(logs.lines(), std::vector<std::string>{
                                        "[WorldMap] world_to_local called on tile outside all zones: " +
                                        c.world.to_string()});
        }
    }
}

TEST(WorldMap, OriginsAndUnknownZones) {
    EXPECT_EQ(WorldMap::get_zone_origin("kingsfordse"), Vector2i(480, 512));
    EXPECT_EQ(WorldMap::get_zone_pixel_origin("town"), Vector2i(5120, 12288));
    LogCapture logs;
    EXPECT_EQ(WorldMap::get_zone_origin("atlantis"), Vector2i(0, 0));
    // The unknown zone counts as origin (0, 0), so (0 + 3, 0 + 4) gives the local tile back.
    EXPECT_EQ(WorldMap::local_to_world("atlantis", {3, 4}), Vector2i(3, 4));
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"[WorldMap] Unknown zone: atlantis",
                                                      "[WorldMap] Unknown zone: atlantis"}));
    EXPECT_EQ(logs.count(LogLevel::ERROR), 2u);
}

TEST(WorldMap, ATilesCentreLiesSixteenPixelsIntoIt) {
    EXPECT_EQ(WorldMap::tile_center(Vector2i(0, 0)), Vector2(16.0, 16.0));
    EXPECT_EQ(WorldMap::tile_center(Vector2i(3, 2)), Vector2(112.0, 80.0));
    // Negative tiles use the same sum: -2 * 32 + 16 = -48.
    EXPECT_EQ(WorldMap::tile_center(Vector2i(-1, -2)), Vector2(-16.0, -48.0));
}

TEST(WorldMap, ZonesNearAndDistances) {
    using V = std::vector<String>;
    // Vectors compare in order, so the order of the ids is part of the result.
    EXPECT_EQ(WorldMap::zones_near("town"),
              (V{"town", "northfields", "cinderforge", "kingsfordnw", "kingsfordsw"}));
    // It starts at tile x 800 while the zones to its west end at 639, so none touches it.
    EXPECT_EQ(WorldMap::zones_near("testgrounds"), V{"testgrounds"});
    EXPECT_EQ(WorldMap::zones_near("cinderforgemine"), V{"cinderforgemine"});
    EXPECT_EQ(WorldMap::zones_near("kingsfordne"),
              (V{"kingsfordnw", "kingsfordne", "kingsfordsw", "kingsfordse"}));
    EXPECT_TRUE(WorldMap::zones_near("nowhere").empty());
    // Two columns and one row apart, (480 - 160) / 160 = 2 and (512 - 384) / 128 = 1: the larger
    // counts, not their sum.
    EXPECT_EQ(WorldMap::zone_distance("town", "kingsfordse"), 2);
    EXPECT_EQ(WorldMap::zone_distance("town", "town"), 0);
    EXPECT_EQ(WorldMap::zone_distance("town", "nowhere"), -1);
    EXPECT_EQ(WorldMap::zone_distance("nowhere", "town"), -1);
    EXPECT_EQ(WorldMap::get_all_zone_ids().size(), 10u);
    EXPECT_EQ(WorldMap::get_all_zone_ids().front(), "town");
    EXPECT_EQ(WorldMap::get_all_zone_ids().back(), "sealedworkings");
    EXPECT_TRUE(WorldMap::is_underground("sealedworkings"));
    EXPECT_FALSE(WorldMap::is_underground("testgrounds"));
    EXPECT_EQ(WorldMap::get_world_size(), Vector2i(960, 640));
}

TEST(WorldMap, CameraBoundsPerZone) {
    // The connected zones share one rectangle, tiles (160, 256) to (640, 640) times 32, so the
    // camera does not stop at the borders between them.
    const Rect2i overworld({5120, 8192}, {20480 - 5120, 20480 - 8192});
    for (const char* zone :
         {"town", "northfields", "cinderforge", "kingsfordnw", "kingsfordne", "kingsfordsw", "kingsfordse"})
        EXPECT_EQ(WorldMap::camera_bounds(zone), overworld) << zone;
    EXPECT_EQ(WorldMap::camera_bounds("testgrounds"), Rect2i(25600, 0, 5120, 4096));
    EXPECT_EQ(WorldMap::camera_bounds("cinderforgemine"), Rect2i(25600, 8192, 5120, 4096));
    EXPECT_EQ(WorldMap::camera_bounds("sealedworkings"), Rect2i(25600, 16384, 5120, 4096));
    EXPECT_EQ(WorldMap::camera_bounds("nowhere"), Rect2i());
}
