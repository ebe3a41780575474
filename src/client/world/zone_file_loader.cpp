// Tiled's JSON map format as zones use it: tile layers (CSV or base64, raw, zlib or gzip) with
// flip bits as alternative tiles, tile set properties as custom data, object and group layers
// as the node tree, objects built through the registered classes.
#include "client/world/zone_file_loader.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "client/world/zone_object_classes.h"
#include "platform/core/base64.h"
#include "platform/core/content_files.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/render/texture_cache.h"
#include "platform/render/tile_map_layer.h"
#include "platform/render/tile_set.h"
#include "platform/render/tile_set_atlas_source.h"

namespace {

// Turns the text of a Tiled map into a LoadedZone: a tile set, a node tree, object records and a
// list of issues. load reads the file and passes it to parse, which gives the JSON to a Loader
// made for that one map. Tile sets are read before layers, because cells are resolved against the
// sorted sets and flipped tiles copy the custom data found there. A fault in the map as a whole
// sets the error and leaves no root, while a fault in one layer, cell or object becomes an issue
// and loading goes on. Textures wait for make_textures.
constexpr const char* TAG = "ZoneFileLoader";
// A cell is a 32-bit number with the flips in its top bits and the tile's global id (gid) below
// them: 0x80000005 is tile 5 mirrored horizontally.
constexpr uint32_t FLIP_H = 0x80000000u;
constexpr uint32_t FLIP_V = 0x40000000u;
constexpr uint32_t FLIP_D = 0x20000000u;
// Clears the top four bits, one more than the flips named above, so a cell with bit 28 set
// resolves as if that bit were not there.
constexpr uint32_t GID_MASK = 0x0FFFFFFFu;
// A tile set larger than this many tiles is not one a zone would use; it bounds what a file
// can make us allocate.
constexpr int64_t MAX_TILES_PER_SET = 1 << 16;
// Bounds the recursion of read_layers. The map's own list is depth 0, so lists down to depth 16
// are read and one at depth 17 is skipped.
constexpr int MAX_LAYER_DEPTH = 16;

// Reads a whole number, taking a real as well because JSON may write 32 as 32.0. A real is cut
// toward zero (3.7 gives 3), and a string, a missing key or a value that is not finite gives
// `def`.
int64_t int_or(const Dictionary& d, std::string_view key, int64_t def) {
    const Variant& v = d.get(key);
    if (v.is_int()) return v.as_int();
    if (!v.is_float() || !std::isfinite(v.as_float())) return def;
    // A real beyond the 64-bit range does not convert; the callers' range checks refuse it.
    constexpr double LIMIT = 9.2e18;
    // Converting a real outside the range of int64_t is undefined in C++, so it is clamped first
    // to a limit just inside that range.
    return static_cast<int64_t>(std::clamp(v.as_float(), -LIMIT, LIMIT));
}
// Unlike int_or this lets a value that is not finite through, so the callers that place things
// test the range themselves.
double num_or(const Dictionary& d, std::string_view key, double def) {
    const Variant& v = d.get(key);
    return (v.is_int() || v.is_float()) ? v.as_float() : def;
}
// An empty string that is present is returned as it is; `def` stands in for a missing key or
// another type. Callers for whom empty means missing have to test for it.
String str_or(const Dictionary& d, std::string_view key, const String& def = "") {
    const Variant& v = d.get(key);
    return v.is_string() ? v.as_string() : def;
}
bool bool_or(const Dictionary& d, std::string_view key, bool def) {
    const Variant& v = d.get(key);
    return v.is_bool() ? v.as_bool() : def;
}

// Tiled's property list [{name, type, value}] as name -> {"type", "value"}, in file order.
Dictionary property_map(const Dictionary& owner) {
    Dictionary out;
    const Variant& list = owner.get("properties");
    if (!list.is_array()) return out;
    for (const Variant& p : list.as_array()) {
        if (!p.is_dict()) continue;
        const Dictionary& pd = p.as_dict();
        const String name = str_or(pd, "name");
        if (name.empty()) continue;
        // The declared type is kept beside the value because the JSON value alone does not tell a
        // color or a file from a string. An entry without a type counts as "string", and one
        // without a value keeps a nil value.
        out.set(name, Dictionary{{"type", str_or(pd, "type", "string")}, {"value", pd.get("value")}});
    }
    return out;
}

// Inflates zlib (or, with `gzip`, gzip) data to exactly `expected` bytes.
bool inflate_exact(const std::string& in, bool gzip, size_t expected, std::string& out) {
    z_stream zs{};
    // Adding 16 to the window bits makes zlib expect a gzip header; without it the data must have
    // a zlib header.
    if (inflateInit2(&zs, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) return false;
    // The buffer gets its full size before its address is handed to zlib, since a later resize
    // could move it.
    out.assign(expected, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(expected);
    // The whole input and the whole output buffer are there, so one call with Z_FINISH has to
    // reach the end of the stream. For a layer of 4 cells `expected` is 16: a stream of 12 bytes
    // ends but produces too little, and one of 20 fills the buffer without ending.
    int rc = inflate(&zs, Z_FINISH);
    const size_t produced = expected - zs.avail_out;
    inflateEnd(&zs);
    // More data than the layer holds leaves the stream unfinished: refused, not truncated.
    return rc == Z_STREAM_END && produced == expected;
}

// One Tiled tile set as the loader resolves gids against it.
struct TileSetRef {
    // The set owns the gids from first_gid up to, but not including, first_gid + tile_count. A
    // local id is the gid minus first_gid.
    int64_t first_gid = 1;
    int64_t tile_count = 0;
    // Local ids are divided by this, so it must not be 0; read_tileset accepts values from 1 up.
    int columns = 1;
    // -1 marks an image collection, and the code below picks between the two kinds of set by
    // testing this sign.
    int source_index = -1;             // index into zone.sources for an atlas image
    std::vector<int> per_tile_source;  // image collections: local id -> zone.sources index
    std::vector<int> per_tile_local;   // image collections: local id -> tile id (ids may be sparse)
    String name;
};

// The state of reading one map. It writes into the caller's zone as it goes and keeps references
// to the zone, the classes and the options, so it must not outlive them.
class Loader {
public:
    Loader(std::string_view path, const ZoneObjectClasses& classes, const ZoneFileLoader::Options& options,
           LoadedZone& zone)
        : _path(path), _classes(classes), _options(options), _zone(zone) {}

    bool run(const Dictionary& map);

private:
    // Returns false in each case, so a check can end run with "return fail(...)".
    bool fail(const String& why) {
        _zone.error = why;
        log_error(TAG, str_format("%s: %s", _path.c_str(), why.c_str()));
        return false;
    }
    // For faults the load survives: the text goes to the log and to the zone's list, and the
    // caller decides what to skip or replace.
    void issue(const String& where, const String& what) {
        log_warning(TAG, str_format("%s: %s: %s", _path.c_str(), where.c_str(), what.c_str()));
        _zone.issues.push_back({where, what});
    }
    // Logged and listed once per load for each distinct key.
    void issue_once(const String& key, const String& where, const String& what) {
        // insert reports whether the key was new. Keys start with their kind ("gid ", "class ",
        // "property "), so a class and a layer type of the same name do not silence each other.
        if (_once.insert(key).second) issue(where, what);
    }

    // A tile set's size, column, margin or spacing value; one the loader cannot use (zero, below
    // `lo` or above `hi`) is named and replaced by `def`.
    int tile_set_value(const Dictionary& ts, std::string_view key, int64_t def, int64_t lo, int64_t hi,
                       const String& where);
    // A layer's offset; one that is not finite or moves the layer off the zone grid is named and
    // dropped, since drawing a layer far away overflows the pixel arithmetic.
    Vector2 layer_offset(const Dictionary& layer, const String& path);
    // CSV cells: a value that is not a tile id (negative, above 2^32-1, not an integer) is named
    // with its cell and left empty.
    void check_csv_cells(const Array& data, int w, const String& path, std::vector<uint32_t>& cells);
    bool read_tilesets(const Variant& list);
    bool read_tileset(const Dictionary& ts, const String& file, int64_t first_gid);
    void read_tile_entries(const Dictionary& ts, TileSetRef& ref);
    void read_animation(const Array& frames, const TileSetRef& ref, int64_t tid, int source_id,
                        Vector2i atlas);
    bool resolve_gid(uint32_t raw, int& source_id, Vector2i& atlas, int& alt);
    int alternative_for(int source_id, Vector2i atlas, uint32_t flags);
    void read_layers(const Variant& list, Node2D& parent, const String& prefix, Vector2 offset, int depth);
    void read_tile_layer(const Dictionary& layer, Node2D& parent, const String& path);
    bool layer_cells(const Dictionary& layer, const String& path, std::vector<uint32_t>& cells, int& w,
                     int& h);
    void read_objects(const Dictionary& layer, Node2D& parent, const String& path, Vector2 offset);
    void apply_properties(const ZoneObjectClass& cls, Node2D& node, const ZoneObjectRecord& rec);
    void add_custom_layer(const String& name, const String& tiled_type);

    String _path;
    const ZoneObjectClasses& _classes;
    const ZoneFileLoader::Options& _options;
    LoadedZone& _zone;
    // Sorted by first_gid once read_tilesets is done; resolve_gid depends on that order.
    std::vector<TileSetRef> _sets;
    std::set<String> _once;
};

// Checks the map's header, then builds tile sets and layers in that order. The header checks come
// before anything is allocated, and their limits are what the later casts to int and the cell
// counts rely on.
bool Loader::run(const Dictionary& map) {
    if (str_or(map, "type") != "map") return fail("not a Tiled map (its \"type\" is not \"map\")");
    const String orientation = str_or(map, "orientation", "orthogonal");
    if (orientation != "orthogonal")
        return fail(
            str_format("orientation \"%s\" is not supported; zones are orthogonal", orientation.c_str()));
    if (bool_or(map, "infinite", false))
        return fail("infinite maps are not supported; give the map a fixed size");
    const int64_t tw = int_or(map, "tilewidth", 0), th = int_or(map, "tileheight", 0);
    if (tw <= 0 || th <= 0 || tw > 4096 || th > 4096)
        return fail(str_format("tile size %lldx%lld is not usable", static_cast<long long>(tw),
                               static_cast<long long>(th)));
    // An option of 0 or less turns this check off and lets a map have its own tile size.
    if (_options.tile_size > 0 && (tw != _options.tile_size || th != _options.tile_size))
        return fail(str_format("tile size %lldx%lld, zones use %dx%d", static_cast<long long>(tw),
                               static_cast<long long>(th), _options.tile_size, _options.tile_size));
    const int64_t w = int_or(map, "width", 0), h = int_or(map, "height", 0);
    if (w <= 0 || h <= 0) return fail("the map has no size");
    if (w > _options.max_size.x || h > _options.max_size.y)
        return fail(str_format("map of %lldx%lld cells is larger than the %dx%d zone grid",
                               static_cast<long long>(w), static_cast<long long>(h), _options.max_size.x,
                               _options.max_size.y));
    _zone.size = Vector2i(static_cast<int>(w), static_cast<int>(h));
    _zone.tile_size = Vector2i(static_cast<int>(tw), static_cast<int>(th));
    _zone.tile_set = std::make_shared<TileSet>();
    _zone.tile_set->tile_size = _zone.tile_size;
    // Added before any tile set is read, so the layer exists even in a map where no tile carries
    // the property.
    _zone.tile_set->add_custom_data_layer("blocks", Variant::Type::BOOL);

    // The root's name: the map's class, else its "root_name" property, else the file's stem.
    const Dictionary props = property_map(map);
    String root_name = str_or(map, "class");
    const Dictionary& rn = props.get_dict("root_name");
    // A "root_name" property that is not empty replaces the class, so with both present the
    // property wins.
    if (rn.get("value").is_string() && !rn.get("value").as_string().empty())
        root_name = rn.get("value").as_string();
    // Takes the file name without folder and extension: "maps/FarmZone.tmj" gives "FarmZone".
    if (root_name.empty()) root_name = std::filesystem::path(_path).stem().string();
    // The length is tested first because size() - 4 would wrap around for a shorter name. A wrong
    // ending is an issue and does not stop the load.
    if (root_name.size() < 4 || root_name.compare(root_name.size() - 4, 4, "Zone") != 0)
        issue("map", str_format("root name \"%s\" does not end in \"Zone\"", root_name.c_str()));
    _zone.root_name = root_name;
    _zone.root = std::make_unique<Node2D>(root_name);

    if (!read_tilesets(map.get("tilesets"))) {
        // The root was made above; dropping it keeps the rule that a zone with an error has no
        // tree.
        _zone.root.reset();
        return false;
    }
    read_layers(map.get("layers"), *_zone.root, "", Vector2(), 0);
    if (!_zone.root->get_node_or_null("GroundLayer")) issue("map", "there is no GroundLayer");
    return true;
}

// Picks the type of a custom data layer from a Tiled property type. An "object" property holds an
// object's id, hence INT; types without a case here, such as "color" and "file", are kept as
// strings.
void Loader::add_custom_layer(const String& name, const String& tiled_type) {
    Variant::Type t = Variant::Type::STRING;
    if (tiled_type == "bool")
        t = Variant::Type::BOOL;
    else if (tiled_type == "int" || tiled_type == "object")
        t = Variant::Type::INT;
    else if (tiled_type == "float")
        t = Variant::Type::FLOAT;
    _zone.tile_set->add_custom_data_layer(name, t);
}

// Reads the sets embedded in the map and those in files of their own. A single set that cannot be
// read is an issue and is left out, and cells that use its gids are then reported by
// read_tile_layer; a "tilesets" value that is no list fails the whole map.
bool Loader::read_tilesets(const Variant& list) {
    if (list.is_nil()) return true;
    if (!list.is_array()) return fail("\"tilesets\" is not a list");
    for (const Variant& entry : list.as_array()) {
        if (!entry.is_dict()) {
            issue("tilesets", "an entry is not a tile set");
            continue;
        }
        const Dictionary& e = entry.as_dict();
        // The default of 0 fails the test below, so an entry without "firstgid" is reported like
        // one with a bad value.
        const int64_t first_gid = int_or(e, "firstgid", 0);
        if (first_gid < 1 || first_gid > static_cast<int64_t>(GID_MASK)) {
            issue("tilesets", "a tile set has no usable \"firstgid\"");
            continue;
        }
        const String source = str_or(e, "source");
        if (source.empty()) {
            // The tile set is written into the map itself. The empty file name tells read_tileset
            // to resolve image paths from the map's folder.
            read_tileset(e, "", first_gid);
            continue;
        }
        const String file = ZoneFileLoader::join_relative(_path, source);
        const String where = str_format("tile set \"%s\"", source.c_str());
        if (file.empty()) {
            issue(where, "the path leaves the content root");
            continue;
        }
        const auto text = ContentFiles::read_text(file, ZoneFileLoader::MAX_FILE_BYTES);
        if (!text) {
            issue(where, str_format("unknown tile source: %s cannot be read", file.c_str()));
            continue;
        }
        const auto parsed = Json::parse(*text);
        if (!parsed || !parsed->is_dict()) {
            issue(where, str_format("unknown tile source: %s is not a JSON tile set", file.c_str()));
            continue;
        }
        read_tileset(parsed->as_dict(), file, first_gid);
    }
    // Sorted by first gid whatever order the map lists them in, because resolve_gid stops at the
    // first set that starts above the gid it looks for.
    std::sort(_sets.begin(), _sets.end(),
              [](const TileSetRef& a, const TileSetRef& b) { return a.first_gid < b.first_gid; });
    return true;
}

// Registers one tile set, either a single image cut into a grid or a collection with an image per
// tile. It returns false before anything has been added to the zone, so a refused set leaves no
// sources behind.
bool Loader::read_tileset(const Dictionary& ts, const String& file, int64_t first_gid) {
    TileSetRef ref;
    ref.first_gid = first_gid;
    ref.name = str_or(ts, "name", file);
    const String where = str_format("tile set \"%s\"", ref.name.c_str());
    // Image paths are relative to the file that names them, which is the tile set's own file when
    // it has one.
    const String base = file.empty() ? _path : file;
    ref.tile_count = int_or(ts, "tilecount", 0);
    // This count drives the loop that creates tiles and the size of the collection table, so it is
    // bounded before either is reached.
    if (ref.tile_count < 0 || ref.tile_count > MAX_TILES_PER_SET) {
        issue(where, "its tile count is not usable");
        return false;
    }
    const String image = str_or(ts, "image");
    if (!image.empty()) {
        ref.columns = tile_set_value(ts, "columns", 1, 1, MAX_TILES_PER_SET, where);
        auto src = std::make_shared<TileSetAtlasSource>();
        src->texture_region_size =
            Vector2i(tile_set_value(ts, "tilewidth", _zone.tile_size.x, 1, 4096, where),
                     tile_set_value(ts, "tileheight", _zone.tile_size.y, 1, 4096, where));
        const int margin = tile_set_value(ts, "margin", 0, 0, 4096, where);
        const int spacing = tile_set_value(ts, "spacing", 0, 0, 4096, where);
        src->margins = Vector2i(margin, margin);
        src->separation = Vector2i(spacing, spacing);
        // Tiles are numbered row by row: with 4 columns, tile 6 is column 2, row 1. Counting up to
        // tile_count and not to a full grid leaves the unused end of the last row without tiles.
        for (int64_t i = 0; i < ref.tile_count; ++i)
            src->create_tile(Vector2i(static_cast<int>(i % ref.columns), static_cast<int>(i / ref.columns)));
        const int id = _zone.tile_set->add_source(src);
        const String resolved = ZoneFileLoader::join_relative(base, image);
        // The source stays registered with an empty image path. Its cells still resolve and keep
        // their custom data; make_textures just passes it by.
        if (resolved.empty())
            issue(where, str_format("image path \"%s\" leaves the content root", image.c_str()));
        // Taken before the push, so it is the index of the entry added next. This index into
        // zone.sources is a different number from `id`, which the TileSet gave out and the cells
        // use.
        ref.source_index = static_cast<int>(_zone.sources.size());
        _zone.sources.push_back({id, ref.name, file, resolved, src});
    } else {
        // A tile set of separate images: each tile is an atlas of its own.
        ref.per_tile_source.assign(static_cast<size_t>(ref.tile_count), -1);
        const Variant& tiles = ts.get("tiles");
        if (tiles.is_array()) {
            for (const Variant& t : tiles.as_array()) {
                if (!t.is_dict()) continue;
                const Dictionary& td = t.as_dict();
                const int64_t tid = int_or(td, "id", -1);
                const String img = str_or(td, "image");
                // An id without an image keeps the -1 from above, and a cell that uses it is
                // reported as an unknown tile.
                if (tid < 0 || tid >= ref.tile_count || img.empty()) continue;
                auto src = std::make_shared<TileSetAtlasSource>();
                const String tile_where =
                    str_format("%s tile %lld", where.c_str(), static_cast<long long>(tid));
                // The region is the whole image, since the single tile of this atlas at (0, 0) has
                // to show all of it.
                src->texture_region_size =
                    Vector2i(tile_set_value(td, "imagewidth", _zone.tile_size.x, 1, 4096, tile_where),
                             tile_set_value(td, "imageheight", _zone.tile_size.y, 1, 4096, tile_where));
                src->create_tile(Vector2i(0, 0));
                const int id = _zone.tile_set->add_source(src);
                const String resolved = ZoneFileLoader::join_relative(base, img);
                if (resolved.empty())
                    issue(where, str_format("image path \"%s\" leaves the content root", img.c_str()));
                ref.per_tile_source[static_cast<size_t>(tid)] = static_cast<int>(_zone.sources.size());
                _zone.sources.push_back({id, ref.name, file, resolved, src});
            }
        }
    }
    // Runs once the sources exist, since it looks the tiles up through them, and before the push,
    // which moves `ref` away.
    read_tile_entries(ts, ref);
    _sets.push_back(std::move(ref));
    return true;
}

// Tile properties become custom data; animations are listed for the renderer.
void Loader::read_tile_entries(const Dictionary& ts, TileSetRef& ref) {
    const Variant& tiles = ts.get("tiles");
    if (!tiles.is_array()) return;
    for (const Variant& t : tiles.as_array()) {
        if (!t.is_dict()) continue;
        const Dictionary& td = t.as_dict();
        const int64_t tid = int_or(td, "id", -1);
        if (tid < 0 || tid >= ref.tile_count) continue;
        // A tile of a collection has its own source and sits at (0, 0) in it; a tile of an atlas
        // shares the set's source and is found by its column and row.
        const int idx =
            ref.source_index >= 0 ? ref.source_index : ref.per_tile_source[static_cast<size_t>(tid)];
        if (idx < 0) continue;
        const int source_id = _zone.sources[static_cast<size_t>(idx)].source_id;
        const Vector2i atlas = ref.source_index >= 0 ? Vector2i(static_cast<int>(tid % ref.columns),
                                                                static_cast<int>(tid / ref.columns))
                                                     : Vector2i(0, 0);
        TileSetAtlasSource* src = _zone.tile_set->get_source(source_id);
        // Alternative 0 is the unflipped tile. Custom data goes there before any layer is read,
        // because alternative_for copies it once, when a flipped version is first made.
        TileData* data = src ? src->get_tile_data(atlas, 0) : nullptr;
        if (!data) continue;
        const Dictionary props = property_map(td);
        for (const auto& [k, v] : props) {
            const String name = k.as_string();
            const Dictionary& pv = v.as_dict();
            // The layer has to exist before a tile can hold a value in it, so it is added on the
            // way.
            add_custom_layer(name, pv.get_string("type"));
            Variant value = pv.get("value");
            // JSON may write a float property of 2.0 as 2, which arrives as an integer. The
            // layer's type is asked for, and not the property's own, because that is the type the
            // value has to fit.
            if (value.is_int() &&
                _zone.tile_set->get_custom_data_layer_type(
                    _zone.tile_set->get_custom_data_layer_by_name(name)) == Variant::Type::FLOAT)
                value = Variant(value.as_float());
            if (!data->set_custom_data(name, value))
                issue(str_format("tile set \"%s\" tile %lld", ref.name.c_str(), static_cast<long long>(tid)),
                      str_format("property \"%s\" has the wrong type", name.c_str()));
        }
        const Variant& anim = td.get("animation");
        // Frames are places within one atlas, so the tiles of an image collection get no
        // animation.
        if (anim.is_array() && ref.source_index >= 0)
            read_animation(anim.as_array(), ref, tid, source_id, atlas);
    }
}

// A frame the renderer cannot show is left out and named, so an author learns why a tile stands
// still; a bad duration is named and the frame kept at the default.
void Loader::read_animation(const Array& frames, const TileSetRef& ref, int64_t tid, int source_id,
                            Vector2i atlas) {
    const String where =
        str_format("tile set \"%s\" tile %lld animation", ref.name.c_str(), static_cast<long long>(tid));
    ZoneTileAnimation a{source_id, atlas, {}};
    for (size_t i = 0; i < frames.size(); ++i) {
        // A frame that is not an object is read as an empty one, so it has no "tileid" and is
        // named by the check below like any other bad frame.
        static const Dictionary NONE;
        const Dictionary& f = frames[i].is_dict() ? frames[i].as_dict() : NONE;
        const Variant& id = f.get("tileid");
        if (!id.is_int() || id.as_int() < 0 || id.as_int() >= ref.tile_count) {
            issue(where,
                  str_format("frame %zu: \"tileid\" must be a tile of this set, an integer from 0 to %lld", i,
                             static_cast<long long>(ref.tile_count - 1)));
            continue;
        }
        const Variant& duration = f.get("duration");
        int64_t ms = 100;
        // A missing duration takes the 100 ms without an issue; a present one that is zero,
        // negative or not an integer is named and takes the same 100 ms.
        if (!duration.is_nil() && (!duration.is_int() || duration.as_int() <= 0))
            issue(where,
                  str_format("frame %zu: \"duration\" must be a positive whole number of milliseconds", i));
        else if (duration.is_int())
            ms = duration.as_int();
        const int64_t frame_id = id.as_int();
        // The duration is held between 1 ms and 600000 ms, ten minutes; this also makes the cast
        // to int fit. A longer one is shortened without an issue.
        a.frames.push_back(
            {Vector2i(static_cast<int>(frame_id % ref.columns), static_cast<int>(frame_id / ref.columns)),
             static_cast<int>(std::clamp<int64_t>(ms, 1, 600000))});
    }
    // With no usable frame left the tile is not listed and stays still.
    if (!a.frames.empty()) _zone.animations.push_back(std::move(a));
}

// Turns a raw cell into what set_cell needs; the outputs count only when it returns true. Example:
// sets start at 1 (100 tiles, 10 columns) and at 101. Raw 0x80000019 is gid 25 with the horizontal
// flip, so the first set is taken, the local id is 24, the atlas place is (4, 2) and the
// alternative is 1.
bool Loader::resolve_gid(uint32_t raw, int& source_id, Vector2i& atlas, int& alt) {
    const uint32_t gid = raw & GID_MASK;
    if (gid == 0) return false;
    const TileSetRef* set = nullptr;
    // Leaves `set` at the last one that starts at or below the gid. This is right only while the
    // sets are in ascending order.
    for (const TileSetRef& s : _sets) {
        if (s.first_gid <= gid)
            set = &s;
        else
            break;
    }
    if (!set) return false;
    const int64_t local = static_cast<int64_t>(gid) - set->first_gid;
    // The gid lies in a gap after the set's last tile, for instance where a tile set was left out.
    // It is refused so that it does not show a tile of the set before the gap.
    if (local >= set->tile_count) return false;
    int idx = set->source_index;
    if (idx >= 0) {
        atlas = Vector2i(static_cast<int>(local % set->columns), static_cast<int>(local / set->columns));
    } else {
        idx = set->per_tile_source[static_cast<size_t>(local)];
        atlas = Vector2i(0, 0);
    }
    if (idx < 0) return false;
    source_id = _zone.sources[static_cast<size_t>(idx)].source_id;
    alt = alternative_for(source_id, atlas, raw & (FLIP_H | FLIP_V | FLIP_D));
    return true;
}

// Each flip combination is one alternative: 1 horizontal, 2 vertical, 4 diagonal (transpose),
// summed; it copies the tile's custom data so "blocks" holds for a mirrored wall too.
int Loader::alternative_for(int source_id, Vector2i atlas, uint32_t flags) {
    // An unflipped cell uses the tile itself, which is alternative 0. The sums below start at 1,
    // so they never collide with it.
    if (flags == 0) return 0;
    // A cell flipped horizontally and diagonally gives 1 + 4 = 5; the seven combinations take the
    // numbers 1 to 7.
    const int alt = ((flags & FLIP_H) ? 1 : 0) | ((flags & FLIP_V) ? 2 : 0) | ((flags & FLIP_D) ? 4 : 0);
    TileSetAtlasSource* src = _zone.tile_set->get_source(source_id);
    if (!src) return 0;
    // Made the first time a cell needs it and then shared by later cells, since the tile set is
    // common to the layers of the zone.
    if (!src->has_alternative_tile(atlas, alt)) {
        // If the alternative cannot be made, the cell falls back to the unflipped tile and is not
        // lost.
        if (src->create_alternative_tile(atlas, alt) < 0) return 0;
        TileData* d = src->get_tile_data(atlas, alt);
        const TileData* base = src->get_tile_data(atlas, 0);
        d->flip_h = (flags & FLIP_H) != 0;
        d->flip_v = (flags & FLIP_V) != 0;
        d->transpose = (flags & FLIP_D) != 0;
        if (base) {
            d->modulate = base->modulate;
            // Copies what the tile holds at this moment; custom data set on the base tile later
            // would not reach the flipped one.
            for (int i = 0; i < _zone.tile_set->get_custom_data_layers_count(); ++i) {
                const Variant v = base->get_custom_data_by_layer_id(i);
                d->set_custom_data(_zone.tile_set->get_custom_data_layer_name(i), v);
            }
        }
    }
    return alt;
}

// A missing key gives the default silently, while a key that is present but unusable is named in
// an issue, so an author hears about "columns": 0 but not about a margin left out.
int Loader::tile_set_value(const Dictionary& ts, std::string_view key, int64_t def, int64_t lo, int64_t hi,
                           const String& where) {
    if (!ts.has(key)) return static_cast<int>(def);
    const Variant& v = ts.get(key);
    // int_or would cut 16.5 down to 16 and hide the mistake, so wholeness is tested on the value
    // itself; 16.0 passes.
    const bool whole = v.is_int() || (v.is_float() && std::isfinite(v.as_float()) &&
                                      v.as_float() == std::floor(v.as_float()));
    const int64_t n = int_or(ts, key, def);
    if (whole && n >= lo && n <= hi) return static_cast<int>(n);
    issue(where, str_format("its %.*s %s is not usable; %lld is used", static_cast<int>(key.size()),
                            key.data(), log_clip(v.to_string(), 40).c_str(), static_cast<long long>(def)));
    return static_cast<int>(def);
}

// An offset may reach one full map size in each direction: a map of 10 by 5 tiles of 32 pixels
// takes x from -320 to 320 and y from -160 to 160. An axis beyond its limit drops both.
Vector2 Loader::layer_offset(const Dictionary& layer, const String& path) {
    const Vector2 px(num_or(layer, "offsetx", 0.0), num_or(layer, "offsety", 0.0));
    const double gw = static_cast<double>(_zone.size.x) * _zone.tile_size.x;
    const double gh = static_cast<double>(_zone.size.y) * _zone.tile_size.y;
    // Written as "inside" so that a NaN fails it too.
    if (std::abs(px.x) <= gw && std::abs(px.y) <= gh) return px;
    issue(path, str_format("the layer's offset (%g, %g) moves it outside the zone grid; (0, 0) is used", px.x,
                           px.y));
    return Vector2();
}

void Loader::check_csv_cells(const Array& data, int w, const String& path, std::vector<uint32_t>& cells) {
    // Starts with each cell empty and keeps the size of the data, so a bad value leaves a hole and
    // does not shift the cells after it. Index 25 in a layer 10 wide is cell (5, 2).
    cells.assign(data.size(), 0);
    size_t bad = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        const Variant& v = data[i];
        // The range is the full 32 bits and not the gid range, because the flip bits belong to the
        // value.
        if (v.is_int() && v.as_int() >= 0 && v.as_int() <= 0xFFFFFFFFll) {
            cells[i] = static_cast<uint32_t>(v.as_int());
            continue;
        }
        // The first is named with its cell; a layer full of them is one problem, not thousands.
        if (bad++ == 0)
            issue(str_format("%s cell (%zu, %zu)", path.c_str(), i % static_cast<size_t>(w),
                             i / static_cast<size_t>(w)),
                  str_format(
                      "%s is not a tile id (a whole number from 0 to 4294967295); the cell is left empty",
                      log_clip(v.to_string(), 40).c_str()));
    }
    // The count includes the first bad cell, which has already been named above.
    if (bad > 1) issue(path, str_format("%zu cells hold no tile id and are left empty", bad));
}

// Walks a list of layers and calls itself for groups. `parent` receives the nodes, whose positions
// are relative to it, while `offset` is the sum of the shifts so far and serves the object
// records, which hold positions in the whole zone. `prefix` builds the path used in messages.
void Loader::read_layers(const Variant& list, Node2D& parent, const String& prefix, Vector2 offset,
                         int depth) {
    if (!list.is_array()) return;
    if (depth > MAX_LAYER_DEPTH) {
        issue(prefix, "groups are nested too deeply; the rest is skipped");
        return;
    }
    for (const Variant& entry : list.as_array()) {
        if (!entry.is_dict()) continue;
        const Dictionary& layer = entry.as_dict();
        const String type = str_or(layer, "type");
        const String name = str_or(layer, "name", type);
        const String path = prefix.empty() ? name : prefix + "/" + name;
        if (type == "tilelayer") {
            read_tile_layer(layer, parent, path);
        } else if (type == "objectgroup" || type == "group") {
            const Vector2 shift = layer_offset(layer, path);
            auto container = std::make_unique<Node2D>(name);
            container->position = shift;
            container->set_visible(bool_or(layer, "visible", true));
            container->modulate.a = static_cast<float>(std::clamp(num_or(layer, "opacity", 1.0), 0.0, 1.0));
            const Dictionary props = property_map(layer);
            const Dictionary& z = props.get_dict("z_index");
            if (z.get("value").is_int())
                container->z_index =
                    static_cast<int>(std::clamp<int64_t>(z.get("value").as_int(), -4096, 4096));
            // The container now belongs to the parent; the returned pointer is how its children
            // are still added to it.
            Node2D* c = parent.add_child(std::move(container));
            // Each level adds its own shift: an object layer shifted by (0, 16) inside a group
            // shifted by (32, 0) passes on (32, 16), while the two nodes keep their own shares.
            if (type == "group")
                read_layers(layer.get("layers"), *c, path, offset + shift, depth + 1);
            else
                read_objects(layer, *c, path, offset + shift);
        } else {
            // Keyed by type, so ten image layers give one issue, filed under the first one's path.
            issue_once("layer type " + type, path,
                       str_format("layers of type \"%s\" are skipped", type.c_str()));
        }
    }
}

// Fills `cells` row by row with the raw 32-bit values of a layer and sets its size. On false an
// issue has been listed and the cells must not be used.
bool Loader::layer_cells(const Dictionary& layer, const String& path, std::vector<uint32_t>& cells, int& w,
                         int& h) {
    // A layer without a size of its own is as large as the map. A smaller one is accepted and
    // fills the top-left part.
    const int64_t lw = int_or(layer, "width", _zone.size.x), lh = int_or(layer, "height", _zone.size.y);
    if (lw <= 0 || lh <= 0 || lw > _zone.size.x || lh > _zone.size.y) {
        issue(path, "the layer's size lies outside the zone grid; the layer is skipped");
        return false;
    }
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    const Variant& data = layer.get("data");
    const String encoding = str_or(layer, "encoding", "csv");
    if (encoding == "csv" && data.is_array()) {
        // Alike for both encodings: data of another size than the layer is refused whole.
        const Array& a = data.as_array();
        // Cells are found by y * w + x, so data of the wrong length would read past its end or put
        // rows in the wrong place.
        if (a.size() != count) {
            issue(path, str_format("the layer's data holds %zu cells, not its %dx%d; the layer is skipped",
                                   a.size(), w, h));
            return false;
        }
        check_csv_cells(a, w, path, cells);
        return true;
    }
    if (encoding == "base64" && data.is_string()) {
        std::string raw;
        if (!Base64::decode(data.as_string(), raw)) {
            issue(path, "the layer's base64 data does not decode; the layer is skipped");
            return false;
        }
        const String compression = str_or(layer, "compression");
        std::string bytes;
        if (compression.empty()) {
            bytes = std::move(raw);
        } else if (compression == "zlib" || compression == "gzip") {
            // Each cell takes 4 bytes, so a layer of 160 by 128 must inflate to exactly 81920
            // bytes.
            if (!inflate_exact(raw, compression == "gzip", count * 4, bytes)) {
                issue(path, str_format(
                                "the layer's %s data does not inflate to its %zu cells; the layer is skipped",
                                compression.c_str(), count));
                return false;
            }
        } else {
            issue(path, str_format("compression \"%s\" is not supported; the layer is skipped",
                                   compression.c_str()));
            return false;
        }
        // Needed for uncompressed data, whose length nothing has tested yet; inflated data has
        // passed the same test already. The loop below reads 4 bytes for each cell without looking
        // back at the size.
        if (bytes.size() != count * 4) {
            issue(path,
                  str_format("the layer's data holds %zu bytes, not the %zu of its %dx%d cells; the layer "
                             "is skipped",
                             bytes.size(), count * 4, w, h));
            return false;
        }
        cells.resize(count);
        for (size_t i = 0; i < count; ++i) {
            // Read as unsigned, since a plain char of 0x80 or more could be negative and fill the
            // upper bits of the sum.
            const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i * 4);
            // The bytes are stored lowest first: 05 00 00 80 gives 0x80000005. Putting them
            // together by shifts gives the same number on a machine of either byte order.
            cells[i] = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                       (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        }
        return true;
    }
    issue(path, "the layer has no data this loader reads; the layer is skipped");
    return false;
}

void Loader::read_tile_layer(const Dictionary& layer, Node2D& parent, const String& path) {
    const String name = str_or(layer, "name", "TileLayer");
    auto tl = std::make_unique<TileMapLayer>(name);
    tl->set_tile_set(_zone.tile_set);
    tl->position = layer_offset(layer, path);
    tl->set_visible(bool_or(layer, "visible", true));
    tl->modulate.a = static_cast<float>(std::clamp(num_or(layer, "opacity", 1.0), 0.0, 1.0));
    // Canopies are drawn over the characters standing under them unless the file says otherwise.
    tl->z_index = name == "OverlayLayer" ? 1 : 0;
    const Dictionary props = property_map(layer);
    const Dictionary& z = props.get_dict("z_index");
    // A z_index property of the layer replaces the default chosen above, so an author can also put
    // the overlay back to 0.
    if (z.get("value").is_int())
        tl->z_index = static_cast<int>(std::clamp<int64_t>(z.get("value").as_int(), -4096, 4096));

    std::vector<uint32_t> cells;
    int w = 0, h = 0;
    // A layer whose cells cannot be read is still added to the tree, only empty, so a lookup by
    // its name finds a node.
    if (layer_cells(layer, path, cells, w, h)) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t raw = cells[static_cast<size_t>(y) * w + x];
                // Tested after masking, so a cell that holds nothing but flip bits counts as empty
                // and gives no issue.
                if ((raw & GID_MASK) == 0) continue;
                int source = -1, alt = 0;
                Vector2i atlas;
                if (!resolve_gid(raw, source, atlas, alt)) {
                    // The key holds the layer and the gid, so a missing tile painted a thousand
                    // times in one layer is listed once, with its first cell, and again for
                    // another layer.
                    issue_once(str_format("gid %s %u", path.c_str(), raw & GID_MASK),
                               str_format("%s cell (%d, %d)", path.c_str(), x, y),
                               str_format("unknown tile source: tile %u is in no tile set", raw & GID_MASK));
                    continue;
                }
                tl->set_cell(Vector2i(x, y), source, atlas, alt);
            }
        }
    }
    parent.add_child(std::move(tl));
}

