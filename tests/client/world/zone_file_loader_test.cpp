// Zone files: every layer encoding, flips, tile set data, groups and each prop class, and the
// files that must be refused.
#include "client/world/zone_file_loader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "client/entities/fishing_shopkeeper.h"
#include "client/entities/talk_npc.h"
#include "client/game_zone_classes.h"
#include "client/world/night_light.h"
#include "client/world/props/building.h"
#include "client/world/props/decor.h"
#include "client/world/props/enemy_spawn.h"
#include "client/world/props/farm_patch.h"
#include "client/world/props/resource_node.h"
#include "client/world/props/station.h"
#include "client/world/zone_object_classes.h"
#include "platform/core/base64.h"
#include "platform/core/content_files.h"
#include "platform/render/tile_map_layer.h"
#include "platform/render/tile_set.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// An 8-column, 16-tile atlas whose tile 3 blocks and tile 5 animates.
const char* TILESET =
    R"({"name": "ground", "image": "../tiles/ground.png", "imagewidth": 256, "imageheight": 64,
  "tilewidth": 32, "tileheight": 32, "columns": 8, "tilecount": 16, "margin": 0, "spacing": 0,
  "tiles": [{"id": 3, "properties": [{"name": "blocks", "type": "bool", "value": true},
                                     {"name": "depth", "type": "int", "value": 2}]},
            {"id": 5, "animation": [{"tileid": 5, "duration": 200}, {"tileid": 6, "duration": 300}]}]})";

// Wraps layer JSON in a map that uses the ground tile set from gid 1 on, so gid g means its tile g
// - 1. The text in extra goes straight after the height and must therefore start with its own
// comma. Several layers can be passed in one string, separated by commas.
std::string map_text(const std::string& layers, const std::string& extra = "", int w = 4, int h = 3) {
    // The tile set source is relative to the map file: from client/world/zones it leads to
    // client/world/tilesets/ground.tsj, which SetUp writes before any load.
    return R"({"type": "map", "orientation": "orthogonal", "tilewidth": 32, "tileheight": 32, "width": )" +
           std::to_string(w) + R"(, "height": )" + std::to_string(h) + extra +
           R"(, "tilesets": [{"firstgid": 1, "source": "../tilesets/ground.tsj"}], "layers": [)" + layers +
           "]}";
}

std::string base64(const std::string& bytes) {
    return Base64::encode(bytes);
}

// Packs each gid into four bytes, lowest byte first, the layout that base64 layer data uses: gid 9
// becomes 09 00 00 00, and the 12 cells of a 4x3 layer take 48 bytes. Shifting the value makes the
// result independent of the byte order of the machine running the test.
std::string le_cells(const std::vector<uint32_t>& gids) {
    std::string out;
    for (uint32_t g : gids)
        out += {char(g & 0xFF), char((g >> 8) & 0xFF), char((g >> 16) & 0xFF), char(g >> 24)};
    return out;
}

// Compresses the input in one go with zlib. The helper shares its name with zlib's own function;
// the inner call passes a z_stream pointer, so argument-dependent lookup still finds the zlib one.
std::string deflate(const std::string& in, bool gzip) {
    z_stream zs{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer; plain MAX_WBITS
    // gives the zlib wrapper. The compressed body is of the same kind, so this one argument
    // separates the two formats.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 8,
                 Z_DEFAULT_STRATEGY);
    // deflateBound needs an initialised stream, so it comes after deflateInit2. With room for the
    // worst case, a single Z_FINISH call can consume all the input and no output loop is needed.
    std::string out(deflateBound(&zs, in.size()) + 32, '\0');
    // next_in may be declared as a pointer to non-const bytes, hence the const_cast; zlib only
    // reads from it.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // The buffer was sized for the worst case. Cutting it to total_out removes the zero bytes
    // behind the stream, which would otherwise be encoded into the layer data too.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Gives each test its own content tree in the temp directory and points ContentFiles at it, so the
// loader resolves the relative paths in a map as it would in real content. The root is shared
// state outside the fixture, so it is saved first and put back afterwards.
class ZoneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be read before set_root below, or TearDown would restore the temp directory instead
        // of the former root.
        _old_root = ContentFiles::root();
        // The test name is part of the directory name, so tests of this fixture that run in
        // parallel processes do not delete each other's files.
        _dir = fs::temp_directory_path() /
               ("zone_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was aborted never reached TearDown; its leftovers are cleared so that they
        // cannot influence this one.
        fs::remove_all(_dir);
        fs::create_directories(_dir / "client/world/zones");
        fs::create_directories(_dir / "client/world/tilesets");
        ContentFiles::set_root(_dir.string());
        // Tests that use map_text rely on this file being there; a test can add further tile sets
        // with write before it loads its map.
        write("client/world/tilesets/ground.tsj", TILESET);
    }
    void TearDown() override {
        // The root is restored before the directory goes, so ContentFiles is not left pointing at
        // a deleted path.
        ContentFiles::set_root(_old_root);
        fs::remove_all(_dir);
    }
    // Creates missing parent folders and replaces an existing file. Binary mode keeps the bytes
    // exactly as given on platforms that would translate line ends.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((_dir / rel).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the loader that runs next sees the complete file.
        std::ofstream(_dir / rel, std::ios::binary) << text;
    }
    // Saves the text as a zone file and loads it through the real file path, with the game's own
    // class table. Loading twice under the same name in one test overwrites the first file, which
    // the table-driven tests below rely on.
    LoadedZone load(const std::string& text, const std::string& name = "TownZone") {
        const std::string rel = "client/world/zones/" + name + ".tmj";
        write(rel, text);
        return ZoneFileLoader::load(rel, GameZoneClasses::get());
    }
    std::string _old_root;
    fs::path _dir;
};

// Finds a layer directly below the zone root. A refused file has no tree, which gives nullptr here
// instead of a crash. The result points into the tree of z, so the tests hold z in a local for as
// long as they use the layer.
TileMapLayer* layer(const LoadedZone& z, const char* name) {
    return z.root ? z.root->get_node_as<TileMapLayer>(name) : nullptr;
}

}  // namespace

