// A tile set: the cell size, atlas sources under stable ids (kept in the order added) and
// named custom data layers with a value type each.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"
#include "platform/core/vector2i.h"
#include "platform/render/tile_set_atlas_source.h"

class TileSet {
public:
    TileSet() = default;
    // Sources that outlive the set (they are shared) forget it, so their tiles' custom data
    // never reads a freed set.
    ~TileSet();
    TileSet(const TileSet&) = delete;
    TileSet& operator=(const TileSet&) = delete;

    Vector2i tile_size{32, 32};

    // `id` < 0 takes the next free id; an id in use is refused (-1).
    int add_source(std::shared_ptr<TileSetAtlasSource> source, int id = -1);
    void remove_source(int id);
    bool has_source(int id) const;
    TileSetAtlasSource* get_source(int id) const;
    int get_source_count() const { return static_cast<int>(_sources.size()); }
    int get_source_id(int index) const;

    // Returns the layer's index; a name in use returns its index unchanged.
    int add_custom_data_layer(std::string_view name, Variant::Type type);
    int get_custom_data_layer_by_name(std::string_view name) const;
    int get_custom_data_layers_count() const { return static_cast<int>(_custom_layers.size()); }
    Variant::Type get_custom_data_layer_type(int layer) const;
    const String& get_custom_data_layer_name(int layer) const;

    // The tile's data, or null.
    const TileData* get_tile_data(int source_id, Vector2i atlas_coords, int alternative) const;

private:
    std::vector<std::pair<int, std::shared_ptr<TileSetAtlasSource>>> _sources;
    std::vector<std::pair<String, Variant::Type>> _custom_layers;
    int _next_id = 0;
};
