// Maps made by the real editor: Debian's Tiled converts its own example maps to JSON, and the
// loader reads every orthogonal one with the cells and objects as the editor wrote them.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/world/zone_file_loader.h"
#include "client/world/zone_object_classes.h"
#include "platform/core/base64.h"
#include "platform/core/content_files.h"
#include "platform/core/json.h"
#include "platform/render/tile_map_layer.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

const fs::path EXAMPLES = "/usr/share/doc/tiled/examples";

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The editor's layer data, decoded here on its own so the loader is checked against it.
std::vector<uint32_t> gids_of(const Dictionary& layer) {
    // An empty result stands for data that could not be decoded. The caller then counts no cells
    // of its own, so a layer the loader did fill fails the used-cell comparison.
    std::vector<uint32_t> out;
    const Variant& data = layer.get("data");
    if (data.is_array()) {
        // The editor writes plain arrays as decimal numbers. The cast to 32 bits keeps the flip
        // flags in the top bits, so 2147483649 becomes 0x80000001.
        for (const Variant& v : data.as_array()) out.push_back(static_cast<uint32_t>(v.as_int()));
        return out;
    }
    std::string raw;
    if (!Base64::decode(data.as_string(), raw)) return out;
    const size_t cells = static_cast<size_t>(layer.get("width").as_int() * layer.get("height").as_int());
    // Each cell is four bytes, so the unpacked size is known from the layer's width and height.
    // That lets a single inflate call with Z_FINISH write the whole layer.
    std::string bytes(cells * 4, '\0');
    if (layer.get("compression").as_string().empty()) {
        bytes = raw;
    } else {
        z_stream zs{};
        inflateInit2(&zs, 15 + 32);  // zlib or gzip, told apart by the header
        zs.next_in = reinterpret_cast<Bytef*>(raw.data());
        zs.avail_in = static_cast<uInt>(raw.size());
        zs.next_out = reinterpret_cast<Bytef*>(bytes.data());
        zs.avail_out = static_cast<uInt>(bytes.size());
        inflate(&zs, Z_FINISH);
        inflateEnd(&zs);
    }
    // Gids are little-endian. Reading through unsigned char stops bytes of 0x80 and above from
    // being sign-extended, and the top byte is widened before its shift so that flag bits do not
    // land in a signed int. Bytes 05 00 00 80 give 0x80000005. The i + 3 bound leaves out an
    // incomplete last group.
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i);
        out.push_back(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
    }
    return out;
}

class TiledExamples : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here returns before the root is read or changed, which leaves _dir empty.
        // TearDown still runs after a skip and uses that to tell that there is nothing to undo.
        if (!fs::exists("/usr/bin/tiled") || !fs::exists(EXAMPLES))
            GTEST_SKIP() << "Debian's tiled is not installed";
        _old_root = ContentFiles::root();
        // ctest runs both tests at once, each in its own process: each needs a folder of its own.
        _dir = fs::temp_directory_path() / ("tiled_examples_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can be reused, so a folder left behind by an earlier run is cleared first.
        fs::remove_all(_dir);
        fs::create_directories(_dir / "maps");
        ContentFiles::set_root(_dir.string());
    }
    void TearDown() override {
        if (_dir.empty()) return;
        ContentFiles::set_root(_old_root);
        fs::remove_all(_dir);
    }
    // The example converted by the editor, as a path below the content root.
    std::string convert(const std::string& example) {
        fs::path source = EXAMPLES / example;
        // The stem ends at the first dot, not the last, so "orthogonal-outside.tmx.gz" gives
        // "orthogonal-outside". Folders are dropped too: "sewers.tmx" and
        // "sewer_automap/sewers.tmx" both become maps/sewers.tmj, so each result must be loaded
        // and compared before the next conversion.
        const std::string stem =
            fs::path(example).filename().string().substr(0, fs::path(example).filename().string().find('.'));
        if (example.ends_with(".gz")) {
            const fs::path unpacked = _dir / (stem + ".tmx");
            std::ofstream(unpacked) << "";
            if (std::system(("gzip -dc '" + source.string() + "' > '" + unpacked.string() + "'").c_str()) !=
                0)
                return "";
            source = unpacked;
        }
        const std::string rel = "maps/" + stem + ".tmj";
        // The offscreen platform lets the Qt program run without a display. Embedding the tile
        // sets puts firstgid, tilecount and columns into the map file itself, where the test reads
        // them.
        const std::string cmd = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + _dir.string() +
                                "' /usr/bin/tiled --export-map json --embed-tilesets '" + source.string() +
                                "' '" + (_dir / rel).string() + "' >/dev/null 2>&1";
        // Both the exit status and the output file are checked, and "" reports failure to the
        // caller.
        if (std::system(cmd.c_str()) != 0 || !fs::exists(_dir / rel)) return "";
        return rel;
    }
    std::string _old_root;
    fs::path _dir;
};

}  // namespace