// Adds a record to the zone for each object in the list and a node to the tree for those that can
// be built. The record is kept even when the node is not, with `created` unset, so that later
// checks can still read its properties.
void Loader::read_objects(const Dictionary& layer, Node2D& parent, const String& path, Vector2 offset) {
    const Variant& list = layer.get("objects");
    if (!list.is_array()) return;
    for (const Variant& entry : list.as_array()) {
        if (!entry.is_dict()) continue;
        const Dictionary& o = entry.as_dict();
        ZoneObjectRecord rec;
        rec.id = static_cast<int>(std::clamp<int64_t>(int_or(o, "id", 0), INT32_MIN, INT32_MAX));
        rec.name = str_or(o, "name");
        // Older files call the class "type".
        rec.class_name = str_or(o, "class", str_or(o, "type"));
        // str_or uses its default when "class" is missing; this line covers a "class" that is
        // present but empty.
        if (rec.class_name.empty()) rec.class_name = str_or(o, "type");
        rec.layer = path;
        rec.size = Vector2(num_or(o, "width", 0.0), num_or(o, "height", 0.0));
        const int64_t gid = int_or(o, "gid", 0);
        // The flip bits stay in the record's gid; the value is not masked here. A gid that does
        // not fit 32 bits counts as none, so the object is then placed as a plain one.
        rec.gid = gid > 0 && gid <= 0xFFFFFFFFll ? static_cast<uint32_t>(gid) : 0;
        Vector2 local(num_or(o, "x", 0.0), num_or(o, "y", 0.0));
        // A tile object stands on its bottom-left corner; props stand on their bottom centre.
        if (rec.gid != 0) local.x += rec.size.x / 2.0;
        // The record's position counts from the zone's origin, while the node below gets `local`,
        // because its parents already carry the offset.
        rec.position = offset + local;
        rec.properties = property_map(o);
        // Built now because the record is moved into the zone's list on several paths below.
        const String where =
            str_format("object \"%s\" (id %d) in %s", rec.name.c_str(), rec.id, path.c_str());
        const double gw = _zone.size.x * _zone.tile_size.x, gh = _zone.size.y * _zone.tile_size.y;
        // The far edges count as inside. An object past them but within twice the grid is named
        // here and still built; one beyond that is skipped below.
        if (!(rec.position.x >= 0 && rec.position.y >= 0 && rec.position.x <= gw && rec.position.y <= gh))
            issue(where, str_format("its position (%g, %g) lies outside the zone grid", rec.position.x,
                                    rec.position.y));
        // Like a layer far off, a prop there would overflow the pixel arithmetic when drawn.
        if (!(std::abs(rec.position.x) <= 2 * gw && std::abs(rec.position.y) <= 2 * gh)) {
            issue(where, "it lies too far from the zone grid to be drawn; the object is skipped");
            _zone.objects.push_back(std::move(rec));
            continue;
        }
        const ZoneObjectClass* cls = _classes.find(rec.class_name);
        if (!cls) {
            issue_once("class " + rec.class_name, where,
                       rec.class_name.empty() ? String("an object without a class is skipped")
                                              : str_format("unknown class \"%s\"; its objects are skipped",
                                                           rec.class_name.c_str()));
            _zone.objects.push_back(std::move(rec));
            continue;
        }
        std::unique_ptr<Node2D> node = cls->create();
        // The class gave no node, so just the record remains; no issue is listed here.
        if (!node) {
            _zone.objects.push_back(std::move(rec));
            continue;
        }
        node->set_name(rec.name.empty() ? cls->name : rec.name);
        node->position = local;
        node->set_visible(bool_or(o, "visible", true));
        // Applied after the name, position and visibility are set and before the node joins the
        // tree, so the node enters it with its fields filled in.
        apply_properties(*cls, *node, rec);
        rec.created = true;
        parent.add_child(std::move(node));
        _zone.objects.push_back(std::move(rec));
    }
}

