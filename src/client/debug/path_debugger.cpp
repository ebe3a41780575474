// Loading the collision maps (ragged files read as far as they go), the grid search and the
// overlay, which draws only the tiles in view.
#include "client/debug/path_debugger.h"

#include <algorithm>
#include <cstdlib>
#include <queue>

#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/render/canvas.h"
#include "shared/world_map.h"

namespace {
// Flattens the collision grids of the zones into one row-major array of solid flags for the whole
// world, runs an A* search over it and paints the result on a canvas. load_all_zones must have
// read at least one zone before find_path returns tiles or the heat map is drawn, since both check
// _searchable. show_path stores a search result and its goal, and _draw paints them later, when
// breadcrumbs is on. The key handler flips only the two display switches and never touches the
// grid or the path.
constexpr const char* TAG = "PathDebugger";

// A cell may be a number or something as_bool can read: 0 is open, any other number, such as 1 or
// -1, is solid, and false is the fallback for the rest.
bool counts_as_solid(const Variant& v) {
    if (v.is_number()) return v.as_float(0.0) != 0.0;
    return v.as_bool(false);
}

Color darkened(Color c, float amount) {
    return Color(c.r * (1.0f - amount), c.g * (1.0f - amount), c.b * (1.0f - amount), c.a);
}
}  // namespace

void PathDebugger::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<PathDebugger>(); });
}

PathDebugger::PathDebugger(String name) : Node2D(std::move(name)) {
    z_index = 100;
    set_process_unhandled_input(true);
}

void PathDebugger::load_zone(std::string_view /*zone_id*/) {
    load_all_zones();
}

void PathDebugger::load_all_zones() {
    _path.clear();
    // {-1, -1} stands for "no destination"; _draw tests for exactly this value before painting the
    // marker.
    _destination = {-1, -1};
    _searchable = false;
    _size = WorldMap::get_world_size();
    // The clamp comes before the cast because a negative size turned into size_t would ask for a
    // huge array. assign also wipes the flags of an earlier load.
    _solid.assign(static_cast<size_t>(std::max(0, _size.x)) * static_cast<size_t>(std::max(0, _size.y)),
                  false);
    bool any = false;
    for (const String& zone : WorldMap::get_all_zone_ids()) {
        const ContentFiles::JsonFile file =
            ContentFiles::read_json(str_format("server/data/collision/%s.json", zone.c_str()));
        if (file.status == ContentFiles::JsonStatus::MISSING ||
            file.status == ContentFiles::JsonStatus::UNREADABLE) {
            log_warning(TAG, str_format("No collision JSON for zone '%s' — solid heat-map incomplete.",
                                        zone.c_str()));
            continue;
        }
        if (file.status != ContentFiles::JsonStatus::OK || !file.value.is_array()) {
            log_warning(TAG, str_format("Malformed collision JSON for zone '%s'.", zone.c_str()));
            continue;
        }
        any = true;
        const Vector2i origin = WorldMap::get_zone_origin(zone);
        const Array& rows = file.value.as_array();
        // A short file or a short row leaves the missing tiles open.
        for (size_t y = 0; y < std::min<size_t>(rows.size(), ZONE_H); ++y) {
            const Array& row = rows[y].as_array();
            for (size_t x = 0; x < std::min<size_t>(row.size(), ZONE_W); ++x) {
                const Vector2i tile = origin + Vector2i(static_cast<int>(x), static_cast<int>(y));
                // A tile already marked solid stays solid, whichever zone is read later. inside()
                // has to come before index(): in a world 100 tiles wide, (100, 0) would give index
                // 100, which is the tile (0, 1).
                if (!inside(tile) || _solid[index(tile)]) continue;
                _solid[index(tile)] = counts_as_solid(row[x]);
            }
        }
    }
    // One readable file is enough to allow searching; tiles of zones that were skipped count as
    // open.
    _searchable = any;
}

// A tile outside the world gives false here, so find_path tests inside() separately.
bool PathDebugger::is_solid(Vector2i world_tile) const {
    return inside(world_tile) && !_solid.empty() && _solid[index(world_tile)];
}

// The goal is kept even when the search finds nothing, so the marker is drawn without a trail.
void PathDebugger::show_path(Vector2i from, Vector2i to) {
    _destination = to;
    _path = find_path(from, to);
}

void PathDebugger::clear_path() {
    _path.clear();
    _destination = {-1, -1};
}