// Writes the same twelve cells as a JSON array, as plain base64, and as base64 over zlib and gzip
// data, then holds each result to one set of expectations. A fault in a single decoder shows up
// under its own label.
TEST_F(ZoneFiles, EveryLayerEncodingGivesTheSameCells) {
    // Gid 4 is atlas (3, 0); 9 is (0, 1); 0 is empty.
    const std::vector<uint32_t> gids = {4, 0, 0, 9, 0, 1, 2, 0, 0, 0, 0, 16};
    // The three base64 variants share these bytes, so they can differ only in how the bytes are
    // wrapped.
    const std::string raw = le_cells(gids);
    std::string csv;
    for (size_t i = 0; i < gids.size(); ++i) csv += (i ? "," : "") + std::to_string(gids[i]);
    const std::vector<std::pair<std::string, std::string>> encodings = {
        {"csv", R"("data": [)" + csv + "]"},
        {"base64", R"("encoding": "base64", "data": ")" + base64(raw) + "\""},
        {"zlib",
         R"("encoding": "base64", "compression": "zlib", "data": ")" + base64(deflate(raw, false)) + "\""},
        {"gzip",
         R"("encoding": "base64", "compression": "gzip", "data": ")" + base64(deflate(raw, true)) + "\""},
    };
    for (const auto& [label, data] : encodings) {
        SCOPED_TRACE(label);
        // The layer text stays open after its height, and each encoding supplies the remaining
        // members before the closing brace.
        const LoadedZone z = load(map_text(
            R"({"type": "tilelayer", "name": "GroundLayer", "width": 4, "height": 3, )" + data + "}"));
        ASSERT_TRUE(z.ok()) << z.error;
        TileMapLayer* g = layer(z, "GroundLayer");
        ASSERT_NE(g, nullptr);
        // Five gids in the list are not 0: 4, 9, 1, 2 and 16.
        EXPECT_EQ(g->get_used_cells_count(), 5);
        EXPECT_EQ(g->get_cell_atlas_coords({0, 0}), Vector2i(3, 0));
        EXPECT_EQ(g->get_cell_atlas_coords({3, 0}), Vector2i(0, 1));
        // Cells run row by row in a layer 4 wide, so index 5 is cell (1, 1). It holds gid 1, which
        // is tile 0 at atlas (0, 0).
        EXPECT_EQ(g->get_cell_atlas_coords({1, 1}), Vector2i(0, 0));
        EXPECT_EQ(g->get_cell_atlas_coords({2, 1}), Vector2i(1, 0));
        // The last index, 11, is cell (3, 2). Its gid 16 is tile 15, the last of the atlas: with 8
        // columns, 15 % 8 = 7 and 15 / 8 = 1.
        EXPECT_EQ(g->get_cell_atlas_coords({3, 2}), Vector2i(7, 1));
        // A source id of -1 marks a cell without a tile; gid 0 must produce that and not tile 0 of
        // the first tile set.
        EXPECT_EQ(g->get_cell_source_id({1, 0}), -1);
        EXPECT_TRUE(z.issues.empty());
    }
}

// A gid carries its flips in the top three bits. The loader has to strip them to find the tile and
// turn them into an alternative of that tile, which still needs the custom data of the unflipped
// one.
TEST_F(ZoneFiles, FlipBitsBecomeAlternativesThatKeepTheTilesData) {
    // These are Tiled's bits for the horizontal, vertical and diagonal flip. The diagonal one
    // swaps the x and y axes, which appears as transpose in the tile data.
    const uint32_t H = 0x80000000u, V = 0x40000000u, D = 0x20000000u;
    const std::vector<std::pair<uint32_t, std::array<bool, 3>>> cases = {{H, {true, false, false}},
                                                                         {V, {false, true, false}},
                                                                         {D, {false, false, true}},
                                                                         {H | V | D, {true, true, true}}};
    std::string csv;
    // The CSV form holds the full unsigned value: 4 with the horizontal bit is 2147483652, and
    // with all three bits 3758096388. Both exceed a signed 32-bit integer, so the reader must not
    // narrow them to one.
    for (size_t i = 0; i < cases.size(); ++i) csv += (i ? "," : "") + std::to_string(4u | cases[i].first);
    // The layer states a height of 1 although the map is 3 high; its own size decides how many
    // cells the data must hold.
    const LoadedZone z = load(map_text(
        R"({"type": "tilelayer", "name": "GroundLayer", "width": 4, "height": 1, "data": [)" + csv + "]}"));
    ASSERT_TRUE(z.ok());
    TileMapLayer* g = layer(z, "GroundLayer");
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TileData* d = g->get_cell_tile_data({i, 0});
        ASSERT_NE(d, nullptr);
        // With the flip bits removed, all four cells name gid 4, which is tile 3 at (3, 0). A bit
        // left in the number would point far beyond the atlas.
        EXPECT_EQ(g->get_cell_atlas_coords({i, 0}), Vector2i(3, 0));
        // Alternative 0 is the tile as drawn in the atlas, so a flipped cell has to use another
        // number.
        EXPECT_NE(g->get_cell_alternative_tile({i, 0}), 0);
        EXPECT_EQ(d->flip_h, cases[i].second[0]);
        EXPECT_EQ(d->flip_v, cases[i].second[1]);
        EXPECT_EQ(d->transpose, cases[i].second[2]);
        EXPECT_EQ(d->get_custom_data("blocks"), Variant(true));
    }
    // The same flips share one alternative.
    EXPECT_NE(g->get_cell_alternative_tile({0, 0}), g->get_cell_alternative_tile({1, 0}));
}

// Loads gids 4, 1 and 6, that is tiles 3, 0 and 5: one with properties, one without and one that
// animates. It then checks what the tile set file contributed besides the cells.
TEST_F(ZoneFiles, TileSetPropertiesAnimationsAndImagePaths) {
    const LoadedZone z =
        load(map_text(R"({"type": "tilelayer", "name": "GroundLayer", "width": 4, "height": 3,
        "data": [4,1,6,0, 0,0,0,0, 0,0,0,0]})"));
    ASSERT_TRUE(z.ok());
    TileMapLayer* g = layer(z, "GroundLayer");
    EXPECT_EQ(g->get_cell_tile_data({0, 0})->get_custom_data("blocks"), Variant(true));
    EXPECT_EQ(g->get_cell_tile_data({0, 0})->get_custom_data("depth"), Variant(int64_t(2)));
    // Tile 0 states no properties. Since another tile of the set declares blocks as a bool, it
    // reads as false here and not as a missing value.
    EXPECT_EQ(g->get_cell_tile_data({1, 0})->get_custom_data("blocks"), Variant(false));
    ASSERT_EQ(z.sources.size(), 1u);
    // An image path is relative to the file that names it, here the tile set: ../tiles/ground.png
    // seen from client/world/tilesets is client/world/tiles/ground.png.
    EXPECT_EQ(z.sources[0].image, "client/world/tiles/ground.png");
    EXPECT_EQ(z.sources[0].tileset_file, "client/world/tilesets/ground.tsj");
    ASSERT_EQ(z.animations.size(), 1u);
    // The animation is reported for the tile that carries it, 5, and its frames are converted from
    // tile ids to atlas coordinates in the same way: tile 6 becomes (6, 0).
    EXPECT_EQ(z.animations[0].atlas_coords, Vector2i(5, 0));
    ASSERT_EQ(z.animations[0].frames.size(), 2u);
    EXPECT_EQ(z.animations[0].frames[1].atlas_coords, Vector2i(6, 0));
    EXPECT_EQ(z.animations[0].frames[1].duration_ms, 300);
}

