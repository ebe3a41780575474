// Typed custom data of tiles.
#include "platform/render/tile_data.h"

#include "platform/core/log.h"
#include "platform/render/tile_set.h"

namespace {
// A type without a case here gives a nil Variant, so an unset value in such a layer reads as nil.
Variant neutral(Variant::Type t) {
    switch (t) {
        case Variant::Type::BOOL:
            return Variant(false);
        case Variant::Type::INT:
            return Variant(int64_t{0});
        case Variant::Type::FLOAT:
            return Variant(0.0);
        case Variant::Type::STRING:
            return Variant(String());
        default:
            return Variant();
    }
}
}  // namespace

bool TileData::set_custom_data(std::string_view layer_name, const Variant& value) {
    // With no tile set the index is -1 too, so the early return below also keeps the later uses of
    // _tile_set from a null pointer.
    const int layer = _tile_set ? _tile_set->get_custom_data_layer_by_name(layer_name) : -1;
    if (layer < 0) {
        log_warning("TileData", str_format("No custom data layer '%.*s'", static_cast<int>(layer_name.size()),
                                           layer_name.data()));
        return false;
    }
    const Variant::Type want = _tile_set->get_custom_data_layer_type(layer);
    Variant v = value;
    // Whole numbers are accepted for a real layer; nothing else changes type.
    if (want == Variant::Type::FLOAT && value.type() == Variant::Type::INT) v = Variant(value.as_float());
    // An int 3 for a float layer has become 3.0 by now, but a float 3.0 for an int layer is
    // refused, and so is nil for a bool layer. A refused value leaves the stored one as it was.
    if (v.type() != want) {
        log_warning("TileData", str_format("Custom data '%.*s' wants another type",
                                           static_cast<int>(layer_name.size()), layer_name.data()));
        return false;
    }
    // Grows only as far as needed: setting layer 2 first makes three slots, with 0 and 1 nil,
    // which reads as unset.
    if (static_cast<int>(_custom.size()) <= layer) _custom.resize(layer + 1);
    _custom[layer] = std::move(v);
    return true;
}

Variant TileData::get_custom_data(std::string_view layer_name) const {
    const int layer = _tile_set ? _tile_set->get_custom_data_layer_by_name(layer_name) : -1;
    return layer < 0 ? Variant() : get_custom_data_by_layer_id(layer);
}

Variant TileData::get_custom_data_by_layer_id(int layer) const {
    if (!_tile_set || layer < 0 || layer >= _tile_set->get_custom_data_layers_count()) return Variant();
    // The vector may be shorter than the set's layer count, so a missing slot is treated like a
    // nil one.
    if (layer < static_cast<int>(_custom.size()) && !_custom[layer].is_nil()) return _custom[layer];
    return neutral(_tile_set->get_custom_data_layer_type(layer));
}
