// Loading the resource placement files into the tile maps, with a log line for each file that
// cannot be used.
#include "client/input/resource_tiles.h"

#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "shared/world_map.h"

namespace {
constexpr const char* TAG = "ClickHandler";
}

void ResourceTiles::load_all_zones() {
    _tiles.clear();
    for (const String& zone : WorldMap::get_all_zone_ids()) load_zone(zone);
}

void ResourceTiles::load_zone(std::string_view zone_id) {
    if (!WorldMap::is_zone(zone_id)) return;
    const std::string zone(zone_id);
    const ContentFiles::JsonFile file =
        ContentFiles::read_json(str_format("data/resources_%s.json", zone.c_str()));
    // A file that is there but cannot be read is as good as one that cannot be opened.
    if (file.status == ContentFiles::JsonStatus::MISSING ||
        file.status == ContentFiles::JsonStatus::UNREADABLE) {
        log_warning(TAG, str_format("No resource data for zone '%s'.", zone.c_str()));
        return;
    }
    if (file.status != ContentFiles::JsonStatus::OK) {
        log_error(TAG, str_format("Failed to parse resource JSON for zone '%s': %s", zone.c_str(),
                                  file.error.c_str()));
        return;
    }
    // A top level that is not a list counts as no file at all.
    if (!file.value.is_array()) {
        log_warning(TAG, str_format("No resource data for zone '%s'.", zone.c_str()));
        return;
    }
    const Vector2i origin = WorldMap::get_zone_origin(zone_id);
    for (const Variant& element : file.value.as_array()) {
        if (!element.is_dict()) continue;
        const Dictionary& entry = element.as_dict();
        const Vector2i interaction = origin + Vector2i(static_cast<int>(entry.get("x").as_int(0)),
                                                       static_cast<int>(entry.get("y").as_int(0)));
        const ResourceTile tile{entry.get("type").as_string(), interaction, entry.get("kind").as_string()};
        const Array& footprint = entry.get("footprint").as_array();
        if (footprint.empty()) {
            _tiles[interaction] = tile;
            continue;
        }
        for (const Variant& pair : footprint) {
            const Array& xy = pair.as_array();
            if (xy.size() < 2) continue;
            const Vector2i at =
                origin + Vector2i(static_cast<int>(xy[0].as_int(0)), static_cast<int>(xy[1].as_int(0)));
            _tiles[at] = tile;
        }
    }
}

const ResourceTile* ResourceTiles::at(Vector2i world_tile) const {
    const auto it = _tiles.find(world_tile);
    return it == _tiles.end() ? nullptr : &it->second;
}
