// Debug builds: the tiles the server's collision maps block, and the path a walk would take
// there, drawn over the world. F3 toggles the path, F4 the solid tiles.
#pragma once

#include <vector>

#include "platform/core/color.h"
#include "platform/core/node_2d.h"
#include "platform/core/vector2i.h"
#include "platform/render/canvas_drawable.h"
#include "shared/constants.h"

class PathDebugger : public Node2D, public CanvasDrawable {
public:
    static constexpr const char* SCENE = "client/debug/PathDebugger";
    static void register_scene();

    static constexpr int TILE = Constants::TILE_SIZE;
    static constexpr int ZONE_W = Constants::ZONE_WIDTH;
    static constexpr int ZONE_H = Constants::ZONE_HEIGHT;
    static constexpr Color NEAR_COLOR{0.2f, 0.85f, 1.0f, 0.9f};
    static constexpr Color FAR_COLOR{0.2f, 0.85f, 1.0f, 0.35f};
    static constexpr Color DEST_COLOR{1.0f, 0.9f, 0.0f, 0.55f};
    static constexpr Color SOLID_COLOR{1.0f, 0.2f, 0.2f, 0.22f};

    explicit PathDebugger(String name = "PathDebugger");

    void load_all_zones();
    // The whole world is reloaded: one zone's map alone would leave the others stale.
    void load_zone(std::string_view zone_id);
    void show_path(Vector2i from, Vector2i to);
    void clear_path();

    bool breadcrumbs = false;
    bool heat_map = false;

    const std::vector<Vector2i>& get_path() const { return _path; }
    Vector2i get_destination() const { return _destination; }
    bool has_search_grid() const { return _searchable; }
    bool is_solid(Vector2i world_tile) const;
    // The shortest path through open tiles with side steps only, both ends included; empty when
    // either end is outside the world or solid, or nothing connects them.
    std::vector<Vector2i> find_path(Vector2i from, Vector2i to) const;

    void _draw(Canvas& canvas) override;

protected:
    void _unhandled_input(const InputEvent& event) override;

private:
    bool inside(Vector2i tile) const {
        return tile.x >= 0 && tile.y >= 0 && tile.x < _size.x && tile.y < _size.y;
    }
    size_t index(Vector2i tile) const {
        return static_cast<size_t>(tile.y) * static_cast<size_t>(_size.x) + static_cast<size_t>(tile.x);
    }

    Vector2i _size;
    std::vector<bool> _solid;
    bool _searchable = false;
    std::vector<Vector2i> _path;
    Vector2i _destination{-1, -1};
};