// Covers two tile sets written inside the map itself. The first is an ordinary atlas, the second
// has one image for each tile, so gids of the same set must lead to different sources.
TEST_F(ZoneFiles, EmbeddedTileSetsAndTileSetsOfSeparateImages) {
    const std::string text =
        R"({"type": "map", "orientation": "orthogonal", "tilewidth": 32, "tileheight": 32,
        "width": 3, "height": 1, "tilesets": [
          {"firstgid": 1, "name": "walls", "image": "walls.png", "columns": 2, "tilecount": 4, "tilewidth": 32, "tileheight": 32},
          {"firstgid": 5, "name": "things", "tilecount": 2, "tiles": [
              {"id": 0, "image": "../props/barrel.png", "imagewidth": 32, "imageheight": 48},
              {"id": 1, "image": "../props/crate.png", "imagewidth": 32, "imageheight": 32}]}],
        "layers": [{"type": "tilelayer", "name": "GroundLayer", "width": 3, "height": 1, "data": [4, 5, 6]}]})";
    const LoadedZone z = load(text);
    ASSERT_TRUE(z.ok());
    TileMapLayer* g = layer(z, "GroundLayer");
    // Gid 4 is tile 3 of the first set; with 2 columns that is column 3 % 2 = 1 and row 3 / 2 = 1.
    EXPECT_EQ(g->get_cell_atlas_coords({0, 0}), Vector2i(1, 1));
    // One source for the atlas and one for each of the two separate images.
    ASSERT_EQ(z.sources.size(), 3u);
    // There is no tile set file here, so the image paths start from the folder of the map.
    EXPECT_EQ(z.sources[0].image, "client/world/zones/walls.png");
    EXPECT_EQ(z.sources[1].image, "client/world/props/barrel.png");
    // The second set starts at gid 5, so gid 5 is its id 0 with the barrel image and gid 6 its id
    // 1 with the crate image.
    EXPECT_EQ(g->get_cell_source_id({1, 0}), z.sources[1].source_id);
    EXPECT_EQ(g->get_cell_source_id({2, 0}), z.sources[2].source_id);
    // A separate image is an atlas of a single tile, so the coordinates are (0, 0) and the source
    // id alone tells such tiles apart.
    EXPECT_EQ(g->get_cell_atlas_coords({2, 0}), Vector2i(0, 0));
}

// Loads four layers that each differ in one respect, so that offset, z_index property, default
// draw order and visibility can be checked against neighbours that do not set them.
TEST_F(ZoneFiles, LayersKeepOrderOffsetVisibilityAndDrawOrder) {
    const LoadedZone z =
        load(map_text(R"(
        {"type": "tilelayer", "name": "GroundLayer", "width": 4, "height": 3, "data": [1,0,0,0,0,0,0,0,0,0,0,0]},
        {"type": "tilelayer", "name": "Puddles", "width": 4, "height": 3, "offsetx": 4, "offsety": -8,
         "data": [0,0,0,0,0,0,0,0,0,0,0,0], "properties": [{"name": "z_index", "type": "int", "value": -2}]},
        {"type": "tilelayer", "name": "OverlayLayer", "width": 4, "height": 3, "data": [0,0,0,0,0,0,0,0,0,0,0,2]},
        {"type": "tilelayer", "name": "CombatZoneLayer", "visible": false, "width": 4, "height": 3,
         "data": [0,0,0,0,0,0,0,0,0,0,0,0]})",
                      R"(, "properties": [{"name": "root_name", "type": "string", "value": "TownZone"}])"));
    ASSERT_TRUE(z.ok());
    // The name comes from the map property root_name, which the second argument of map_text adds.
    EXPECT_EQ(z.root->get_name(), "TownZone");
    ASSERT_EQ(z.root->get_child_count(), 4u);
    const char* names[] = {"GroundLayer", "Puddles", "OverlayLayer", "CombatZoneLayer"};
    // Siblings are drawn in child order when their z_index is equal, so the order in the file has
    // to survive.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(z.root->get_child(i)->get_name(), names[i]);
    EXPECT_EQ(layer(z, "Puddles")->position, Vector2(4, -8));
    // An explicit z_index property is taken as it is, negative values included.
    EXPECT_EQ(layer(z, "Puddles")->z_index, -2);
    EXPECT_EQ(layer(z, "GroundLayer")->z_index, 0);
    // This layer has no z_index property and still ends up above the ground; it gets that from its
    // name alone.
    EXPECT_GT(layer(z, "OverlayLayer")->z_index, 0);
    // A hidden layer is built and merely not shown, so code that looks it up by name still finds
    // it.
    EXPECT_FALSE(layer(z, "CombatZoneLayer")->is_visible());
    EXPECT_TRUE(layer(z, "GroundLayer")->is_visible());
}

