// Tile set sources and custom data layers.
#include "platform/render/tile_set.h"

#include <algorithm>

// Holds the atlas sources in a short list searched from the front by id, and the custom data
// layers in a second list whose positions are the layer indices. Adding a source attaches it to
// this set, and the source passes the set pointer on to its tiles. Removal and destruction detach
// a source only while it still points here: one shared with a second set belongs to whichever set
// attached it last, and clearing it would cut that link.
TileSet::~TileSet() {
    for (const auto& [id, src] : _sources)
        if (src->get_tile_set() == this) src->attach(nullptr);
}

int TileSet::add_source(std::shared_ptr<TileSetAtlasSource> source, int id) {
    if (!source) return -1;
    if (id < 0) id = _next_id;
    // Tested before attaching, so a refused source keeps the set it had.
    if (has_source(id)) return -1;
    source->attach(this);
    _sources.emplace_back(id, std::move(source));
    // After an explicit id of 7 the next automatic id is 8. Removing a source does not lower the
    // counter, so cells that still name a removed id are not silently given a newer source.
    _next_id = std::max(_next_id, id + 1);
    return id;
}

void TileSet::remove_source(int id) {
    std::erase_if(_sources, [&](const auto& s) {
        if (s.first != id) return false;
        if (s.second->get_tile_set() == this) s.second->attach(nullptr);
        return true;
    });
}

bool TileSet::has_source(int id) const {
    return get_source(id) != nullptr;
}

TileSetAtlasSource* TileSet::get_source(int id) const {
    for (const auto& [sid, src] : _sources)
        if (sid == id) return src.get();
    return nullptr;
}

int TileSet::get_source_id(int index) const {
    if (index < 0 || index >= static_cast<int>(_sources.size())) return -1;
    return _sources[index].first;
}

int TileSet::add_custom_data_layer(std::string_view name, Variant::Type type) {
    const int existing = get_custom_data_layer_by_name(name);
    // The existing layer keeps its own type, even when a different one is asked for here.
    if (existing >= 0) return existing;
    _custom_layers.emplace_back(String(name), type);
    return static_cast<int>(_custom_layers.size()) - 1;
}

int TileSet::get_custom_data_layer_by_name(std::string_view name) const {
    for (size_t i = 0; i < _custom_layers.size(); ++i)
        if (_custom_layers[i].first == name) return static_cast<int>(i);
    return -1;
}

Variant::Type TileSet::get_custom_data_layer_type(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_custom_layers.size())) return Variant::Type::NIL;
    return _custom_layers[layer].second;
}

const String& TileSet::get_custom_data_layer_name(int layer) const {
    // Static because the method returns a reference, which must outlive the call.
    static const String none;
    if (layer < 0 || layer >= static_cast<int>(_custom_layers.size())) return none;
    return _custom_layers[layer].first;
}

const TileData* TileSet::get_tile_data(int source_id, Vector2i atlas_coords, int alternative) const {
    const TileSetAtlasSource* src = get_source(source_id);
    return src ? src->get_tile_data(atlas_coords, alternative) : nullptr;
}
