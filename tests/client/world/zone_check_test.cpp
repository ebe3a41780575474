// The zone checker: one fixture zone per fault a zone author must hear about, each named with
// its file and the object or tile, and a clean content folder with nothing to report.
#include "client/world/zone_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/game_zone_classes.h"
#include "client/world/zone_scene_paths.h"
#include "platform/core/content_files.h"
#include "shared/farming_db.h"
#include "shared/station_db.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole text is returned.
// "client/world/zones/TownZone" gives "TownZone".
std::string stem_of(std::string_view scene) {
    return std::string(scene.substr(scene.rfind('/') + 1));
}

// The pieces of a zone file that a test may vary. Apart from root, they are raw JSON pasted in
// without escaping, so a test can also write broken values. The defaults make a valid 4x3 zone,
// and a test changes just the piece it is about.
struct ZoneParts {
    std::string root;  // "" takes the file's own name
    std::string ground = "[1,1,1,1, 1,1,1,1, 1,1,1,1]";
    std::string ground_offset = R"("offsetx": 0, "offsety": 0)";
    // With four tiles and firstgid 1, the valid cell values are 1 to 4, and 0 means an empty cell.
    std::string tile_geometry = R"("columns": 2, "tilewidth": 32, "tileheight": 32)";
    std::string overlay = "[0,0,0,0, 0,0,0,0, 0,0,0,0]";
    std::string objects;
    std::string tiles;  // the tile set's "tiles" list, "" for none
};

