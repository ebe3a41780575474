// Station files: the loader's outcomes and the tile queries, on fixture files of our own.
#include "shared/station_db.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/content_files.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a content root of its own in the temp directory. StationDB and ContentFiles keep
// their state outside the fixture object, so it has to be reset around each test or one test's
// zones would leak into the next.
class StationDBTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the root is replaced, so that TearDown can put it back.
        _old_root = ContentFiles::root();
        // The test's name is part of the path, which keeps the files of different tests in this
        // fixture apart.
        _dir = fs::temp_directory_path() /
               ("station_db_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An ofstream does not create directories, so data/ must exist before write is called.
        fs::create_directories(_dir / "data");
        ContentFiles::set_root(_dir.string());
        // Drops zones cached under the earlier root. They would otherwise be returned without a
        // look at this test's files.
        StationDB::clear_cache();
    }
    // Undoes SetUp: the cached fixture zones are dropped and the old root is restored before the
    // directory is deleted, so the root does not go on pointing at a removed path.
    void TearDown() override {
        StationDB::clear_cache();
        ContentFiles::set_root(_old_root);
        fs::remove_all(_dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next query. It does not touch the cache: a zone that was already queried keeps its old
    // result until clear_cache.
    void write(const std::string& zone, const std::string& text) {
        std::ofstream(_dir / "data" / ("stations_" + zone + ".json")) << text;
    }

    fs::path _dir;
    std::string _old_root;
};

// Laid out for the edge cases below. The bank's footprint covers the furnace's tile (11, 10), the
// entrance's footprint leaves out its anchor (40, 40), the two shops are both 2 tiles from (22,
// 20), and there are two arrivals. Tests refer to records by index, so new ones belong at the end.
const char* TOWN = R"([
  {"type": "arrival", "x": 5, "y": 5},
  {"type": "bank", "x": 10, "y": 10, "footprint": [[10, 10], [11, 10]], "examine": "A sturdy vault."},
  {"type": "shop", "x": 20, "y": 20, "shop_id": "general"},
  {"type": "shop", "x": 24, "y": 20, "shop_id": "weapons"},
  {"type": "furnace", "x": 11, "y": 10},
  {"type": "entrance", "x": 40, "y": 40, "footprint": [[41, 40], [42, 40]], "id": "mine_door",
   "requires_quest": "mine_key", "requires_state": "COMPLETE", "server_only": 3},
  {"type": "arrival", "x": 7, "y": 7}
])";

}  // namespace

TEST_F(StationDBTest, RecordsKeepFileOrderAndDefaults) {
    write("town", TOWN);
    const auto& list = StationDB::get_zone_stations("town");
    // An ASSERT, because the lines below index up to list[5]. The count of seven also shows that
    // the additional key server_only does not get the entrance rejected.
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[1].type, "bank");
    EXPECT_EQ(list[1].examine, "A sturdy vault.");
    EXPECT_EQ(list[2].shop_id, "general");
    EXPECT_EQ(list[5].id, "mine_door");
    // The entrance in TOWN gives neither a verb nor a sealed text, so both values come from the
    // loader's defaults.
    EXPECT_EQ(list[5].verb, "Enter");
    EXPECT_EQ(list[5].sealed_text, "The way is sealed.");
    EXPECT_EQ(list[5].requires_state, "COMPLETE");
    EXPECT_EQ(list[0].examine, "");
    EXPECT_EQ(&StationDB::get_zone_stations("town"), &list);  // cached: the same list
}

// A footprint replaces the anchor instead of adding to it, and where two stations cover a tile the
// earlier record wins. An empty record means that no station is there.
TEST_F(StationDBTest, AtTile) {
    write("town", TOWN);
    EXPECT_TRUE(StationDB::at_tile("town", {5, 5}).empty());       // arrival is never a station here
    EXPECT_EQ(StationDB::at_tile("town", {11, 10}).type, "bank");  // listed before the furnace
    EXPECT_EQ(StationDB::at_tile("town", {10, 10}).type, "bank");
    EXPECT_EQ(StationDB::at_tile("town", {20, 20}).shop_id, "general");  // no footprint: the anchor
    EXPECT_TRUE(StationDB::at_tile("town", {21, 20}).empty());
    EXPECT_TRUE(StationDB::at_tile("town", {40, 40}).empty());  // footprint leaves the anchor out
    EXPECT_EQ(StationDB::at_tile("town", {42, 40}).type, "entrance");
    EXPECT_TRUE(StationDB::at_tile("nowhere", {0, 0}).empty());
}