// Groups and object layers become nodes of their own, and their names form the path to an object.
// The objects state their class under either "class" or "type", and both spellings must work.
TEST_F(ZoneFiles, GroupsAndObjectLayersBuildTheTreeInFileOrder) {
    const LoadedZone z = load(map_text(R"(
        {"type": "tilelayer", "name": "GroundLayer", "width": 4, "height": 3, "data": [1,1,1,1,1,1,1,1,1,1,1,1]},
        {"type": "group", "name": "Village", "offsetx": 64, "offsety": 32, "layers": [
          {"type": "objectgroup", "name": "Props", "objects": [
            {"id": 1, "name": "Lamp", "class": "NightLight", "x": 10, "y": 20},
            {"id": 2, "name": "Sign", "type": "Decor", "x": 30, "y": 40, "visible": false}]},
          {"type": "group", "name": "Inner", "layers": [
            {"type": "objectgroup", "name": "Spawns", "objects": [
              {"id": 3, "name": "Goblins", "class": "EnemySpawn", "x": 5, "y": 6}]}]}]})"));
    ASSERT_TRUE(z.ok());
    auto* village = z.root->get_node_as<Node2D>("Village");
    ASSERT_NE(village, nullptr);
    // A group's offset becomes its node position and its children keep their own numbers. That is
    // why the lamp is expected at (10, 20) below and not at (74, 52).
    EXPECT_EQ(village->position, Vector2(64, 32));
    auto* lamp = z.root->get_node_as<NightLight>("Village/Props/Lamp");
    auto* sign = z.root->get_node_as<Decor>("Village/Props/Sign");
    auto* spawn = z.root->get_node_as<EnemySpawn>("Village/Inner/Spawns/Goblins");
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(sign, nullptr);
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(lamp->get_index(), 0);
    EXPECT_EQ(sign->get_index(), 1);
    EXPECT_EQ(lamp->position, Vector2(10, 20));
    // The visible flag of a single object reaches its node, just as it does for a layer.
    EXPECT_FALSE(sign->is_visible());
    ASSERT_EQ(z.objects.size(), 3u);
    // Records carry the zone-local position: the containers' offsets added.
    EXPECT_EQ(z.objects[2].position, Vector2(69, 38));
    EXPECT_EQ(z.objects[2].layer, "Village/Inner/Spawns");
}

// Sets properties on objects of many classes and reads them back from the created nodes. A field
// that is renamed, or is dropped from the class table, fails here: its property would be unknown,
// leave an issue and keep its default.
TEST_F(ZoneFiles, EveryClassTakesItsTypedFields) {
    const LoadedZone z = load(map_text(
        R"({"type": "tilelayer", "name": "GroundLayer", "width": 4, "height": 3, "data": [1,0,0,0, 0,0,0,0, 0,0,0,0]},
      {"type": "objectgroup", "name": "Props", "objects": [
      {"id": 1, "name": "OldOak", "class": "Decor", "x": 48, "y": 64, "properties": [
        {"name": "texture", "type": "file", "value": "assets/props/oak.png"},
        {"name": "block_mode", "type": "int", "value": 2},
        {"name": "sprite_shift", "type": "string", "value": "-4,2.5"},
        {"name": "frames", "type": "int", "value": 0},
        {"name": "fps", "type": "int", "value": 4},
        {"name": "quest", "type": "string", "value": "lost_ring"},
        {"name": "shown_from", "type": "string", "value": "STARTED"},
        {"name": "shown_until", "type": "string", "value": "COMPLETE"},
        {"name": "flat", "type": "bool", "value": true},
        {"name": "block_extra", "type": "string", "value": "1,0; -1,0"},
        {"name": "sign_text", "type": "string", "value": "Line one\nLine two"},
        {"name": "note_title", "type": "string", "value": "A note"},
        {"name": "examine_text", "type": "string", "value": "Old."},
        {"name": "bond_rune", "type": "bool", "value": true},
        {"name": "flip_h", "type": "bool", "value": true}]},
      {"id": 2, "name": "Copper", "class": "ResourceNode", "x": 80, "y": 96, "properties": [
        {"name": "kind", "type": "string", "value": "copper_rock"},
        {"name": "depleted_texture", "type": "string", "value": "assets/props/rock_empty.png"},
        {"name": "shadow_texture", "type": "string", "value": "assets/props/rock_shadow.png"},
        {"name": "shadow_drop", "type": "float", "value": 9.5}]},
      {"id": 3, "name": "Gate", "class": "Station", "x": 16, "y": 32, "properties": [
        {"name": "type", "type": "string", "value": "entrance"},
        {"name": "shop_id", "type": "string", "value": "general"},
        {"name": "target_zone", "type": "string", "value": "cinderforgemine"},
        {"name": "target_tile", "type": "class", "value": {"x": 12, "y": 7}},
        {"name": "verb", "type": "string", "value": "Descend"},
        {"name": "requires_quest", "type": "string", "value": "q"},
        {"name": "requires_state", "type": "string", "value": "S"},
        {"name": "sealed_text", "type": "string", "value": "Shut."},
        {"name": "back_tile", "type": "string", "value": "3,4"},
        {"name": "back_requires_state", "type": "string", "value": "B"},
        {"name": "puzzle_id", "type": "string", "value": "p"},
        {"name": "piece_id", "type": "string", "value": "dial1"},
        {"name": "examine_text", "type": "string", "value": "A gate."}]},
      {"id": 4, "name": "Inn", "class": "Building", "x": 0, "y": 0, "properties": [
        {"name": "kind", "type": "string", "value": "inn"},
        {"name": "exterior_texture", "type": "string", "value": "assets/b/inn.png"},
        {"name": "back_texture", "type": "string", "value": "assets/b/inn_back.png"},
        {"name": "front_texture", "type": "string", "value": "assets/b/inn_front.png"},
        {"name": "walkable_tiles", "type": "string", "value": "1,1 2,1"},
        {"name": "door_tiles", "type": "string", "value": "1,2"},
        {"name": "wall_tiles", "type": "string", "value": "0,0 1,0 2,0"}]},
      {"id": 5, "name": "NorthPatch", "class": "FarmPatch", "x": 32, "y": 32, "properties": [
        {"name": "bed_weedy", "type": "string", "value": "assets/farm/weedy.png"},
        {"name": "bed_dug", "type": "string", "value": "assets/farm/dug.png"}]},
      {"id": 6, "name": "Wolves", "class": "EnemySpawn", "x": 1, "y": 2, "properties": [
        {"name": "enemy_type", "type": "string", "value": "wolf"}]},
      {"id": 7, "name": "Brazier", "class": "NightLight", "x": 3, "y": 4, "properties": [
        {"name": "night_energy", "type": "float", "value": 1.5}, {"name": "flicker", "type": "float", "value": 0.2}]},
      {"id": 8, "name": "Mara", "class": "TalkNpc", "x": 5, "y": 6, "properties": [
        {"name": "npc_id", "type": "string", "value": "mara"}, {"name": "shop_id", "type": "string", "value": "general"},
        {"name": "pickpocket", "type": "string", "value": "villager"},
        {"name": "appearance", "type": "string", "value": "female/skin2/cloth1"},
        {"name": "label_text", "type": "string", "value": "Mara"}, {"name": "wanders", "type": "bool", "value": true},
        {"name": "wander_radius", "type": "int", "value": 4}]},
      {"id": 9, "name": "Michael", "class": "FishingShopkeeper", "x": 7, "y": 8}
    ]})"));
    ASSERT_TRUE(z.ok());
    // An unknown property or a value of the wrong type would be listed here, so an empty list
    // means that each one in the file was accepted.
    EXPECT_TRUE(z.issues.empty());
    auto* d = z.root->get_node_as<Decor>("Props/OldOak");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->get_texture(), "assets/props/oak.png");
    // The file stores the mode as a plain int; 2 has to map to this enumerator, so reordering the
    // enum would change existing zones.
    EXPECT_EQ(d->block_mode, ZoneProp::BlockMode::BOTTOM_ROW);
    EXPECT_EQ(d->get_sprite_shift(), Vector2(-4, 2.5));
    // The file says 0, but a prop has at least one frame, so the value is raised to 1 without an
    // issue.
    EXPECT_EQ(d->get_frames(), 1);
    // Written as an int in the file; a float field accepts that and widens it.
    EXPECT_EQ(d->fps, 4.0);
    EXPECT_EQ(d->quest, "lost_ring");
    EXPECT_EQ(d->shown_from, "STARTED");
    EXPECT_EQ(d->shown_until, "COMPLETE");
    EXPECT_TRUE(d->flat);
    // A tile list may have a space after its semicolon and may hold negative coordinates.
    EXPECT_EQ(d->block_extra, (std::vector<Vector2i>{{1, 0}, {-1, 0}}));
    // The raw string above keeps the backslash and the n as two characters; the JSON parser makes
    // a line break of them, which is what this literal contains.
    EXPECT_EQ(d->sign_text, "Line one\nLine two");
    EXPECT_EQ(d->note_title, "A note");
    EXPECT_EQ(d->examine_text, "Old.");
    EXPECT_TRUE(d->bond_rune);
    EXPECT_TRUE(d->get_flip_h());
    EXPECT_EQ(d->position, Vector2(48, 64));

    auto* r = z.root->get_node_as<ResourceNode>("Props/Copper");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, "copper_rock");
    EXPECT_EQ(r->depleted_texture, "assets/props/rock_empty.png");
    EXPECT_EQ(r->get_shadow_texture(), "assets/props/rock_shadow.png");
    EXPECT_EQ(r->shadow_drop, 9.5);

    auto* s = z.root->get_node_as<Station>("Props/Gate");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, "entrance");
    EXPECT_EQ(s->shop_id, "general");
    EXPECT_EQ(s->target_zone, "cinderforgemine");
    // This tile is written as a class value with x and y members, while back_tile below uses the
    // text "3,4". Both forms have to give a Vector2i.
    EXPECT_EQ(s->target_tile, Vector2i(12, 7));
    EXPECT_EQ(s->verb, "Descend");
    EXPECT_EQ(s->requires_quest, "q");
    EXPECT_EQ(s->requires_state, "S");
    EXPECT_EQ(s->sealed_text, "Shut.");
    EXPECT_EQ(s->back_tile, Vector2i(3, 4));
    EXPECT_EQ(s->back_requires_state, "B");
    EXPECT_EQ(s->puzzle_id, "p");
    EXPECT_EQ(s->piece_id, "dial1");
    EXPECT_EQ(s->examine_text, "A gate.");

    auto* b = z.root->get_node_as<Building>("Props/Inn");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, "inn");
    EXPECT_EQ(b->exterior_texture, "assets/b/inn.png");
    EXPECT_EQ(b->back_texture, "assets/b/inn_back.png");
    EXPECT_EQ(b->front_texture, "assets/b/inn_front.png");
    // Spaces alone also separate the tiles of a list, as in "1,1 2,1".
    EXPECT_EQ(b->walkable_tiles, (std::vector<Vector2i>{{1, 1}, {2, 1}}));
    EXPECT_EQ(b->door_tiles, (std::vector<Vector2i>{{1, 2}}));
    EXPECT_EQ(b->wall_tiles.size(), 3u);

    auto* f = z.root->get_node_as<FarmPatch>("Props/NorthPatch");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->bed_weedy, "assets/farm/weedy.png");
    EXPECT_EQ(f->bed_dug, "assets/farm/dug.png");
    EXPECT_EQ(z.root->get_node_as<EnemySpawn>("Props/Wolves")->enemy_type, "wolf");
    auto* l = z.root->get_node_as<NightLight>("Props/Brazier");
    EXPECT_EQ(l->night_energy, 1.5);
    // Compared exactly, which works as long as the field is a double: the parser and the compiler
    // round 0.2 to the same value, whereas a float would not compare equal.
    EXPECT_EQ(l->flicker, 0.2);
    auto* n = z.root->get_node_as<TalkNpc>("Props/Mara");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->npc_id, "mara");
    EXPECT_EQ(n->shop_id, "general");
    EXPECT_EQ(n->pickpocket, "villager");
    EXPECT_EQ(n->appearance, "female/skin2/cloth1");
    EXPECT_EQ(n->label_text, "Mara");
    EXPECT_TRUE(n->wanders);
    EXPECT_EQ(n->wander_radius, 4);
    // This object has no properties, so only its being created with the right type is checked.
    EXPECT_NE(z.root->get_node_as<FishingShopkeeper>("Props/Michael"), nullptr);
}