// Manhattan distance never overestimates with side steps of cost 1, so the goal's cost is final
// when it leaves the queue. Equal ends give a path of one tile.
std::vector<Vector2i> PathDebugger::find_path(Vector2i from, Vector2i to) const {
    if (!_searchable || !inside(from) || !inside(to) || is_solid(from) || is_solid(to)) return {};
    const size_t cells = _solid.size();
    constexpr int UNSEEN = -1;
    std::vector<int> came(cells, UNSEEN);
    std::vector<int> cost(cells, INT32_MAX);
    const auto h = [to](Vector2i t) { return std::abs(t.x - to.x) + std::abs(t.y - to.y); };
    using Entry = std::pair<int, int>;  // (estimate, cell)
    // std::greater turns the queue into a min-heap: the lowest estimate comes out first, and equal
    // estimates go by the lower cell index.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const int start = static_cast<int>(index(from));
    const int goal = static_cast<int>(index(to));
    cost[start] = 0;
    // The start is its own predecessor, which marks it as seen, so a search whose goal is the
    // start is not taken for a failed one.
    came[start] = start;
    open.push({h(from), start});
    constexpr Vector2i STEPS[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty()) {
        const auto [estimate, cell] = open.top();
        open.pop();
        if (cell == goal) break;
        const Vector2i at{cell % _size.x, cell / _size.x};
        // Queued entries can't be lowered, so a cheaper route pushes the cell again and the old
        // entry is dropped here. Pushed at cost 7 with h 3, the entry holds 10; if the cell has
        // since been reached at cost 5, 10 - 3 = 7 is above 5 and it is skipped.
        if (estimate - h(at) > cost[cell]) continue;
        for (Vector2i step : STEPS) {
            const Vector2i next = at + step;
            if (!inside(next) || _solid[index(next)]) continue;
            const int n = static_cast<int>(index(next));
            if (cost[cell] + 1 >= cost[n]) continue;
            cost[n] = cost[cell] + 1;
            came[n] = cell;
            open.push({cost[n] + h(next), n});
        }
    }
    if (came[goal] == UNSEEN) return {};
    std::vector<Vector2i> path;
    for (int cell = goal;; cell = came[cell]) {
        path.push_back({cell % _size.x, cell / _size.x});
        if (cell == start) break;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

void PathDebugger::_unhandled_input(const InputEvent& event) {
    if (event.type != InputEvent::Type::KEY || !event.pressed) return;
    if (event.key == Key::F3) {
        breadcrumbs = !breadcrumbs;
        log_info(TAG, str_format("Breadcrumbs %s", breadcrumbs ? "ON" : "OFF"));
    } else if (event.key == Key::F4) {
        heat_map = !heat_map;
        log_info(TAG, str_format("Solid heat-map %s", heat_map ? "ON" : "OFF"));
    }
}

void PathDebugger::_draw(Canvas& canvas) {
    if (!breadcrumbs && !heat_map) return;
    if (heat_map && _searchable) {
        // Only the tiles in view: the whole world is over half a million of them.
        const Rect2 view = canvas.get_visible_local_rect();
        // The clamps keep x and y within the grid, so the loop can read _solid without inside().
        // If TILE were 32, a view from x = 70 to 170 would cover columns 2 to 5.
        const int x0 = std::max(0, static_cast<int>(view.position.x / TILE));
        const int y0 = std::max(0, static_cast<int>(view.position.y / TILE));
        const int x1 = std::min(_size.x - 1, static_cast<int>((view.position.x + view.size.x) / TILE));
        const int y1 = std::min(_size.y - 1, static_cast<int>((view.position.y + view.size.y) / TILE));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (_solid[index({x, y})])
                    canvas.draw_rect(Rect2(x * TILE, y * TILE, TILE, TILE), SOLID_COLOR);
    }
    if (!breadcrumbs) return;
    if (_destination != Vector2i(-1, -1)) {
        const double px = _destination.x * TILE;
        const double py = _destination.y * TILE;
        canvas.draw_rect(Rect2(px + 2, py + 2, TILE - 4, TILE - 4), DEST_COLOR);
        const double mid = TILE / 2.0;
        canvas.draw_line(Vector2(px + mid, py + 4), Vector2(px + mid, py + 28), DEST_COLOR, 1.5);
        canvas.draw_line(Vector2(px + 4, py + mid), Vector2(px + 28, py + mid), DEST_COLOR, 1.5);
    }
    const size_t n = _path.size();
    const auto centre = [](Vector2i t) { return Vector2(t.x * TILE + TILE / 2.0, t.y * TILE + TILE / 2.0); };
    // Starts at 1, so the tile the path leaves from gets no dot. Opacity rises toward the goal:
    // with 5 tiles t runs 0.25, 0.5, 0.75, 1 and alpha goes from about 0.49 to 0.9.
    for (size_t i = 1; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(std::max<size_t>(n - 1, 1));
        const Color c = FAR_COLOR.lerp(NEAR_COLOR, t);
        canvas.draw_circle(centre(_path[i]), 5.0, c);
        if (i + 1 < n) canvas.draw_line(centre(_path[i]), centre(_path[i + 1]), darkened(c, 0.3f), 1.0);
    }
}