// Sets the object's properties on its node through the fields of its class. One the class does not
// know is named once per class and property; one whose value does not convert is named for each
// object, and the node keeps the value it was created with.
void Loader::apply_properties(const ZoneObjectClass& cls, Node2D& node, const ZoneObjectRecord& rec) {
    const String where =
        str_format("object \"%s\" (id %d) in %s", rec.name.c_str(), rec.id, rec.layer.c_str());
    for (const auto& [k, v] : rec.properties) {
        const String name = k.as_string();
        const Dictionary& pv = v.as_dict();
        const ZoneField* f = cls.find_field(name);
        if (!f) {
            issue_once(
                "property " + cls.name + "." + name, where,
                str_format("%s has no property \"%s\"; it is skipped", cls.name.c_str(), name.c_str()));
            continue;
        }
        const auto value = ZoneObjectClasses::convert(f->type, pv.get_string("type"), pv.get("value"));
        if (!value) {
            issue(where, str_format("property \"%s\" must be a %s; it keeps its default", name.c_str(),
                                    ZoneObjectClasses::type_name(f->type)));
            continue;
        }
        f->apply(node, *value);
    }
}

}  // namespace

// Finds the file below the content root and reads it for parse. Failure comes back as a zone with
// its error set and no root, so callers test the zone and catch nothing.
LoadedZone ZoneFileLoader::load(std::string_view path, const ZoneObjectClasses& classes,
                                const Options& options) {
    LoadedZone zone;
    const std::string full = ContentFiles::resolve(path);
    std::error_code ec;
    // The size is asked for before reading, so a file that is too large gets its own message. The
    // error_code form reports a failure in `ec` and does not throw.
    const auto size = full.empty() ? 0 : std::filesystem::file_size(full, ec);
    if (full.empty() || ec) {
        zone.error = "the file cannot be read";
        log_error(TAG,
                  str_format("%.*s: %s", static_cast<int>(path.size()), path.data(), zone.error.c_str()));
        return zone;
    }
    if (size > MAX_FILE_BYTES) {
        // Shifting right by 20 divides by 1048576 and so turns bytes into MiB.
        zone.error = str_format("the file is larger than %zu MiB", MAX_FILE_BYTES >> 20);
        log_error(TAG,
                  str_format("%.*s: %s", static_cast<int>(path.size()), path.data(), zone.error.c_str()));
        return zone;
    }
    const auto text = ContentFiles::read_text(path, MAX_FILE_BYTES);
    if (!text) {
        zone.error = "the file cannot be read";
        log_error(TAG,
                  str_format("%.*s: %s", static_cast<int>(path.size()), path.data(), zone.error.c_str()));
        return zone;
    }
    return parse(*text, path, classes, options);
}