// The loader and gids_of read the same exported file by separate routes, and their results are
// compared layer by layer.
TEST_F(TiledExamples, OrthogonalExamplesLoadCellForCellAndObjectForObject) {
    const ZoneObjectClasses no_classes;
    ZoneFileLoader::Options any_tile_size;
    any_tile_size.tile_size = 0;
    for (const char* example : {"desert.tmx", "perspective_walls.tmx", "sewers.tmx", "rpg/island.tmx",
                                "orthogonal-outside.tmx.gz", "sewer_automap/sewers.tmx"}) {
        SCOPED_TRACE(example);
        const std::string rel = convert(example);
        ASSERT_FALSE(rel.empty()) << "the editor did not convert it";
        LogCapture quiet;
        const LoadedZone zone = ZoneFileLoader::load(rel, no_classes, any_tile_size);
        ASSERT_TRUE(zone.ok()) << zone.error;
        const auto written = Json::parse(read_all(_dir / rel));
        ASSERT_TRUE(written && written->is_dict());
        const Dictionary& map = written->as_dict();
        // Cells are compared against the first tile set. A cell from another set would not add to
        // used, so the count check also expects the layer's cells to come from this one.
        const Dictionary& tileset = map.get("tilesets").as_array()[0].as_dict();
        const int64_t first = tileset.get("firstgid").as_int(), count = tileset.get("tilecount").as_int();
        const int64_t columns = tileset.get("columns").as_int(1);
        // The index runs on across object layers, because zone.objects is one flat list in file
        // order.
        size_t objects = 0;
        int all_used = 0;
        for (const Variant& lv : map.get("layers").as_array()) {
            const Dictionary& l = lv.as_dict();
            if (l.get("type").as_string() == "objectgroup") {
                for (const Variant& o : l.get("objects").as_array()) {
                    ASSERT_LT(objects, zone.objects.size());
                    const ZoneObjectRecord& rec = zone.objects[objects++];
                    EXPECT_EQ(rec.name, o.as_dict().get("name").as_string());
                    EXPECT_EQ(rec.class_name, o.as_dict().get("type").as_string());
                    EXPECT_DOUBLE_EQ(rec.position.y, o.as_dict().get("y").as_float());
                }
                continue;
            }
            if (l.get("type").as_string() != "tilelayer") continue;
            const String name = l.get("name").as_string();
            auto* layer = zone.root->get_node_as<TileMapLayer>(name);
            ASSERT_NE(layer, nullptr) << name;
            const std::vector<uint32_t> gids = gids_of(l);
            const int w = static_cast<int>(l.get("width").as_int());
            int used = 0;
            for (size_t i = 0; i < gids.size(); ++i) {
                // The top four bits are orientation flags and the rest is the tile number, so
                // 0x80000005 is tile 5. An empty cell is 0 and falls below firstgid in the next
                // check.
                const uint32_t gid = gids[i] & 0x0FFFFFFFu;
                if (gid < static_cast<uint32_t>(first) || gid >= first + count) continue;
                ++used;
                // Cells are stored row by row: in a layer 40 wide, index 41 is cell (1, 1). The
                // atlas position is found the same way from the tile's index in its set: with
                // firstgid 1 and 8 columns, gid 11 is local tile 10, at (2, 1).
                const Vector2i cell(static_cast<int>(i) % w, static_cast<int>(i) / w);
                const int64_t local = gid - first;
                ASSERT_EQ(layer->get_cell_atlas_coords(cell),
                          Vector2i(static_cast<int>(local % columns), static_cast<int>(local / columns)))
                    << name << " cell " << cell.x << "," << cell.y;
                // This compares whether the cell is flipped at all, not which of the three flip
                // flags is set.
                EXPECT_EQ(layer->get_cell_alternative_tile(cell) != 0, (gids[i] & 0xE0000000u) != 0);
            }
            // The loop visits cells the editor filled. The total catches cells the loader set
            // where the editor left none.
            EXPECT_EQ(layer->get_used_cells_count(), used) << name;
            all_used += used;
        }
        // Without this, a map from which neither side read a tile would pass.
        EXPECT_GT(all_used, 0);
        EXPECT_EQ(objects, zone.objects.size());
    }
}

TEST_F(TiledExamples, ANonOrthogonalExampleIsRefusedWithAClearLog) {
    const std::string rel = convert("isometric_grass_and_water.tmx");
    ASSERT_FALSE(rel.empty());
    // The capture has to exist before the load, or the refusal would be logged before anything
    // listens.
    LogCapture logs;
    const LoadedZone zone = ZoneFileLoader::load(rel, ZoneObjectClasses());
    EXPECT_FALSE(zone.ok());
    EXPECT_TRUE(logs.has(
        LogLevel::ERROR,
        "[ZoneFileLoader] " + rel + ": orientation \"isometric\" is not supported; zones are orthogonal"));
}
