// The zone checks; loading goes through the same loader the game uses, so what it reports is
// what the game would meet.
#include "client/world/zone_check.h"

#include <cmath>
#include <map>
#include <set>

#include "client/world/zone_file_loader.h"
#include "client/world/zone_names.h"
#include "client/world/zone_object_classes.h"
#include "client/world/zone_scene_paths.h"
#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "platform/render/tile_map_layer.h"
#include "shared/farming_db.h"
#include "shared/resource_kind_db.h"
#include "shared/station_db.h"
#include "shared/villager_appearance.h"
#include "shared/world_map.h"

namespace {

// Runs the zones of the zone table through the loader and compares what comes out with the data
// files, gathering problems as text. One ZoneChecker serves the whole run and appends to the
// caller's list; its zone id and file name change with each zone, while the NPC names it has met
// stay. For a zone the loader's own issues come first, then the root name, the assets, the created
// objects against their records, and last the tree canopies against the overlay layer. A zone that
// is missing or does not load ends there, and the next one follows.
constexpr int TILE = 32;

// One entry of a zone's resource file, in tile coordinates. The footprint holds absolute tiles,
// not offsets from `tile`, since check_canopies compares the two directly.
struct ResourceEntry {
    Vector2i tile;
    std::string type;
    std::vector<Vector2i> footprint;
};

// Properties are stored as name -> {"type", "value"}, so the value sits one level down. A property
// that is absent or not a string gives `def`, which lets the callers compare the value an object
// has when its author left the field out.
String prop_string(const ZoneObjectRecord& rec, std::string_view name, const String& def = "") {
    const Variant& v = rec.properties.get_dict(name).get("value");
    return v.is_string() ? v.as_string() : def;
}

// The tile holding a prop's bottom-centre pixel row.
Vector2i anchor_of(Vector2 position) {
    // The pixel above the bottom edge decides the row, so a prop standing exactly on a tile border
    // belongs to the tile above it: (48, 64) gives column 1 and row floor(63 / 32) = 1, where
    // tile_of gives row 2. Flooring before the cast keeps -5 in tile -1 instead of tile 0.
    return Vector2i(static_cast<int>(std::floor(position.x / TILE)),
                    static_cast<int>(std::floor((position.y - 1) / TILE)));
}

Vector2i tile_of(Vector2 position) {
    return Vector2i(static_cast<int>(std::floor(position.x / TILE)),
                    static_cast<int>(std::floor(position.y / TILE)));
}

// The zone grid is 160 by 128 tiles, so (159, 127) is the last tile inside. The bound is the whole
// grid, not the size of the zone at hand.
bool in_grid(Vector2i t) {
    return t.x >= 0 && t.y >= 0 && t.x < 160 && t.y < 128;
}

String object_where(const ZoneObjectRecord& rec) {
    return str_format("%s \"%s\" (id %d)", rec.class_name.c_str(), rec.name.c_str(), rec.id);
}

// Keeps references to the classes and to the output list, so both must outlive it. check sets the
// zone and file before anything else, because add stamps them on each problem.
class ZoneChecker {
public:
    ZoneChecker(const ZoneObjectClasses& classes, std::vector<ZoneProblem>& out)
        : _classes(classes), _out(out) {}

    void check(std::string_view zone_id, std::string_view scene);

private:
    void add(const std::string& where, const std::string& what) {
        _out.push_back({_zone, _file, where, what});
    }
    std::vector<ResourceEntry> read_resources();
    void check_assets(const LoadedZone& zone);
    void check_object(const LoadedZone& zone, const ZoneObjectRecord& rec,
                      const std::vector<ResourceEntry>& resources);
    void check_offsets(const ZoneObjectRecord& rec, Vector2i origin, std::string_view field);
    void check_canopies(const LoadedZone& zone, const std::vector<ResourceEntry>& resources);

