// One tile (or one alternative of it): how it is drawn and its typed custom data values.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/variant.h"

class TileSet;

class TileData {
public:
    bool flip_h = false;
    bool flip_v = false;
    bool transpose = false;
    Color modulate;

    // By the tile set's custom data layer name. A value of the wrong type is refused (logged);
    // an unset value reads as the layer type's neutral value (false, 0, 0.0, "").
    bool set_custom_data(std::string_view layer_name, const Variant& value);
    Variant get_custom_data(std::string_view layer_name) const;
    Variant get_custom_data_by_layer_id(int layer) const;

    void set_tile_set(const TileSet* set) { _tile_set = set; }

private:
    const TileSet* _tile_set = nullptr;
    std::vector<Variant> _custom;  // by layer index
};