// Distance is the larger of the horizontal and vertical gaps, taken to the nearest footprint tile.
// From (13, 13) to (11, 10) the gaps are 2 and 3, so the bank is at distance 3; from (15, 13) they
// are 4 and 3, one too many for range 3.
TEST_F(StationDBTest, FindNear) {
    write("town", TOWN);
    struct Case {
        Vector2i tile;
        const char* type;
        int range;
        // An empty shop id accepts any station of the type. "weapons" passes over the general
        // store that would otherwise win the tie at (22, 20).
        const char* shop;
        // Holds the x of the record's anchor, not of its nearest tile, so the bank is 10 even when
        // (11, 10) is the closer tile. As a sentinel -1 works because no station in TOWN has a
        // negative x.
        int found_x;  // -1: nothing
    };
    // The last row shows that arrivals can be found here although at_tile ignores them: from (7,
    // 8) the first arrival is 3 away and out of range, the second is 1 away.
    const Case cases[] = {
        {{13, 13}, "bank", 3, "", 10},  // exactly at the range, from the footprint's second tile
        {{15, 13}, "bank", 3, "", -1},  // one beyond
        {{22, 20}, "shop", 3, "", 20},  // tie: the earlier record
        {{22, 20}, "shop", 3, "weapons", 24}, {{30, 20}, "shop", 6, "weapons", 24},
        {{30, 20}, "shop", 5, "general", -1}, {{10, 10}, "altar", 99, "", -1},
        {{7, 8}, "arrival", 1, "", 7},
    };
    for (const auto& c : cases) {
        const StationRecord& r = StationDB::find_near("town", c.tile, c.type, c.range, c.shop);
        if (c.found_x < 0) {
            EXPECT_TRUE(r.empty()) << c.tile.to_string() << c.type;
        } else {
            EXPECT_EQ(r.type, c.type);
            EXPECT_EQ(r.x, c.found_x) << c.tile.to_string() << c.type;
        }
    }
}

// The first arrival in file order counts, so (5, 5) is returned and not (7, 7). A zone without a
// file gives (-1, -1).
TEST_F(StationDBTest, ArrivalTileAndFootprint) {
    write("town", TOWN);
    EXPECT_EQ(StationDB::arrival_tile("town"), Vector2i(5, 5));
    EXPECT_EQ(StationDB::arrival_tile("northfields"), Vector2i(-1, -1));
    const auto& list = StationDB::get_zone_stations("town");
    // A record without a footprint occupies its anchor alone, so callers get at least that one
    // tile and need no special case.
    EXPECT_EQ(StationDB::footprint(list[2]), std::vector<Vector2i>{Vector2i(20, 20)});
    EXPECT_EQ(StationDB::footprint(list[1]), (std::vector<Vector2i>{{10, 10}, {11, 10}}));
}

// A zone without a file is a normal case and gives an empty list without a log line. That result
// is cached like a loaded one, so a file added later is seen only after clear_cache.
TEST_F(StationDBTest, MissingFileIsSilentAndCached) {
    LogCapture logs;
    EXPECT_TRUE(StationDB::get_zone_stations("town").empty());
    write("town", TOWN);  // too late: the absence is remembered
    EXPECT_TRUE(StationDB::get_zone_stations("town").empty());
    EXPECT_EQ(logs.size(), 0u);
}

// One byte over the limit is refused and reported as a file that could not be opened. The second
// query is answered from the cache, which keeps the log at one line.
TEST_F(StationDBTest, UnreadableFileLogsOnce) {
    // Blanks are not a JSON array either, but that would give the "must be a JSON array" message.
    // The different text shows that the size check comes first.
    write("town", std::string(StationDB::MAX_FILE_BYTES + 1, ' '));
    LogCapture logs;
    EXPECT_TRUE(StationDB::get_zone_stations("town").empty());
    EXPECT_TRUE(StationDB::get_zone_stations("town").empty());
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"[StationDB] Could not open data/stations_town.json"});
    EXPECT_EQ(logs.count(LogLevel::ERROR), 1u);
}

// Valid JSON of the wrong shape and text that breaks off midway end the same way: an empty zone
// and one message for each file.
TEST_F(StationDBTest, NotAnArray) {
    write("town", R"({"type": "bank", "x": 1, "y": 1})");
    write("northfields", "[{\"type\": ");
    LogCapture logs;
    EXPECT_TRUE(StationDB::get_zone_stations("town").empty());
    EXPECT_TRUE(StationDB::get_zone_stations("northfields").empty());
    EXPECT_EQ(logs.lines(),
              (std::vector<std::string>{"[StationDB] data/stations_town.json must be a JSON array",
                                        "[StationDB] data/stations_northfields.json must be a JSON array"}));
}