// Objects with nothing but a class and a position must keep the values their classes start with.
// Zone files leave such fields out, so changing a default changes those zones as well.
TEST_F(ZoneFiles, FieldsLeftOutKeepTheirDefaults) {
    const LoadedZone z = load(map_text(R"({"type": "objectgroup", "name": "Props", "objects": [
      {"id": 1, "class": "Station", "x": 0, "y": 0}, {"id": 2, "class": "ResourceNode", "x": 0, "y": 0},
      {"id": 3, "class": "EnemySpawn", "x": 0, "y": 0}, {"id": 4, "class": "NightLight", "x": 0, "y": 0}]})"));
    ASSERT_TRUE(z.ok());
    // The objects have no name, so each node takes the name of its class.
    auto* s = z.root->get_node_as<Station>("Props/Station");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, "bank");
    EXPECT_EQ(s->verb, "Enter");
    // The pair (-1, -1) lies outside any grid and so cannot be confused with a real tile such as
    // (0, 0).
    EXPECT_EQ(s->target_tile, Vector2i(-1, -1));
    EXPECT_EQ(s->block_mode, ZoneProp::BlockMode::ANCHOR);
    EXPECT_EQ(s->fps, 8.0);
    auto* r = z.root->get_node_as<ResourceNode>("Props/ResourceNode");
    EXPECT_EQ(r->kind, "tree");
    EXPECT_EQ(r->shadow_drop, 14.0);
    EXPECT_EQ(z.root->get_node_as<EnemySpawn>("Props/EnemySpawn")->enemy_type, "goblin");
    EXPECT_EQ(z.root->get_node_as<NightLight>("Props/NightLight")->night_energy, 1.0);
}

// Separates three cases: an unknown class gives no node, an unknown property is ignored, and a
// known property with a bad value leaves its field at the default. None of them makes the load
// fail.
TEST_F(ZoneFiles, UnknownClassesAndPropertiesAreLoggedOnceAndSkipped) {
    // Has to exist before the load, since it can count only what is logged during its lifetime.
    LogCapture logs;
    const LoadedZone z = load(map_text(R"({"type": "objectgroup", "name": "Props", "objects": [
      {"id": 1, "name": "A", "class": "Dragon", "x": 0, "y": 0},
      {"id": 2, "name": "B", "class": "Dragon", "x": 0, "y": 0},
      {"id": 3, "name": "C", "class": "Decor", "x": 0, "y": 0, "properties": [{"name": "colour", "type": "string", "value": "red"}]},
      {"id": 4, "name": "D", "class": "Decor", "x": 0, "y": 0, "properties": [{"name": "colour", "type": "string", "value": "red"}]},
      {"id": 5, "name": "E", "class": "Decor", "x": 0, "y": 0, "properties": [
        {"name": "flat", "type": "string", "value": "yes"}, {"name": "frames", "type": "float", "value": 2.5},
        {"name": "block_extra", "type": "string", "value": "1;2"}]}]})"));
    ASSERT_TRUE(z.ok());
    // Two objects have this class and two others the same unknown property, yet each problem is
    // logged once, so a mistake repeated across a zone does not flood the log.
    EXPECT_EQ(logs.count_containing("unknown class \"Dragon\""), 1u);
    EXPECT_EQ(logs.count_containing("no property \"colour\""), 1u);
    EXPECT_EQ(z.root->get_node_or_null("Props/A"), nullptr);
    // The unknown property costs the object nothing else; it is still created.
    ASSERT_NE(z.root->get_node_as<Decor>("Props/C"), nullptr);
    auto* e = z.root->get_node_as<Decor>("Props/E");
    ASSERT_NE(e, nullptr);
    // The text "yes" is not converted to a bool. The fields of this object stay at false, 1 and
    // empty.
    EXPECT_FALSE(e->flat);
    EXPECT_EQ(e->get_frames(), 1);
    // In "1;2" each entry has one number where a tile needs two, so the list as a whole is refused
    // and not filled in part.
    EXPECT_TRUE(e->block_extra.empty());
    EXPECT_EQ(logs.count_containing("property \"flat\" must be a bool"), 1u);
    EXPECT_EQ(logs.count_containing("property \"frames\" must be a int"), 1u);
    EXPECT_EQ(logs.count_containing("property \"block_extra\" must be a tile list"), 1u);
    // Every object is still listed as written.
    ASSERT_EQ(z.objects.size(), 5u);
    // The record stays even without a node, and created tells the two cases apart.
    EXPECT_FALSE(z.objects[0].created);
    EXPECT_EQ(z.objects[0].class_name, "Dragon");
}