// Builds a zone from text already in memory. `path` is not opened here, but it names the zone in
// the log, gives the fallback root name and is the starting point for tile set and image paths.
LoadedZone ZoneFileLoader::parse(std::string_view text, std::string_view path,
                                 const ZoneObjectClasses& classes, const Options& options) {
    LoadedZone zone;
    const String p(path);
    // Repeats the limit for callers that come here without going through load.
    if (text.size() > MAX_FILE_BYTES) {
        zone.error = str_format("the file is larger than %zu MiB", MAX_FILE_BYTES >> 20);
        log_error(TAG, str_format("%s: %s", p.c_str(), zone.error.c_str()));
        return zone;
    }
    const auto parsed = Json::parse(text);
    if (!parsed) {
        zone.error = "not JSON";
        log_error(TAG, str_format("%s: %s", p.c_str(), zone.error.c_str()));
        return zone;
    }
    if (!parsed->is_dict()) {
        zone.error = "not a Tiled map (the top level is not an object)";
        log_error(TAG, str_format("%s: %s", p.c_str(), zone.error.c_str()));
        return zone;
    }
    Loader loader(p, classes, options, zone);
    // Whatever stage failed, the caller gets no half-built tree; the error and the issues found so
    // far stay in the zone.
    if (!loader.run(parsed->as_dict())) zone.root.reset();
    return zone;
}