    const ZoneObjectClasses& _classes;
    std::vector<ZoneProblem>& _out;
    std::string _zone;
    std::string _file;
    // Not cleared between zones; that is how a name used in two different zones is noticed.
    std::map<std::string, std::string> _npc_zone;  // NPC name -> the zone that has it first
};

std::vector<ResourceEntry> ZoneChecker::read_resources() {
    std::vector<ResourceEntry> out;
    const std::string path = "data/resources_" + _zone + ".json";
    const auto file = ContentFiles::read_json(path);
    // A zone without a resource file is no problem in itself: the list stays empty, and a
    // ResourceNode in that zone is then reported for having no entry.
    if (file.status == ContentFiles::JsonStatus::MISSING) return out;
    if (file.status != ContentFiles::JsonStatus::OK || !file.value.is_array()) {
        add(path, "the resource file is not a JSON list");
        return out;
    }
    for (const Variant& e : file.value.as_array()) {
        if (!e.is_dict()) continue;
        const Dictionary& d = e.as_dict();
        ResourceEntry r;
        // A missing coordinate counts as 0, so an entry without "x" and "y" stands at tile (0, 0).
        r.tile = Vector2i(static_cast<int>(d.get("x").as_int(0)), static_cast<int>(d.get("y").as_int(0)));
        r.type = d.get("type").is_string() ? d.get("type").as_string() : "";
        const Variant& fp = d.get("footprint");
        if (fp.is_array()) {
            for (const Variant& p : fp.as_array()) {
                if (p.is_array() && p.as_array().size() == 2)
                    r.footprint.push_back(Vector2i(static_cast<int>(p.as_array()[0].as_int(0)),
                                                   static_cast<int>(p.as_array()[1].as_int(0))));
            }
        }
        out.push_back(std::move(r));
    }
    return out;
}

void ZoneChecker::check_assets(const LoadedZone& zone) {
    for (const ZoneTileSource& s : zone.sources) {
        if (!s.image.empty() && !ContentFiles::exists(s.image))
            add(str_format("tile set \"%s\"", s.tileset_name.c_str()), "missing asset " + s.image);
    }
    for (const ZoneObjectRecord& rec : zone.objects) {
        const ZoneObjectClass* cls = _classes.find(rec.class_name);
        // A class the loader does not know has no field list to look its properties up in.
        if (!cls) continue;
        for (const auto& [k, v] : rec.properties) {
            const ZoneField* f = cls->find_field(k.as_string());
            if (!f || f->type != ZoneFieldType::ASSET) continue;
            const Variant& value = v.as_dict().get("value");
            if (!value.is_string() || value.as_string().empty()) continue;
            const String& path = value.as_string();
            // The path's form is tested before its existence, so a path that leaves the content
            // root is named as such and is not looked up on disk.
            if (!ContentFiles::is_safe_relative(path))
                add(object_where(rec),
                    str_format("%s \"%s\" must be a path below the content root (not absolute, no \"..\")",
                               k.as_string().c_str(), path.c_str()));
            else if (!ContentFiles::exists(path))
                add(object_where(rec),
                    str_format("%s: missing asset %s", k.as_string().c_str(), path.c_str()));
        }
    }
}

// Adds each offset of a tile-list property to `origin` and reports those that land outside the
// grid: origin (158, 10) with offset (2, 0) reaches (160, 10), one column too far. A value that is
// absent or does not convert is passed over here.
void ZoneChecker::check_offsets(const ZoneObjectRecord& rec, Vector2i origin, std::string_view field) {
    const Variant& v = rec.properties.get_dict(field).get("value");
    if (!v.is_string()) return;
    const auto list = ZoneObjectClasses::convert(ZoneFieldType::TILE_LIST, "string", v);
    if (!list) return;
    for (Vector2i off : std::get<std::vector<Vector2i>>(*list)) {
        const Vector2i t = origin + off;
        if (!in_grid(t))
            add(object_where(rec),
                str_format("%.*s offset (%d, %d) reaches tile (%d, %d) outside the zone grid",
                           static_cast<int>(field.size()), field.data(), off.x, off.y, t.x, t.y));
    }
}

void ZoneChecker::check_object(const LoadedZone& zone, const ZoneObjectRecord& rec,
                               const std::vector<ResourceEntry>& resources) {
    (void)zone;
    const std::string& cls = rec.class_name;
    const Vector2i anchor = anchor_of(rec.position);
    if (cls == "ResourceNode") {
        const String kind = prop_string(rec, "kind", "tree");
        if (!ResourceKindDB::has_kind(kind))
            add(object_where(rec), str_format("unknown resource kind \"%s\"", kind.c_str()));
        bool found = false;
        // The node and its resource entry are tied by tile alone; the entry's type is not compared
        // with the node's kind.
        for (const ResourceEntry& r : resources) found = found || r.tile == anchor;
        if (!found)
            add(object_where(rec), str_format("anchor tile (%d, %d) has no entry in data/resources_%s.json",
                                              anchor.x, anchor.y, _zone.c_str()));
    } else if (cls == "Decor") {
        check_offsets(rec, anchor, "block_extra");
    } else if (cls == "Building") {
        // A building's offsets count from the tile that holds its position, without the one-pixel
        // step up that anchor_of takes for props.
        const Vector2i origin = tile_of(rec.position);
        for (const char* f : {"walkable_tiles", "door_tiles", "wall_tiles"}) check_offsets(rec, origin, f);
    } else if (cls == "FarmPatch") {
        // The patch id is built from the zone id and the object's name in snake case, so renaming
        // the object in the map breaks the link to its record.
        const std::string id = _zone + "_" + ZoneNames::snake_case(rec.name);
        if (FarmingDB::get_patch(_zone, id).empty())
            add(object_where(rec),
                str_format("farm patch id \"%s\" has no entry in data/farm_patches_%s.json", id.c_str(),
                           _zone.c_str()));
    } else if (cls == "Station") {
        const String type = prop_string(rec, "type", "bank");
        const StationRecord* match = nullptr;
        for (const StationRecord& s : StationDB::get_zone_stations(_zone)) {
            for (Vector2i t : StationDB::footprint(s)) {
                // The first station whose footprint covers the tile is kept, even if a later one
                // covers it too.
                if (t == anchor && !match) match = &s;
            }
        }
        if (!match) {
            add(object_where(rec), str_format("no record in data/stations_%s.json covers its tile (%d, %d)",
                                              _zone.c_str(), anchor.x, anchor.y));
            // The comparisons below read through `match`, so they cannot run without a record.
            return;
        }
        const String station_id = _zone + "_" + ZoneNames::snake_case(rec.name);
        struct Pair {
            const char* field;
            String prop;
            String record;
        };
        std::vector<Pair> pairs = {{"type", type, match->type},
                                   {"shop_id", prop_string(rec, "shop_id"), match->shop_id}};
        // The verb and the quest requirements are compared for these two types alone. The station
        // id is compared when the record carries one.
        if (type == "entrance" || type == "puzzle") {
            pairs.push_back({"verb", prop_string(rec, "verb", "Enter"), match->verb});
            pairs.push_back({"requires_quest", prop_string(rec, "requires_quest"), match->requires_quest});
            pairs.push_back({"requires_state", prop_string(rec, "requires_state"), match->requires_state});
            if (!match->id.empty()) pairs.push_back({"station id", station_id, match->id});
        }
        for (const Pair& p : pairs) {
            if (p.prop != p.record)
                add(object_where(rec), str_format("%s \"%s\" disagrees with its station record's \"%s\"",
                                                  p.field, p.prop.c_str(), p.record.c_str()));
        }
    } else if (cls == "TalkNpc") {
        // emplace leaves an existing entry alone, so a third use of a name is still reported
        // against the zone that had it first. Two NPCs of one name in the same zone are caught as
        // well.
        const auto [it, fresh] = _npc_zone.emplace(rec.name, _zone);
        if (!fresh)
            add(object_where(rec), str_format("the NPC name is already used in %s", it->second.c_str()));
        const String appearance = prop_string(rec, "appearance");
        if (!appearance.empty() && !VillagerAppearance::is_valid(appearance))
            add(object_where(rec),
                str_format("appearance \"%s\" is not a villager look", appearance.c_str()));
    }
}

void ZoneChecker::check_canopies(const LoadedZone& zone, const std::vector<ResourceEntry>& resources) {
    auto* overlay = zone.root->get_node_as<TileMapLayer>("OverlayLayer");
    for (const ResourceEntry& r : resources) {
        if (r.type != "tree") continue;
        for (Vector2i t : r.footprint) {
            // The trunk the player gathers from stands on the ground, under no crown.
            if (t == r.tile) continue;
            // A negative source id means an empty cell. Without an OverlayLayer each canopy tile
            // is reported.
            if (!overlay || overlay->get_cell_source_id(t) < 0)
                add(str_format("data/resources_%s.json tree at (%d, %d)", _zone.c_str(), r.tile.x, r.tile.y),
                    str_format("canopy tile (%d, %d) has no OverlayLayer cell", t.x, t.y));
        }
    }
}

void ZoneChecker::check(std::string_view zone_id, std::string_view scene) {
    _zone = std::string(zone_id);
    _file = std::string(scene) + ".tmj";
    if (!ContentFiles::exists(_file)) {
        add("map", "the zone file is missing");
        return;
    }
    const LoadedZone zone = ZoneFileLoader::load(_file, _classes);
    // The loader's issues are copied before the result is tested, so a zone that failed still
    // shows what was noticed on the way.
    for (const ZoneIssue& i : zone.issues) add(i.where, i.what);
    if (!zone.ok()) {
        add("map", zone.error);
        return;
    }
    const std::string derived = ZoneNames::zone_id_of_root(zone.root_name);
    if (derived != _zone)
        add("map", str_format("root name \"%s\" gives zone id \"%s\", not \"%s\"", zone.root_name.c_str(),
                              derived.c_str(), _zone.c_str()));
    check_assets(zone);
    const std::vector<ResourceEntry> resources = read_resources();
    for (const ZoneObjectRecord& rec : zone.objects) {
        // An object the loader built no node for is not held against the data files; check_assets
        // has already looked at its record.
        if (rec.created) check_object(zone, rec, resources);
    }
    check_canopies(zone, resources);
}

}  // namespace

std::vector<ZoneProblem> ZoneCheck::check_all(const ZoneObjectClasses& classes) {
    std::vector<ZoneProblem> out;
    ZoneChecker checker(classes, out);
    // The same checker goes through the whole table, in table order; a fresh one per zone would
    // forget the NPC names of the zones before.
    for (const ZoneScenePath& z : ZONE_SCENE_PATHS) checker.check(z.zone_id, z.scene);
    return out;
}

std::string ZoneCheck::format(const ZoneProblem& p) {
    return p.file + ": " + p.where + ": " + p.what;
}