// Each text breaks one requirement for a zone. The load must fail with an error that names the
// requirement, and log that reason once.
TEST_F(ZoneFiles, FilesThatCannotBeZonesAreRefusedWithAReason) {
    const std::string ground =
        R"({"type": "tilelayer", "name": "GroundLayer", "width": 4, "height": 3, "data": []})";
    // The reason is a part of the expected message and not all of it, so the wording around it can
    // change.
    const struct {
        const char* label;
        std::string text;
        const char* reason;
    } cases[] = {
        {"not JSON", "{\"type\": \"map\",", "not JSON"},
        {"a list", "[1, 2]", "not a Tiled map"},
        {"a tile set", TILESET, "not a Tiled map"},
        {"isometric",
         R"({"type": "map", "orientation": "isometric", "tilewidth": 32, "tileheight": 32, "width": 4, "height": 3})",
         "orientation \"isometric\""},
        {"16 px tiles",
         R"({"type": "map", "orientation": "orthogonal", "tilewidth": 16, "tileheight": 16, "width": 4, "height": 3})",
         "tile size 16x16"},
        {"too wide", map_text(ground, "", 161, 128), "larger than the 160x128 zone grid"},
        {"huge size", map_text(ground, "", 2000000000, 2000000000), "larger than the 160x128 zone grid"},
        {"no size", map_text(ground, "", 0, 3), "no size"},
        {"infinite", map_text(ground, R"(, "infinite": true)"), "infinite maps"},
    };
    // The sizes probe the 160x128 limit: 161 is one column too many, and 2000000000 in both
    // directions has a product far beyond 32 bits, so the check must not rely on a narrow
    // multiplication. The tile set file is valid JSON but its type is not "map", which is why it
    // fails like the plain list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Created anew for each case, so the count of 1 below belongs to this case alone.
        LogCapture logs;
        const LoadedZone z = load(c.text);
        EXPECT_FALSE(z.ok());
        EXPECT_NE(z.error.find(c.reason), std::string::npos) << z.error;
        EXPECT_EQ(logs.count_containing(c.reason), 1u);
    }
}

// Makes a file just above the limit without producing its content in memory, and expects the
// loader to refuse it with the limit in the message.
TEST_F(ZoneFiles, AFileLargerThanTheLimitIsNotRead) {
    LogCapture logs;
    const std::string rel = "client/world/zones/BigZone.tmj";
    {
        std::ofstream out(_dir / rel, std::ios::binary);
        // Seeking to MAX_FILE_BYTES + 1 and writing one byte there gives a size of MAX_FILE_BYTES
        // + 2. The skipped range is never written explicitly, so this is quick. The enclosing
        // block closes the file before the load.
        out.seekp(static_cast<std::streamoff>(ZoneFileLoader::MAX_FILE_BYTES) + 1);
        out.put(' ');
    }
    // Calls the loader directly, because the fixture's load would first overwrite the big file
    // with its text.
    const LoadedZone z = ZoneFileLoader::load(rel, GameZoneClasses::get());
    EXPECT_FALSE(z.ok());
    EXPECT_NE(z.error.find("larger than 64 MiB"), std::string::npos);
    // A file that does not exist ends the same way, as a result that is not ok.
    EXPECT_FALSE(ZoneFileLoader::load("client/world/zones/Missing.tmj", GameZoneClasses::get()).ok());
}

