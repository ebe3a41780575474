// Zone files are Tiled maps: talking NPCs are objects of the class TalkNpc in object layers,
// which groups may nest and shift; their fields are the objects' custom properties.
#include "support/stub_scenario_npcs.h"

#include <algorithm>

#include "client/world/zone_scene_paths.h"
#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "shared/constants.h"
#include "shared/world_map.h"

namespace {

// Builds a flat list of talking NPCs once, at construction, by walking the layers of each zone's
// map file, and afterwards only answers reach queries from it. Pixel offsets add up on the way
// down through nested groups, and an object's position becomes a world tile only at the end.
constexpr const char* TAG = "StubScenarioNpcs";
// Top layers are depth 0, so the contents of eight nested groups are read and anything deeper is
// ignored.
constexpr int MAX_DEPTH = 8;
// What an NPC that wanders without saying how far roams, as the client's figure does.
constexpr int DEFAULT_ROAM = 2;

// Turns the map's list of name and value entries into one lookup by name; when a name occurs
// twice, the later entry wins.
Dictionary properties(const Dictionary& object) {
    Dictionary out;
    for (const Variant& p : object.get_array("properties"))
        if (p.is_dict()) out[p.as_dict().get_string("name", "")] = p.as_dict().get("value");
    return out;
}

Vector2 layer_offset(const Dictionary& layer) {
    return Vector2(static_cast<float>(layer.get_float("offsetx", 0.0)),
                   static_cast<float>(layer.get_float("offsety", 0.0)));
}

}  // namespace

StubScenarioNpcs::StubScenarioNpcs() {
    for (const ZoneScenePath& zone : ZONE_SCENE_PATHS) {
        const ContentFiles::JsonFile file = ContentFiles::read_json(String(zone.scene) + ".tmj");
        // An unreadable zone file is skipped, and the remaining zones still load.
        if (file.status != ContentFiles::JsonStatus::OK || !file.value.is_dict()) continue;
        read_layers(file.value.as_dict().get_array("layers"), zone.zone_id, Vector2(), 0);
    }
    log_info(TAG, str_format("%zu talking NPCs known.", _npcs.size()));
}

void StubScenarioNpcs::read_layers(const Array& layers, std::string_view zone_id, Vector2 offset, int depth) {
    if (depth > MAX_DEPTH) return;
    for (const Variant& entry : layers) {
        if (!entry.is_dict()) continue;
        const Dictionary& layer = entry.as_dict();
        const String type = layer.get_string("type", "");
        const Vector2 shift = offset + layer_offset(layer);
        if (type == "group") read_layers(layer.get_array("layers"), zone_id, shift, depth + 1);
        if (type != "objectgroup") continue;
        for (const Variant& o : layer.get_array("objects")) {
            if (!o.is_dict()) continue;
            const Dictionary& object = o.as_dict();
            // Either key may hold an object's class in a Tiled map; "type" is used only when
            // "class" is absent.
            if (object.get_string("class", object.get_string("type", "")) != "TalkNpc") continue;
            const Dictionary props = properties(object);
            const Vector2 at = shift + Vector2(static_cast<float>(object.get_float("x", -1.0)),
                                               static_cast<float>(object.get_float("y", -1.0)));
            // Negative positions must go before the division below, which rounds toward zero and
            // would put them in tile 0. Written this way round, the test also drops NaN.
            if (!(at.x >= 0 && at.y >= 0)) continue;
            Npc& npc = _npcs.emplace_back();
            npc.home_key = object.get_string("name", "");
            npc.npc_id = props.get_string("npc_id", "");
            npc.shop_id = props.get_string("shop_id", "");
            npc.pickpocket = props.get_string("pickpocket", "");
            const Vector2i local(static_cast<int>(at.x) / Constants::TILE_SIZE,
                                 static_cast<int>(at.y) / Constants::TILE_SIZE);
            npc.tile = WorldMap::local_to_world(zone_id, local);
            // A figure stands on its feet: on a tile's lower edge its body is in the tile above.
            const bool on_edge = static_cast<int>(at.y) % Constants::TILE_SIZE == 0 && local.y > 0;
            // With 16 pixel tiles, y = 32 gives row 2 and a body in row 1, while y = 40 gives row
            // 2 for both. The top row keeps its own tile, as the one above lies outside the zone.
            npc.body = on_edge ? npc.tile - Vector2i(0, 1) : npc.tile;
            // Clamped as a 64-bit value before the cast, so a huge radius cannot wrap; an NPC that
            // does not wander keeps roam 0.
            if (props.get_bool("wanders", false))
                npc.roam = static_cast<int>(std::clamp<int64_t>(props.get_int("wander_radius", DEFAULT_ROAM),
                                                                0, Constants::ZONE_WIDTH));
        }
    }
}

// Returns the first match in file order, not the nearest. The nearer of tile and body counts, so
// range 1 with roam 2 reaches 3 tiles. The pointer refers into _npcs and must not outlive this
// object.
const StubScenarioNpcs::Npc* StubScenarioNpcs::in_reach(const std::function<bool(const Npc&)>& match,
                                                        Vector2i from, int range) const {
    for (const Npc& npc : _npcs) {
        if (!match(npc)) continue;
        const int distance = std::min(npc.tile.chebyshev(from), npc.body.chebyshev(from));
        if (distance <= range + npc.roam) return &npc;
    }
    return nullptr;
}