class ZoneCheckFiles : public ::testing::Test {
protected:
    // A zone file is written for each entry of ZONE_SCENE_PATHS, since the checker reports one
    // that is missing. Tests then overwrite the zones they care about. The caches are cleared so
    // that records read under another content root do not carry over.
    void SetUp() override {
        _old_root = ContentFiles::root();
        _dir = fs::temp_directory_path() /
               ("zone_check_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        ContentFiles::set_root(_dir.string());
        StationDB::clear_cache();
        FarmingDB::clear_cache();
        // These three letters are not a picture. The checks here need a file at this path, not its
        // pixels.
        write("client/world/tiles/ground.png", "png");
        for (const ZoneScenePath& z : ZONE_SCENE_PATHS) write_zone(z.zone_id, {});
    }
    void TearDown() override {
        // Records read from this folder must not outlive it, or later tests in the same process
        // would see them.
        StationDB::clear_cache();
        FarmingDB::clear_cache();
        ContentFiles::set_root(_old_root);
        fs::remove_all(_dir);
    }
    // Opening the stream truncates the file, so a second write to the same path replaces the
    // first. The fault table relies on this to reuse the town zone.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((_dir / rel).parent_path());
        std::ofstream(_dir / rel, std::ios::binary) << text;
    }
    // The zone id must be one of ZONE_SCENE_PATHS, because the scene path stays empty for another
    // id and the file would land under the wrong name.
    void write_zone(std::string_view zone_id, const ZoneParts& parts) {
        std::string scene;
        for (const ZoneScenePath& z : ZONE_SCENE_PATHS)
            if (z.zone_id == zone_id) scene = std::string(z.scene);
        const std::string root = parts.root.empty() ? stem_of(scene) : parts.root;
        // The image path is relative to the zone file: from client/world/zones it leads to
        // client/world/tiles/ground.png, which SetUp writes. The "tiles" key is left out
        // altogether when the part is empty, and its leading comma is added here, not by the test.
        write(scene + ".tmj",
              R"({"type": "map", "orientation": "orthogonal", "tilewidth": 32, "tileheight": 32,
            "width": 4, "height": 3, "class": ")" +
                  root + R"(",
            "tilesets": [{"firstgid": 1, "name": "ground", "image": "../tiles/ground.png", "tilecount": 4, )" +
                  parts.tile_geometry +
                  (parts.tiles.empty() ? std::string() : ", \"tiles\": " + parts.tiles) +
                  R"(}],
            "layers": [{"type": "tilelayer", "name": "GroundLayer", "width": 4, "height": 3, )" +
                  parts.ground_offset + R"(, "data": )" + parts.ground + R"(},
                       {"type": "tilelayer", "name": "OverlayLayer", "width": 4, "height": 3, "data": )" +
                  parts.overlay + R"(},
                       {"type": "objectgroup", "name": "Props", "objects": [)" +
                  parts.objects + "]}]}");
    }
    // Tests write their data files after SetUp has run, so the caches are cleared again before
    // each check to make it read what is on disk now.
    std::vector<ZoneProblem> problems() {
        StationDB::clear_cache();
        FarmingDB::clear_cache();
        return ZoneCheck::check_all(GameZoneClasses::get());
    }
    std::string _old_root;
    fs::path _dir;
};

// Position is in pixels. Props is a comma-separated run of prop() results, and "" gives an empty
// list.
std::string obj(int id, const std::string& name, const std::string& cls, int x, int y,
                const std::string& props = "") {
    return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "class": ")" + cls +
           R"(", "x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) + R"(, "properties": [)" +
           props + "]}";
}
// The value is pasted in as JSON, so a text value must bring its own quotes, as in "\"oak_tree\"".
std::string prop(const std::string& name, const std::string& value, const std::string& type = "string") {
    return R"({"name": ")" + name + R"(", "type": ")" + type + R"(", "value": )" + value + "}";
}

}  // namespace

TEST_F(ZoneCheckFiles, ACleanContentFolderHasNothingToReport) {
    // Every kind of prop, each in agreement with the data files.
    write("assets/props/oak.png", "png");
    // The footprint lists tiles of the map, not steps from the tree. Tile (1, 0) is the second
    // number of the overlay row, which is why the overlay below holds a 2 there.
    write("data/resources_town.json",
          R"([{"x": 1, "y": 1, "type": "tree", "kind": "oak_tree", "footprint": [[1, 0]]}])");
    write("data/stations_town.json", R"([{"type": "furnace", "x": 2, "y": 1}])");
    write("data/farm_patches_town.json", R"([{"id": "town_north_patch", "x": 0, "y": 0}])");
    ZoneParts town;
    town.overlay = "[0,2,0,0, 0,0,0,0, 0,0,0,0]";
    // A prop stands on the bottom edge of its tile, at the middle: x 48 is in column 1 (32 to 64)
    // and y 64 is the lower edge of row 1, so the oak matches the record at (1, 1). In the same
    // way (80, 64) is the furnace's tile (2, 1). The patch is matched by an id built from the zone
    // and its name, "town" and "NorthPatch" giving "town_north_patch".
    town.objects = obj(1, "Oak", "ResourceNode", 48, 64,
                       prop("kind", "\"oak_tree\"") + "," + prop("texture", "\"assets/props/oak.png\"")) +
                   "," + obj(2, "Furnace", "Station", 80, 64, prop("type", "\"furnace\"")) + "," +
                   obj(3, "NorthPatch", "FarmPatch", 0, 0) + "," +
                   obj(4, "Mara", "TalkNpc", 16, 90, prop("appearance", "\"female/skin1/cloth2\""));
    write_zone("town", town);
    ZoneParts north;
    // Tom has no appearance, which is accepted, and a name that differs from Mara's, since a
    // villager's name may not appear in two zones.
    north.objects = obj(1, "Tom", "TalkNpc", 16, 90);
    write_zone("northfields", north);
    // Each problem becomes a failure of its own, so a broken run lists them all.
    for (const ZoneProblem& p : problems()) ADD_FAILURE() << ZoneCheck::format(p);
}

TEST_F(ZoneCheckFiles, EachFaultIsReportedWithItsFileAndPlace) {
    // These data files stay the same for the whole table. The default overlay is empty, so the
    // tree's canopy is uncovered and its problem can turn up beside the one a case is about. The
    // loop therefore looks for a text and does not compare the full list.
    write("data/resources_town.json",
          R"([{"x": 1, "y": 1, "type": "tree", "kind": "tree", "footprint": [[1, 0], [2, 0]]}])");
    write("data/stations_town.json", R"([{"type": "furnace", "x": 2, "y": 1}])");
    // Just the south patch has a record, so an object named NorthPatch finds none.
    write("data/farm_patches_town.json", R"([{"id": "town_south_patch", "x": 0, "y": 0}])");
    // Here where and what are pieces of the expected place and message, not the full texts. The
    // town zone is rebuilt from the case's parts.
    struct Case {
        const char* label;
        ZoneParts town;
        const char* where;
        const char* what;
    };
    auto with_objects = [](std::string objects) {
        ZoneParts p;
        p.objects = std::move(objects);
        return p;
    };
    ZoneParts wrong_root;
    // The root name is turned back into a zone id, so this town file claims to be northfields.
    wrong_root.root = "NorthfieldsZone";
    ZoneParts extra_cells;
    extra_cells.ground = "[1,1,1,1, 1,1,1,1, 1,1,1,1, 1]";
    ZoneParts unknown_tile;
    // The 99 is at index 5, which in a grid 4 wide is cell (1, 1), and the last valid tile is 4.
    // The -7 below is at index 6, cell (2, 1).
    unknown_tile.ground = "[1,1,1,1, 1,99,1,1, 1,1,1,1]";
    ZoneParts short_data;
    short_data.ground = "[1,1,1,1, 1]";
    ZoneParts bad_cell;
    bad_cell.ground = "[1,1,1,1, 1,1,-7,1, 1,1,1,1]";
    ZoneParts far_layer;
    // This is still a finite number, so it gets through JSON parsing and has to be caught by a
    // range check.
    far_layer.ground_offset = R"("offsetx": 1e308, "offsety": 0)";
    ZoneParts no_columns;
    // Two faults in one tile set, each looked for by its own case: one bad value must not hide the
    // other.
    no_columns.tile_geometry = R"("columns": 0, "tilewidth": 32, "tileheight": 0)";
    // Tiles in the messages follow from the pixel positions: (112, 96) is column 3 and the bottom
    // edge of row 2, so (3, 2), and (16, 32) is (0, 0).
    const std::vector<Case> cases = {
        {"root name", wrong_root, "map", "gives zone id \"northfields\", not \"town\""},
        {"cells outside the grid", extra_cells, "GroundLayer", "holds 13 cells, not its 4x3"},
        {"cells missing", short_data, "GroundLayer", "holds 5 cells, not its 4x3; the layer is skipped"},
        {"a cell that is no tile id", bad_cell, "GroundLayer cell (2, 1)", "-7 is not a tile id"},
        {"a layer offset off the grid", far_layer, "GroundLayer",
         "offset (1e+308, 0) moves it outside the zone grid"},
        {"zero columns", no_columns, "tile set \"ground\"", "its columns 0 is not usable; 1 is used"},
        {"zero tile height", no_columns, "tile set \"ground\"", "its tileheight 0 is not usable; 32 is used"},
        {"object outside the grid", with_objects(obj(7, "Far", "Decor", 6000, 10)), "\"Far\" (id 7)",
         "outside the zone grid"},
        {"offset outside the grid",
         with_objects(obj(7, "Hut", "Building", 64, 64, prop("wall_tiles", "\"0,0 200,0\""))),
         "Building \"Hut\" (id 7)", "wall_tiles offset (200, 0)"},
        {"unknown tile source", unknown_tile, "GroundLayer cell (1, 1)", "tile 99 is in no tile set"},
        {"absolute asset",
         with_objects(obj(7, "Rock", "Decor", 16, 32, prop("texture", "\"/etc/rock.png\""))),
         "Decor \"Rock\" (id 7)", "must be a path below the content root"},
        {"asset above the root",
         with_objects(obj(7, "Rock", "Decor", 16, 32, prop("texture", "\"../rock.png\"", "file"))),
         "Decor \"Rock\" (id 7)", "must be a path below the content root"},
        {"missing asset",
         with_objects(obj(7, "Rock", "Decor", 16, 32, prop("texture", "\"assets/rock.png\""))),
         "Decor \"Rock\" (id 7)", "missing asset assets/rock.png"},
        {"resource without entry", with_objects(obj(7, "Pine", "ResourceNode", 112, 96)),
         "ResourceNode \"Pine\" (id 7)", "anchor tile (3, 2) has no entry in data/resources_town.json"},
        {"unknown kind", with_objects(obj(7, "Pine", "ResourceNode", 48, 64, prop("kind", "\"palm_tree\""))),
         "ResourceNode \"Pine\" (id 7)", "unknown resource kind \"palm_tree\""},
        {"canopy without overlay",
         {},
         "data/resources_town.json tree at (1, 1)",
         "canopy tile (1, 0) has no OverlayLayer cell"},
        {"farm patch without record", with_objects(obj(7, "NorthPatch", "FarmPatch", 0, 0)),
         "FarmPatch \"NorthPatch\" (id 7)", "farm patch id \"town_north_patch\" has no entry"},
        {"station type disagrees",
         with_objects(obj(7, "Anvil", "Station", 80, 64, prop("type", "\"anvil\""))),
         "Station \"Anvil\" (id 7)", "type \"anvil\" disagrees with its station record's \"furnace\""},
        {"station without record", with_objects(obj(7, "Bank", "Station", 16, 32)), "Station \"Bank\" (id 7)",
         "no record in data/stations_town.json covers its tile (0, 0)"},
        {"appearance refused",
         with_objects(obj(7, "Mara", "TalkNpc", 16, 32, prop("appearance", "\"robot/skin9/cloth1\""))),
         "TalkNpc \"Mara\" (id 7)", "appearance \"robot/skin9/cloth1\" is not a villager look"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write_zone("town", c.town);
        LogCapture quiet;
        const auto found = problems();
        bool seen = false;
        for (const ZoneProblem& p : found) {
            // Problems with other texts are passed over. Those that match must also name the town
            // file and the right place, even where the fault concerns a record in a data file.
            if (p.what.find(c.what) == std::string::npos) continue;
            seen = true;
            EXPECT_EQ(p.file, "client/world/zones/TownZone.tmj");
            EXPECT_NE(p.where.find(c.where), std::string::npos) << p.where;
        }
        EXPECT_TRUE(seen);
        // When the expected text is absent, what was reported instead is listed, which shows
        // whether the wording changed or the check did not fire.
        if (!seen)
            for (const ZoneProblem& p : found) ADD_FAILURE() << "  reported: " << ZoneCheck::format(p);
    }
}

// Both objects have id 1, which is fine in separate files, so the shared name is the sole problem.
// It is placed on the later zone, while the message names the earlier one.
TEST_F(ZoneCheckFiles, AnNpcNameUsedInTwoZonesIsReportedInTheSecond) {
    ZoneParts town, north;
    town.objects = obj(1, "Mara", "TalkNpc", 16, 32);
    north.objects = obj(1, "Mara", "TalkNpc", 16, 32);
    write_zone("town", town);
    write_zone("northfields", north);
    const auto found = problems();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, "client/world/zones/NorthfieldsZone.tmj");
    EXPECT_NE(found[0].what.find("already used in town"), std::string::npos);
}

TEST_F(ZoneCheckFiles, BadAnimationFramesAreReportedAndGoodOnesAreNot) {
    ZoneParts town, north;
    // Frames use the set's own numbering from 0, not the gids of the layers, so 4 is one past the
    // end of a set of four. A boolean does not count as an integer, and "x" is not an object, so
    // it has no usable tileid. Frame 3 is good and yields no line, but it still counts in the
    // numbering.
    town.tiles =
        R"([{"id": 0, "animation": [{"tileid": true, "duration": 600}, {"tileid": 4, "duration": 600},
                                             {"tileid": 1, "duration": -5}, {"tileid": 2, "duration": 300}, "x"]}])";
    // Tiles 0 and 3 are the two ends of the allowed range.
    north.tiles =
        R"([{"id": 0, "animation": [{"tileid": 0, "duration": 600}, {"tileid": 3, "duration": 600}]}])";
    write_zone("town", town);
    write_zone("northfields", north);
    const auto found = problems();
    std::vector<std::string> lines;
    for (const ZoneProblem& p : found) lines.push_back(ZoneCheck::format(p));
    const std::string where = "client/world/zones/TownZone.tmj: tile set \"ground\" tile 0 animation: ";
    // Whole lines are compared in order, so this also pins one line per bad frame, the layout of
    // ZoneCheck::format and the silence about the northfields zone.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         where + "frame 0: \"tileid\" must be a tile of this set, an integer from 0 to 3",
                         where + "frame 1: \"tileid\" must be a tile of this set, an integer from 0 to 3",
                         where + "frame 2: \"duration\" must be a positive whole number of milliseconds",
                         where + "frame 4: \"tileid\" must be a tile of this set, an integer from 0 to 3",
                     }));
}

TEST_F(ZoneCheckFiles, MissingAndUnreadableZonesAreReported) {
    fs::remove(_dir / "client/world/zones/TestGroundsZone.tmj");
    // The file exists but cannot be parsed, which must give a single problem and not stop the
    // check from reaching the missing zone after it.
    write("client/world/zones/KingsfordSEZone.tmj", "not json");
    LogCapture quiet;
    const auto found = problems();
    // The size is asserted first because the lines below index into the list. They also fix the
    // order in which the two zones are reported.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].zone_id, "kingsfordse");
    EXPECT_EQ(found[0].what, "not JSON");
    EXPECT_EQ(found[1].zone_id, "testgrounds");
    EXPECT_EQ(found[1].what, "the zone file is missing");
}