// Puts several kinds of damage into one map and checks that each stays local: the map loads, good
// cells survive and each problem is logged once.
TEST_F(ZoneFiles, BrokenLayersAndTileSourcesAreSkippedWithAnIssue) {
    LogCapture logs;
    const LoadedZone z = load(map_text(R"(
        {"type": "tilelayer", "name": "GroundLayer", "width": 4, "height": 3, "data": [1,99,99,0,0,0,0,0,0,0,0,0]},
        {"type": "tilelayer", "name": "Bad64", "width": 4, "height": 3, "encoding": "base64", "data": "!!!"},
        {"type": "tilelayer", "name": "Short", "width": 4, "height": 3, "encoding": "base64", "compression": "zlib",
         "data": ")" + base64(deflate(le_cells({1, 2}), false)) +
                                       R"("},
        {"type": "tilelayer", "name": "Zstd", "width": 4, "height": 3, "encoding": "base64", "compression": "zstd", "data": ""},
        {"type": "imagelayer", "name": "Sky"})"));
    ASSERT_TRUE(z.ok());
    TileMapLayer* g = layer(z, "GroundLayer");
    // Gid 1 is valid. The ground set ends at gid 16, so both cells with 99 stay empty, and the log
    // line below is still expected only once for the two.
    EXPECT_EQ(g->get_used_cells_count(), 1);
    EXPECT_EQ(logs.count_containing("tile 99 is in no tile set"), 1u);
    // A layer whose data cannot be read keeps its node and merely has no cells, so a lookup by
    // name still works.
    EXPECT_EQ(layer(z, "Bad64")->get_used_cells_count(), 0);
    EXPECT_EQ(layer(z, "Short")->get_used_cells_count(), 0);
    // The data of Short is a valid zlib stream, but it unpacks to 2 cells or 8 bytes, where 4x3
    // cells need 48. The wrong length is reported as a failure to inflate.
    EXPECT_EQ(logs.count_containing("does not inflate"), 1u);
    EXPECT_EQ(logs.count_containing("compression \"zstd\""), 1u);
    EXPECT_EQ(logs.count_containing("\"imagelayer\" are skipped"), 1u);
    // GroundLayer lost two cells but is present, so it must not be reported as missing.
    EXPECT_EQ(logs.count_containing("there is no GroundLayer"), 0u);
    // A layer of an unsupported type leaves no node, unlike a tile layer with bad data.
    EXPECT_EQ(z.root->get_node_or_null("Sky"), nullptr);
}

// A layer of 4x3 needs exactly 12 cells or 48 bytes. Shorter and longer data are both refused as a
// whole, since filling what fits could hide a layer whose rows are all shifted.
TEST_F(ZoneFiles, DataOfAnotherSizeThanTheLayerIsRefusedInEitherEncoding) {
    // All 48 bytes of a correct layer. The cases cut this to 12 bytes, which is 3 cells, or append
    // 4 more bytes for a thirteenth cell, which makes 52.
    const std::string twelve = le_cells({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    struct Case {
        const char* label;
        std::string data;  // the layer's "data" (and "encoding") members
        const char* what;
    };
    const Case cases[] = {
        {"short CSV", R"("data": [1,1,1])", "holds 3 cells, not its 4x3"},
        {"empty CSV", R"("data": [])", "holds 0 cells, not its 4x3"},
        {"long CSV", R"("data": [1,1,1,1, 1,1,1,1, 1,1,1,1, 1])", "holds 13 cells, not its 4x3"},
        {"short base64", R"("encoding": "base64", "data": ")" + base64(twelve.substr(0, 12)) + "\"",
         "holds 12 bytes, not the 48 of its 4x3 cells"},
        {"long base64", R"("encoding": "base64", "data": ")" + base64(twelve + twelve.substr(0, 4)) + "\"",
         "holds 52 bytes, not the 48 of its 4x3 cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture logs;
        const LoadedZone z = load(map_text(
            R"({"type": "tilelayer", "name": "GroundLayer", "width": 4, "height": 3, )" + c.data + "}"));
        ASSERT_TRUE(z.ok());
        // Each cell that was present held a valid gid, so a count of 0 shows that no part of the
        // data was used.
        EXPECT_EQ(layer(z, "GroundLayer")->get_used_cells_count(), 0);
        // Exactly one issue: a skipped layer must not add further ones for its cells, nor count as
        // a missing GroundLayer.
        ASSERT_EQ(z.issues.size(), 1u);
        EXPECT_EQ(z.issues[0].where, "GroundLayer");
        EXPECT_NE(z.issues[0].what.find(c.what), std::string::npos) << z.issues[0].what;
        EXPECT_NE(z.issues[0].what.find("the layer is skipped"), std::string::npos);
        EXPECT_EQ(logs.count_containing(c.what), 1u);
    }
}

// In a JSON array a single bad entry costs only its own cell, unlike a wrong length, because the
// positions of the other cells are still known.
TEST_F(ZoneFiles, CsvCellsThatAreNoTileIdAreNamedAndLeftEmpty) {
    // The value must be an integer from 0 to the 32-bit maximum: 4294967296 is one above it. 1.0
    // is refused too although it is whole, since it is written as a float, and "3" because it is
    // text.
    for (const char* value : {"-1", "4294967296", "2.5", "1.0", "\"3\"", "null", "[1]", "true", "1e300"}) {
        SCOPED_TRACE(value);
        LogCapture logs;
        // The value is put at index 5 of the data, which is cell (1, 1) in a layer 4 wide: 5 % 4 =
        // 1 and 5 / 4 = 1.
        const LoadedZone z =
            load(map_text(R"({"type": "tilelayer", "name": "GroundLayer", "width": 4, "height": 3,
            "data": [1,1,1,1, 1,)" +
                          std::string(value) + R"(,1,1, 1,1,1,1]})"));
        ASSERT_TRUE(z.ok());
        // The cell is empty, the others are kept, and the problem names the layer and the cell.
        TileMapLayer* g = layer(z, "GroundLayer");
        // All 12 cells but the bad one hold gid 1.
        EXPECT_EQ(g->get_used_cells_count(), 11);
        EXPECT_EQ(g->get_cell_source_id(Vector2i(1, 1)), -1);
        ASSERT_EQ(z.issues.size(), 1u);
        EXPECT_EQ(z.issues[0].where, "GroundLayer cell (1, 1)");
        EXPECT_NE(z.issues[0].what.find("is not a tile id"), std::string::npos) << z.issues[0].what;
        EXPECT_EQ(logs.count_containing("the cell is left empty"), 1u);
    }
    // A layer full of them is named once by its first cell, then counted.
    LogCapture logs;
    // Three good cells are followed by nine bad ones. The first bad index is 3, so the first issue
    // names cell (3, 0).
    const LoadedZone z = load(map_text(
        R"({"type": "tilelayer", "name": "GroundLayer", "width": 4, "height": 3, "data": [1,1,1,-1, -1,-1,-1,-1, -1,-1,-1,-1]})"));
    ASSERT_EQ(z.issues.size(), 2u);
    EXPECT_EQ(z.issues[0].where, "GroundLayer cell (3, 0)");
    // The total includes the cell that the first issue already named: 1 in the first row and 4 in
    // each of the other two.
    EXPECT_EQ(z.issues[1].what, "9 cells hold no tile id and are left empty");
}

// Feeds in numbers that are valid JSON but useless as geometry. 1e308 is still a finite double,
// yet doubling it already gives infinity, so such values have to be caught before any arithmetic
// is done with them.
TEST_F(ZoneFiles, AbsurdOffsetsAndTileSetGeometryAreNamedAndReplaced) {
    // Written before the load, since the map refers to it. The ground set fills gids 1 to 16, so
    // this one starts at 17 and the map's gids 17 and 18 are its tiles 0 and 1.
    write("client/world/tilesets/odd.tsj",
          R"({"name": "odd", "image": "../tiles/odd.png", "imagewidth": 64, "imageheight": 32, "tilewidth": 0,
              "tileheight": 1e308, "columns": 0, "tilecount": 2, "margin": -3, "spacing": 5000})");
    LogCapture logs;
    const LoadedZone z = load(
        R"({"type": "map", "orientation": "orthogonal", "tilewidth": 32, "tileheight": 32, "width": 4, "height": 3,
            "tilesets": [{"firstgid": 1, "source": "../tilesets/ground.tsj"}, {"firstgid": 17, "source": "../tilesets/odd.tsj"}],
            "layers": [
              {"type": "tilelayer", "name": "GroundLayer", "width": 4, "height": 3, "offsetx": 1e308, "offsety": 8,
               "data": [1,17,18,0, 0,0,0,0, 0,0,0,0]},
              {"type": "tilelayer", "name": "Far", "width": 4, "height": 3, "offsetx": 4, "offsety": -100000,
               "data": [1,0,0,0, 0,0,0,0, 0,0,0,0]},
              {"type": "tilelayer", "name": "Near", "width": 4, "height": 3, "offsetx": -128, "offsety": 96,
               "data": [1,0,0,0, 0,0,0,0, 0,0,0,0]},
              {"type": "group", "name": "Village", "offsetx": -1e308, "offsety": 0, "layers": [
                {"type": "objectgroup", "name": "Props", "offsetx": 16, "offsety": 1e300, "objects": [
                  {"id": 1, "name": "Far", "class": "Decor", "x": 1e308, "y": 10},
                  {"id": 2, "name": "Wide", "class": "Decor", "gid": 1, "width": 1e308, "x": 10, "y": 10},
                  {"id": 3, "name": "Near", "class": "Decor", "x": 40, "y": 10}]}]}]})");
    ASSERT_TRUE(z.ok());
    // Drawn where the zone is: the offsets that would move a layer off the grid are dropped.
    EXPECT_EQ(layer(z, "GroundLayer")->position, Vector2());
    EXPECT_EQ(layer(z, "Far")->position, Vector2());
    // An offset of 4 tiles to the left and 3 down is unusual but small, so it is kept.
    EXPECT_EQ(layer(z, "Near")->position, Vector2(-128, 96));
    EXPECT_EQ(z.root->get_node_as<Node2D>("Village")->position, Vector2());
    EXPECT_EQ(z.root->get_node_as<Node2D>("Village/Props")->position, Vector2());
    // Each container with a bad offset must be named once, nested ones by their path.
    for (const char* where : {"GroundLayer", "Far", "Village", "Village/Props"}) {
        size_t named = 0;
        // The comparison adds 1 for each matching issue, so a repeated report fails the test just
        // like a missing one.
        for (const ZoneIssue& i : z.issues)
            named += i.where == where && i.what.find("moves it outside the zone grid") != std::string::npos;
        EXPECT_EQ(named, 1u) << where;
    }
    // Objects so far off that drawing them would overflow are skipped, named; the rest are kept.
    EXPECT_EQ(z.root->get_node_or_null("Village/Props/Far"), nullptr);
    // The position of this object is fine; its width alone is what rules it out.
    EXPECT_EQ(z.root->get_node_or_null("Village/Props/Wide"), nullptr);
    EXPECT_NE(z.root->get_node_or_null("Village/Props/Near"), nullptr);
    for (const char* name : {"\"Far\" (id 1)", "\"Wide\" (id 2)"}) {
        size_t named = 0;
        for (const ZoneIssue& i : z.issues)
            named += i.where.find(name) != std::string::npos &&
                     i.what.find("the object is skipped") != std::string::npos;
        EXPECT_EQ(named, 1u) << name;
    }
    // The odd tile set is usable: the map's tile size, one column, no margin or spacing.
    ASSERT_GE(z.sources.size(), 2u);
    const auto& odd = *z.sources[1].source;
    // The set gives a tile width of 0 and a height of 1e308; both fall back to the 32 of the map.
    EXPECT_EQ(odd.texture_region_size, Vector2i(32, 32));
    EXPECT_EQ(odd.margins, Vector2i(0, 0));
    EXPECT_EQ(odd.separation, Vector2i(0, 0));
    // Gid 18 is tile 1 of the odd set. With the columns replaced by 1 that is column 1 % 1 = 0 and
    // row 1 / 1 = 1; the original 0 would have meant a division by zero.
    EXPECT_EQ(layer(z, "GroundLayer")->get_cell_atlas_coords(Vector2i(2, 0)), Vector2i(0, 1));
    for (const char* what :
         {"its tilewidth 0 is not usable; 32 is used", "its tileheight 1e+308 is not usable",
          "its columns 0 is not usable; 1 is used", "its margin -3 is not usable; 0 is used",
          "its spacing 5000 is not usable; 0 is used"}) {
        size_t named = 0;
        // Each replaced number gets an issue of its own that shows the value found, so one bad
        // field does not hide the next.
        for (const ZoneIssue& i : z.issues)
            named += i.where == "tile set \"odd\"" && i.what.find(what) != std::string::npos;
        EXPECT_EQ(named, 1u) << what;
    }
}

