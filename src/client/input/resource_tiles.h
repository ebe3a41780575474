// Which world tiles belong to a gathering node, from the per-zone resource placement files:
// the node's type, the tile the player gathers it from, and its kind.
#pragma once

#include <string_view>
#include <unordered_map>

#include "platform/core/variant.h"
#include "platform/core/vector2i.h"

struct ResourceTile {
    String type;  // "tree", "ore", "crop", "fishing_spot" or other text of the file
    Vector2i interaction_tile{-1, -1};
    String kind;
};

class ResourceTiles {
public:
    // Forgets every tile and loads every zone's file in layout order.
    void load_all_zones();
    // Maps one zone's file over what is mapped; a later entry replaces an earlier one.
    void load_zone(std::string_view zone_id);
    void clear() { _tiles.clear(); }

    // nullptr for a tile of no node.
    const ResourceTile* at(Vector2i world_tile) const;
    size_t size() const { return _tiles.size(); }

private:
    struct TileHash {
        size_t operator()(Vector2i t) const noexcept {
            return std::hash<long long>()((static_cast<long long>(t.x) << 32) ^ static_cast<unsigned>(t.y));
        }
    };
    std::unordered_map<Vector2i, ResourceTile, TileHash> _tiles;
};
