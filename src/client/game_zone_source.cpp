// Zone files become detached trees on whichever thread asks.
#include "client/game_zone_source.h"

#include "client/game_zone_classes.h"
#include "client/world/zone_file_loader.h"
#include "platform/core/log.h"

// Parses a zone file against the shared class table and passes ownership of the finished tree to
// the caller. A failed parse is logged and gives nullptr, before any textures are made.
std::unique_ptr<Node2D> GameZoneSource::load(std::string_view scene_path) {
    const String path = String(scene_path) + ".tmj";
    LoadedZone zone = ZoneFileLoader::load(path, GameZoneClasses::get());
    if (!zone.ok()) {
        log_error("GameZoneSource", str_format("%s: %s", path.c_str(), zone.error.c_str()));
        return nullptr;
    }
    ZoneFileLoader::make_textures(zone);
    return std::move(zone.root);
}
