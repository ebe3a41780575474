// The zone file loader on any text, read both as a zone file and as the tile set one names;
// whatever loads must be a tree whose every cell names a tile of its tile set, whose tile layers
// sit on the zone grid (drawing one far off overflows the pixel arithmetic) and whose tile
// sources have sizes a renderer can cut.
#include <cmath>

#include "client/game_zone_classes.h"
#include "client/world/zone_file_loader.h"
#include "fuzz_content_root.h"
#include "platform/render/tile_map_layer.h"
#include "platform/render/tile_set.h"
#include "platform/render/tile_set_atlas_source.h"

namespace {

void check_layers(const Node& node, const LoadedZone& zone, int depth) {
    if (depth > 64) std::abort();
    for (const auto& child : node.get_children()) {
        if (auto* layer = dynamic_cast<const TileMapLayer*>(child.get())) {
            if (layer->get_tile_set() != zone.tile_set) std::abort();
            const double gw = zone.size.x * zone.tile_size.x, gh = zone.size.y * zone.tile_size.y;
            if (!(std::abs(layer->position.x) <= gw && std::abs(layer->position.y) <= gh)) std::abort();
            for (const Vector2i cell : layer->get_used_cells()) {
                if (cell.x < 0 || cell.y < 0 || cell.x >= zone.size.x || cell.y >= zone.size.y) std::abort();
                if (!layer->get_cell_tile_data(cell)) std::abort();
            }
        }
        check_layers(*child, zone, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::write_content_file("client/world/zones/FuzzZone.tmj", data, size);
    fuzz_support::write_content_file("client/world/tilesets/fuzz.tsj", data, size);
    const LoadedZone zone = ZoneFileLoader::load("client/world/zones/FuzzZone.tmj", GameZoneClasses::get());
    if (!zone.ok()) {
        if (zone.error.empty()) std::abort();
        return 0;
    }
    if (zone.size.x < 1 || zone.size.y < 1 || zone.size.x > 160 || zone.size.y > 128) std::abort();
    if (zone.root->get_name() != zone.root_name) std::abort();
    check_layers(*zone.root, zone, 0);
    for (const ZoneTileSource& source : zone.sources) {
        const TileSetAtlasSource& atlas = *source.source;
        if (atlas.texture_region_size.x < 1 || atlas.texture_region_size.y < 1 || atlas.margins.x < 0 ||
            atlas.separation.x < 0)
            std::abort();
    }
    return 0;
}