// Kept apart from loading, so a zone can be read and checked without touching its images. A source
// whose image path was refused has an empty path and stays without a texture.
void ZoneFileLoader::make_textures(LoadedZone& zone) {
    for (ZoneTileSource& s : zone.sources) {
        if (s.source && !s.image.empty()) s.source->texture = TextureCache::get(s.image);
    }
}

// Resolves `rel` against the folder of the file `from` and returns a path below the content root,
// or an empty string if there is none. From "maps/farm/A.tmj", "../tiles/b.tsj" starts with the
// parts maps and farm, drops farm and gives "maps/tiles/b.tsj".
String ZoneFileLoader::join_relative(std::string_view from, std::string_view rel) {
    // Absolute paths, backslashes and embedded zero bytes are refused outright, so splitting on
    // '/' below sees each separator.
    if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string_view::npos ||
        rel.find('\0') != std::string_view::npos)
        return "";
    std::vector<std::string_view> parts;
    const size_t slash = from.rfind('/');
    std::string_view dir = slash == std::string_view::npos ? std::string_view() : from.substr(0, slash);
    auto push = [&](std::string_view path) {
        size_t start = 0;
        // The bound includes the end, so an empty folder makes one pass with an empty part. After
        // the last part `start` is size() + 1, which ends the loop.
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            const std::string_view part = path.substr(start, end - start);
            if (part == "..") {
                // Nothing is left to step out of, so the path would climb above the content root.
                // It is refused and not stopped at the root.
                if (parts.empty()) return false;
                parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            start = end + 1;
        }
        return true;
    };
    // The folder goes first, since the ".." parts of `rel` take away what it pushed. An empty
    // result means the path names the content root itself, which is no file.
    if (!push(dir) || !push(rel) || parts.empty()) return "";
    String out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    return out;
}