// A bad element costs only itself. Five entries are dropped: an unknown type, a bare string, a
// missing y, a y given as text and a numeric type. The bank and the mill remain, in file order.
TEST_F(StationDBTest, BadElementsAreSkippedAndTheRestKept) {
    write("town", R"([
      {"type": "forge", "x": 1, "y": 1},
      {"type": "bank", "x": 2, "y": 2},
      "well",
      {"type": "well", "x": 3},
      {"type": "well", "x": 3, "y": "4"},
      {"type": 7, "x": 3, "y": 4},
      {"type": "mill", "x": 5, "y": 6, "footprint": [[5, 6], "bad", [1], [7, 8]]}
    ])");
    LogCapture logs;
    const auto& list = StationDB::get_zone_stations("town");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].type, "bank");
    // Inside a footprint the bad tiles are dropped and the record is kept. "bad" and [1] disappear
    // without a log line, as the five expected messages show.
    EXPECT_EQ(list[1].footprint, (std::vector<Vector2i>{{5, 6}, {7, 8}}));
    const std::string p = "[StationDB] data/stations_town.json: invalid station entry ";
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{
                                p + "{\"type\": \"forge\", \"x\": 1, \"y\": 1} — skipped",
                                p + "well — skipped",
                                p + "{\"type\": \"well\", \"x\": 3} — skipped",
                                p + "{\"type\": \"well\", \"x\": 3, \"y\": \"4\"} — skipped",
                                p + "{\"type\": 7, \"x\": 3, \"y\": 4} — skipped",
                            }));
}

// A file exists for atlantis, yet its bank is not loaded, because a name outside the known zones
// does not lead to a file. The path-like name ends the same way, and neither is logged.
TEST_F(StationDBTest, OnlyKnownZonesNameFiles) {
    write("atlantis", R"([{"type": "bank", "x": 1, "y": 1}])");
    LogCapture logs;
    EXPECT_TRUE(StationDB::get_zone_stations("atlantis").empty());
    EXPECT_TRUE(StationDB::get_zone_stations("../data/x").empty());
    EXPECT_EQ(logs.size(), 0u);
}

// inject_zone overrides the list for a zone, even one already loaded from disk, and also accepts a
// zone that has no file. clear_cache drops both kinds, so town is read again with its seven
// records and arena is empty.
TEST_F(StationDBTest, InjectReplacesAndClearForgets) {
    write("town", TOWN);
    EXPECT_EQ(StationDB::get_zone_stations("town").size(), 7u);
    StationRecord well;
    well.type = "well";
    well.x = 3;
    well.y = 4;
    StationDB::inject_zone("town", {well});
    ASSERT_EQ(StationDB::get_zone_stations("town").size(), 1u);
    EXPECT_EQ(StationDB::at_tile("town", {3, 4}).type, "well");
    StationDB::inject_zone("arena", {well});
    EXPECT_EQ(StationDB::get_zone_stations("arena").size(), 1u);
    StationDB::clear_cache();
    EXPECT_EQ(StationDB::get_zone_stations("town").size(), 7u);
    EXPECT_TRUE(StationDB::get_zone_stations("arena").empty());
}

// The gap between the two wells is 2^32 - 1, which does not fit in 32 bits, so distances need a
// wider type. In 32-bit arithmetic the far well could appear to be right next to the tile.
TEST_F(StationDBTest, ExtremeCoordinatesDoNotOverflowDistances) {
    write("town",
          R"([{"type": "well", "x": -2147483648, "y": 0}, {"type": "well", "x": 2147483647, "y": 0}])");
    EXPECT_EQ(StationDB::find_near("town", {2147483647, 0}, "well", 0).x, 2147483647);
    // From the origin the first well is 2^31 away, one beyond the largest range.
    EXPECT_EQ(StationDB::find_near("town", {0, 0}, "well", 2147483647).x, 2147483647);
    // From x = -1 the roles swap: the first well is exactly 2147483647 away and in range, the
    // second is 2147483648 away and out of it.
    EXPECT_EQ(StationDB::find_near("town", {-1, 0}, "well", 2147483647).x, -2147483648);
}