// The layer here is called Ground, which is not the name the loader looks for. The zone loads
// anyway, and the missing layer is its only issue.
TEST_F(ZoneFiles, AMapWithoutGroundLayerLoadsWithAnIssue) {
    LogCapture logs;
    const LoadedZone z = load(map_text(
        R"({"type": "tilelayer", "name": "Ground", "width": 4, "height": 3, "data": [0,0,0,0, 0,0,0,0, 0,0,0,0]})"));
    ASSERT_TRUE(z.ok());
    ASSERT_EQ(z.issues.size(), 1u);
    EXPECT_EQ(z.issues[0].what, "there is no GroundLayer");
}

// From client/world/zones three steps up reach the content root, so the five in the first path go
// above it. The second path is absolute. Both tile sets are refused with the same message while
// the map itself still loads.
TEST_F(ZoneFiles, TileSetPathsThatLeaveTheContentRootAreRefused) {
    LogCapture logs;
    const std::string text =
        R"({"type": "map", "orientation": "orthogonal", "tilewidth": 32, "tileheight": 32,
        "width": 1, "height": 1, "tilesets": [{"firstgid": 1, "source": "../../../../../etc/passwd"},
        {"firstgid": 10, "source": "/etc/passwd"}],
        "layers": [{"type": "tilelayer", "name": "GroundLayer", "width": 1, "height": 1, "data": [1]}]})";
    const LoadedZone z = load(text);
    ASSERT_TRUE(z.ok());
    EXPECT_EQ(logs.count_containing("leaves the content root"), 2u);
    // Gid 1 belonged to a refused tile set, so no tile stands behind it and the cell stays empty.
    EXPECT_EQ(layer(z, "GroundLayer")->get_used_cells_count(), 0);
}

// The function works on the text of the paths alone, so no fixture or file is needed. An empty
// result means that the path was refused.
TEST(ZoneFileLoaderPaths, JoinRelativeStaysBelowTheRoot) {
    // The file name A.tmj is dropped first, then the two dots remove zones, which leaves
    // client/world in front of tiles/g.png.
    EXPECT_EQ(ZoneFileLoader::join_relative("client/world/zones/A.tmj", "../tiles/g.png"),
              "client/world/tiles/g.png");
    EXPECT_EQ(ZoneFileLoader::join_relative("client/world/zones/A.tmj", "./g.png"),
              "client/world/zones/g.png");
    // A map directly in the root has no folder part, so nothing is put in front, not even a slash.
    EXPECT_EQ(ZoneFileLoader::join_relative("A.tmj", "g.png"), "g.png");
    // The first step up from zones reaches the root and the second would leave it.
    EXPECT_EQ(ZoneFileLoader::join_relative("zones/A.tmj", "../../g.png"), "");
    EXPECT_EQ(ZoneFileLoader::join_relative("zones/A.tmj", "/g.png"), "");
    // A backslash acts as a path separator on some platforms, so such a path is refused everywhere
    // and not taken as a file name.
    EXPECT_EQ(ZoneFileLoader::join_relative("zones/A.tmj", "a\\b.png"), "");
}

// Calls the conversion directly, without a zone file. It receives the type of the field, the type
// name Tiled wrote and the value, and gives nothing when they do not fit; the loader then leaves
// the field at its default.
TEST(ZoneObjectClassConversion, PropertyValuesMeetTheirFieldTypes) {
    using T = ZoneFieldType;
    struct Case {
        T type;
        const char* tiled;
        Variant value;
        // Left empty when the value must be refused.
        std::optional<ZoneValue> want;
    };
    // An int widens to FLOAT, but nothing is rounded to INT and no number becomes a STRING. TILE
    // needs two whole numbers, while POINT takes fractions. An empty text is a valid empty
    // TILE_LIST, but one bad entry refuses the whole list. Colours are written as alpha, red,
    // green, blue: #80ff0000 is red 255 with alpha 0x80 = 128.
    const std::vector<Case> cases = {
        {T::BOOL, "bool", true, ZoneValue(true)},
        {T::BOOL, "int", 1, std::nullopt},
        {T::INT, "int", 7, ZoneValue(int64_t(7))},
        {T::INT, "float", 7.5, std::nullopt},
        {T::FLOAT, "int", 3, ZoneValue(3.0)},
        {T::STRING, "", "x", ZoneValue(String("x"))},
        {T::STRING, "int", 3, std::nullopt},
        {T::ASSET, "file", "a/b.png", ZoneValue(String("a/b.png"))},
        {T::TILE, "string", " 3 , -4 ", ZoneValue(Vector2i(3, -4))},
        {T::TILE, "string", "3.5,1", std::nullopt},
        {T::TILE, "string", "3", std::nullopt},
        {T::POINT, "string", "0.5,-2", ZoneValue(Vector2(0.5, -2))},
        {T::TILE_LIST, "string", "", ZoneValue(std::vector<Vector2i>{})},
        {T::TILE_LIST, "string", "1,2;3,4 5,6", ZoneValue(std::vector<Vector2i>{{1, 2}, {3, 4}, {5, 6}})},
        {T::TILE_LIST, "string", "1,2 x", std::nullopt},
        {T::COLOR, "color", "#80ff0000", ZoneValue(Color::from_rgba8(255, 0, 0, 128))},
        {T::COLOR, "color", "red", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ZoneObjectClasses::type_name(c.type)) + " <- " + c.value.to_string());
        const auto got = ZoneObjectClasses::convert(c.type, c.tiled, c.value);
        // Stops here on a mismatch, so below both sides hold a value whenever got does and can be
        // dereferenced.
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_TRUE(*got == *c.want);
        }
    }
}
