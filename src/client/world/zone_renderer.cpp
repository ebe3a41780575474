// Streaming of zone scenes around the centre zone, their background preparation and the
// per-frame attach and move budget.
#include "client/world/zone_renderer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <typeinfo>

#include "client/world/props/building.h"
#include "client/world/zone_scene_paths.h"
#include "platform/core/content_files.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/core/worker_pool.h"
#include "platform/render/light_occluder_2d.h"
#include "platform/render/tile_map_layer.h"
#include "platform/render/tile_set.h"
#include "shared/constants.h"
#include "shared/world_map.h"

namespace {

constexpr const char* TAG = "ZoneRenderer";

// Returns an empty string for a zone missing from the table; callers log that and give up on the
// zone.
String scene_path_of(std::string_view zone_id) {
    for (const ZoneScenePath& row : ZONE_SCENE_PATHS)
        if (row.zone_id == zone_id) return String(row.scene);
    return "";
}

// The colon test keeps zones apart whose ids share a beginning: "town2:3:4" is not in "town". The
// size test comes first so that the index stays within the id.
bool id_in_zone(const String& node_id, const String& zone_id) {
    return node_id.size() > zone_id.size() && node_id.compare(0, zone_id.size(), zone_id) == 0 &&
           node_id[zone_id.size()] == ':';
}

// Rounds towards negative infinity, where a plain cast rounds towards zero: -0.5 tiles gives -1,
// while exactly -2 stays -2.
Vector2i tile_floor(Vector2 p) {
    const auto f = [](double v) {
        const double t = v / Constants::TILE_SIZE;
        const int i = static_cast<int>(t);
        return (t < 0 && i != t) ? i - 1 : i;
    };
    return Vector2i(f(p.x), f(p.y));
}

// Only lists the nodes, because moving them here would change the child lists being walked. The
// search goes on below a match, so a marked node inside another is listed as well.
void collect_movers(Node* node, std::vector<Node2D*>& out) {
    for (const auto& child : node->get_children()) {
        if (auto* n2d = dynamic_cast<Node2D*>(child.get())) {
            if (n2d->is_in_group("shop_npc") || n2d->is_in_group("ysort_prop")) out.push_back(n2d);
        }
        collect_movers(child.get(), out);
    }
}

// Sums positions by hand, as the zone is still outside the tree. The root's own position is left
// out, so the results are relative to the zone; rotation and scale are not considered.
void collect_buildings(Node* node, Vector2 offset, std::vector<std::pair<Building*, Vector2>>& out) {
    for (const auto& child : node->get_children()) {
        Vector2 here = offset;
        if (auto* n2d = dynamic_cast<Node2D*>(child.get())) here = offset + n2d->position;
        if (auto* b = dynamic_cast<Building*>(child.get())) out.emplace_back(b, here);
        collect_buildings(child.get(), here, out);
    }
}

// Maximal horizontal runs of wall tiles become one occluder each.
void add_occluders(const String& zone_id, Node2D& root) {
    // The merged occluders built below take over from the tile layers' own occlusion. Only direct
    // children of the root are switched off.
    for (const auto& child : root.get_children())
        if (auto* layer = dynamic_cast<TileMapLayer*>(child.get())) layer->occlusion_enabled = false;
    // A set, so that tiles shared by buildings or by the ground layer count once.
    std::set<Vector2i> walls;
    std::vector<std::pair<Building*, Vector2>> buildings;
    collect_buildings(&root, Vector2(), buildings);
    for (const auto& [b, pos] : buildings) {
        const Vector2i anchor = tile_floor(pos);
        // The tile a building stands on counts as wall even if `wall_tiles` does not list it.
        walls.insert(anchor);
        for (Vector2i off : b->wall_tiles) walls.insert(anchor + off);
    }
    // Underground zones have walls in the ground layer too: its tiles whose "blocks" data is true.
    // The tile set is asked for that data layer before any cell is read.
    if (WorldMap::is_underground(zone_id)) {
        auto* ground = root.get_node_as<TileMapLayer>("GroundLayer");
        if (ground && ground->get_tile_set() &&
            ground->get_tile_set()->get_custom_data_layer_by_name("blocks") >= 0) {
            for (Vector2i cell : ground->get_used_cells()) {
                const TileData* data = ground->get_cell_tile_data(cell);
                if (data && data->get_custom_data("blocks").as_bool()) walls.insert(cell);
            }
        }
    }
    if (walls.empty()) return;
    auto* holder = root.add_child(std::make_unique<Node2D>("Occluders"));
    const int ts = Constants::TILE_SIZE;
    // Scans a grid of 160 by 128 cells, the loader's default largest map. Wall tiles outside it,
    // negative ones included, get no occluder.
    for (int y = 0; y < 128; ++y) {
        int x = 0;
        while (x < 160) {
            if (!walls.count({x, y})) {
                ++x;
                continue;
            }
            // `x` ends one past the run: walls at 3, 4 and 5 in row 2 give x0 = 3 and x = 6, so
            // the rectangle spans columns 3 to 6 and rows 2 to 3 in tile edges. Runs do not join
            // across rows.
            const int x0 = x;
            while (x < 160 && walls.count({x, y})) ++x;
            auto occ = std::make_unique<LightOccluder2D>("Occluder");
            occ->polygon = {Vector2(ts * x0, ts * y), Vector2(ts * x, ts * y), Vector2(ts * x, ts * (y + 1)),
                            Vector2(ts * x0, ts * (y + 1))};
            occ->cull_disabled = true;
            holder->add_child(std::move(occ));
        }
    }
}

// A plain grouping node (an object layer of the zone file): its children can enter the tree
// one by one, while a prop's own children must enter with it.
bool is_container(const Node& node) {
    // Compares exact types on purpose: a `dynamic_cast` would also accept every subclass, and
    // props would be taken apart.
    return typeid(node) == typeid(Node2D) || typeid(node) == typeid(Node);
}

// Counts the node itself, so the result is at least 1.
int subtree_size(const Node& node) {
    int n = 1;
    for (const auto& child : node.get_children()) n += subtree_size(*child);
    return n;
}

// Flattens the tree below `parent` into pieces, each container before its children. A container A
// holding a1 and a2, followed by a prop of 3 nodes, gives A (1), a1, a2 and the prop (3), if a1
// and a2 have no children.
void take_children(Node& parent, std::vector<ZonePiece>& out) {
    std::vector<std::unique_ptr<Node>> children;
    // From the back, so that taking a long list apart stays linear.
    while (parent.get_child_count() > 0) children.push_back(parent.remove_child(parent.get_child(-1)));
    // Taking from the back reversed the list; this restores the sibling order.
    std::reverse(children.begin(), children.end());
    for (auto& child : children) {
        Node* raw = child.get();
        const bool container = is_container(*raw);
        // A container costs 1 because its children become pieces of their own just below. `raw`
        // stays valid after the move, since only the owning pointer changes hands.
        out.push_back(
            ZonePiece{NodeRef<Node>(&parent), std::move(child), container ? 1 : subtree_size(*raw)});
        if (container) take_children(*raw, out);
    }
}

// Adds pieces from `next` on while they fit in `budget` nodes (always at least one); true when
// none are left. Pieces come in tree order, so each one's parent is already back.
bool add_pieces(std::vector<ZonePiece>& pieces, size_t& next, int budget) {
    int used = 0;
    // With a budget of 10, pieces of 4, 5 and 3 nodes stop after the second, as only 1 is left.
    // The `used == 0` test lets a piece larger than the whole budget through alone; without it the
    // attach would never end.
    while (next < pieces.size() && (used == 0 || pieces[next].nodes <= budget - used)) {
        ZonePiece& piece = pieces[next++];
        used += piece.nodes;
        if (Node* parent = piece.parent.get()) {
            parent->add_child_node(std::move(piece.node));
        } else {
            // The parent was freed in the meantime, so the piece goes with all it holds. If it was
            // a container, the pieces meant for it lose their parent and are dropped in turn.
            piece.node.reset();
        }
    }
    return next >= pieces.size();
}

// The runner used when the constructor is given none; it forwards to a worker pool of its own.
class PoolRunner : public ZoneTaskRunner {
public:
    PoolRunner() : _pool(ZoneRenderer::WORKER_THREADS) {}
    TaskId add_task(std::function<void()> task) override { return _pool.add_task(std::move(task)); }
    bool is_task_completed(TaskId id) const override { return _pool.is_task_completed(id); }
    void wait_for_task_completion(TaskId id) override { _pool.wait_for_task_completion(id); }

private:
    WorkerPool _pool;
};

}  // namespace

// Without a source the renderer still works, but each zone load ends in a logged error.
ZoneRenderer::ZoneRenderer(std::shared_ptr<ZoneSource> source, std::unique_ptr<ZoneTaskRunner> runner)
    : Node2D("World"),
      _source(std::move(source)),
      _pool(runner ? std::move(runner) : std::make_unique<PoolRunner>()) {
    set_process(true);
}

// Tasks still queued see the flag and do nothing; the pool joins its threads before the
// renderer's state goes, and the hand-back table is co-owned by the tasks in any case.
ZoneRenderer::~ZoneRenderer() {
    // Set before the pool goes, so that tasks still waiting skip their loading and preparing
    // instead of holding up the join.
    _hand_back->cancelled = true;
    _pool.reset();
}

// Splits "town:12:-3" into zone "town" and tile (12, -3), the tile being counted from the zone's
// own corner. Both numbers must fill their part completely, so "town:1:2:3" fails. The outputs are
// written only on success.
bool ZoneRenderer::parse_node_id(std::string_view node_id, String& zone_id, Vector2i& tile) {
    const size_t a = node_id.find(':');
    if (a == std::string_view::npos || a == 0) return false;
    const size_t b = node_id.find(':', a + 1);
    if (b == std::string_view::npos) return false;
    auto num = [](std::string_view s, int& out) {
        if (s.empty()) return false;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    };
    int x = 0, y = 0;
    if (!num(node_id.substr(a + 1, b - a - 1), x) || !num(node_id.substr(b + 1), y)) return false;
    zone_id = String(node_id.substr(0, a));
    tile = {x, y};
    return true;
}

// True for zones at most one step from the centre; a negative distance counts as not wanted. Asked
// again after loading and before attaching, since the centre may have moved meanwhile.
bool ZoneRenderer::is_wanted(const String& zone_id) const {
    if (_centre.empty()) return false;
    const int d = WorldMap::zone_distance(_centre, zone_id);
    return d >= 0 && d <= 1;
}

// A zone still entering piece by piece does not count as loaded, although `get_zone_root` already
// returns its root.
bool ZoneRenderer::is_zone_loaded(std::string_view zone_id) const {
    if (_attaching && _attaching->zone == zone_id) return false;
    return _attached.count(String(zone_id)) != 0;
}

Node2D* ZoneRenderer::get_zone_root(std::string_view zone_id) const {
    auto it = _attached.find(String(zone_id));
    return it == _attached.end() ? nullptr : it->second.get();
}

std::vector<String> ZoneRenderer::get_attached_zones() const {
    std::vector<String> out;
    for (const auto& [id, root] : _attached) out.push_back(id);
    return out;
}

std::vector<String> ZoneRenderer::list_prepared() const {
    // Workers append to this table when a preparation ends, so every access to `entries` takes the
    // lock.
    std::lock_guard<std::mutex> lock(_hand_back->mutex);
    std::vector<String> out;
    for (const auto& [id, zone] : _hand_back->entries) out.push_back(id);
    return out;
}

bool ZoneRenderer::is_waiting_in_table(const String& zone_id) const {
    std::lock_guard<std::mutex> lock(_hand_back->mutex);
    return std::any_of(_hand_back->entries.begin(), _hand_back->entries.end(),
                       [&](const auto& e) { return e.first == zone_id; });
}

// Moves the entry out and removes it under one lock, so a prepared zone has a single taker. On
// false, `out` is left as it was.
bool ZoneRenderer::take_prepared(const String& zone_id, PreparedZone& out) {
    std::lock_guard<std::mutex> lock(_hand_back->mutex);
    auto& entries = _hand_back->entries;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == zone_id; });
    if (it == entries.end()) return false;
    out = std::move(it->second);
    entries.erase(it);
    return true;
}

// Waits only for tasks already handed to the pool. A finished load still needs `poll_loads` to
// start its preparation, so one call does not bring a zone all the way into the tree.
void ZoneRenderer::finish_background_work() {
    for (const auto& [id, load] : _pending) _pool->wait_for_task_completion(load.task);
    for (const auto& [id, task] : _preparing) _pool->wait_for_task_completion(task);
}

// ---- streaming ----

void ZoneRenderer::stream_around(Vector2i world_tile) {
    const String zone = WorldMap::world_to_zone_id(world_tile);
    // Everything below runs only when a new zone is entered; tiles outside any zone keep the old
    // centre.
    if (zone.empty() || zone == _centre) return;
    _centre = zone;
    std::vector<String> watched = WorldMap::zones_near(zone);
    for (const String& old : _watched) {
        if (std::find(watched.begin(), watched.end(), old) != watched.end()) continue;
        // The zone's depleted nodes are forgotten before `zone_left` goes out, so its listeners
        // see the state already cleared.
        forget_depleted_of(old);
        zone_left.emit(old);
    }
    _watched = std::move(watched);
    // Comes before the background requests, so that the new centre is normally attached by then
    // and not requested again.
    load_centre_now(zone);
    for (const String& id : _watched) {
        // A zone can be in any of these four stages; missing one would start a second copy of it.
        if (_attached.count(id) || _pending.count(id) || _preparing.count(id) || is_waiting_in_table(id))
            continue;
        request_background_load(id);
    }
    // Collected first because `unload` erases from `_attached`. The copies matter too: `unload`
    // uses its id after that erase, so a reference to the map's own key would dangle.
    std::vector<String> far;
    for (const auto& [id, root] : _attached)
        if (WorldMap::zone_distance(_centre, id) > KEEP_DISTANCE) far.push_back(id);
    for (const String& id : far) unload(id);
}

void ZoneRenderer::forget_depleted_of(const String& zone_id) {
    // Gathered first, since erasing from `_depleted` while walking it would break the loop.
    std::vector<String> ids;
    for (const String& id : _depleted)
        if (id_in_zone(id, zone_id)) ids.push_back(id);
    for (const String& id : ids) {
        _depleted.erase(id);
        restore_overlay_node(id);
    }
}

void ZoneRenderer::request_background_load(const String& zone_id) {
    const String path = scene_path_of(zone_id);
    if (path.empty()) {
        log_error(TAG, str_format("No scene for zone '%s' — add it to ZONE_SCENE_PATHS", zone_id.c_str()));
        return;
    }
    if (!_source) {
        log_error(TAG, str_format("Couldn't start loading zone '%s'", zone_id.c_str()));
        return;
    }
    // Shared by the task and `_pending`: the worker fills it, the frame polls it, and whichever
    // lets go last frees it.
    auto slot = std::make_shared<LoadSlot>();
    std::shared_ptr<ZoneSource> source = _source;
    std::shared_ptr<HandBack> hand_back = _hand_back;
    // Captures shared pointers and a copy of the path but not `this`, so the task touches nothing
    // of the renderer itself.
    const ZoneTaskRunner::TaskId task = _pool->add_task([slot, source, hand_back, path] {
        std::unique_ptr<Node2D> root;
        // Loading happens before the lock is taken, so `poll_loads` does not wait for a whole
        // scene. A cancelled task still marks its slot done, with no root.
        if (!hand_back->cancelled) root = source->load(path);
        std::lock_guard<std::mutex> lock(slot->mutex);
        slot->root = std::move(root);
        slot->done = true;
    });
    _pending[zone_id] = Loading{task, std::move(slot), path};
}

void ZoneRenderer::start_preparing(const String& zone_id, std::unique_ptr<Node2D> root) {
    // `std::function` needs a copyable callable and a `unique_ptr` is not copyable, so the root
    // travels inside a shared holder.
    auto holder = std::make_shared<std::unique_ptr<Node2D>>(std::move(root));
    std::shared_ptr<HandBack> hand_back = _hand_back;
    _preparing[zone_id] = _pool->add_task([holder, hand_back, zone_id] {
        if (hand_back->cancelled) return;
        PreparedZone prepared = prepare(zone_id, std::move(*holder));
        // Done on the worker as well, leaving only the adding of pieces to the frame.
        split_into_pieces(prepared);
        std::lock_guard<std::mutex> lock(hand_back->mutex);
        hand_back->entries.emplace_back(zone_id, std::move(prepared));
    });
}

// Gets the centre zone into the tree before returning, blocking if it must. It uses the furthest
// stage already reached: attached, prepared, loaded or loading, and only then a fresh load on this
// thread.
void ZoneRenderer::load_centre_now(const String& zone_id) {
    if (_attached.count(zone_id)) {
        // The player stands in it now: whatever of it has not entered yet enters at once.
        if (_attaching && _attaching->zone == zone_id) continue_attach(INT_MAX, true);
        return;
    }
    const String path = scene_path_of(zone_id);
    if (path.empty()) {
        log_error(TAG, str_format("No scene for zone '%s' — add it to ZONE_SCENE_PATHS", zone_id.c_str()));
        return;
    }
    // The task puts its result into the table before it completes, so after this wait
    // `take_prepared` finds it.
    if (auto it = _preparing.find(zone_id); it != _preparing.end()) {
        _pool->wait_for_task_completion(it->second);
        _preparing.erase(it);
    }
    PreparedZone prepared;
    if (!take_prepared(zone_id, prepared)) {
        std::unique_ptr<Node2D> root;
        if (auto it = _pending.find(zone_id); it != _pending.end()) {
            // The running load is taken over: the zone leaves the loading set here, so the
            // next frame cannot prepare a second copy of it.
            _pool->wait_for_task_completion(it->second.task);
            const std::shared_ptr<LoadSlot> slot = it->second.slot;
            _pending.erase(it);
            std::lock_guard<std::mutex> lock(slot->mutex);
            root = std::move(slot->root);
        } else if (_source) {
            root = _source->load(path);
        }
        if (!root) {
            log_error(TAG, str_format("Failed to load zone scene %s", path.c_str()));
            return;
        }
        // Not split into pieces: the children stay under the root and enter the tree together with
        // it.
        prepared = prepare(zone_id, std::move(root));
    }
    attach(zone_id, std::move(prepared), true);
}

// ---- preparation ----

PreparedZone ZoneRenderer::prepare(const String& zone_id, std::unique_ptr<Node2D> instance) {
    PreparedZone out;
    // An empty result is passed on, and `attach` ignores it.
    if (!instance) return out;
    const Vector2i origin = WorldMap::get_zone_origin(zone_id);
    instance->position = Vector2(WorldMap::get_zone_pixel_origin(zone_id));
    // Only hidden, not removed: `get_tile_combat_info` still reads its cells.
    if (auto* combat = instance->get_node_as<TileMapLayer>("CombatZoneLayer")) combat->hide();
    if (auto* overlay = instance->get_node_as<TileMapLayer>("OverlayLayer")) {
        // Remembers the overlay as loaded, keyed by world tile so that all zones can share one
        // cache: with the zone's origin at (160, 128), cell (5, 7) is stored under (165, 135).
        for (Vector2i cell : overlay->get_used_cells()) {
            out.overlay[origin + cell] =
                OverlayCell{overlay->get_cell_source_id(cell), overlay->get_cell_atlas_coords(cell),
                            overlay->get_cell_alternative_tile(cell)};
        }
    }
    const String rel = str_format("data/resources_%s.json", zone_id.c_str());
    // A zone without this file is accepted silently; only text that does not parse is logged, and
    // the zone is prepared either way.
    if (std::optional<std::string> text = ContentFiles::read_text(rel)) {
        String why;
        std::optional<Variant> parsed = Json::parse(*text, &why);
        if (!parsed) {
            log_error(TAG,
                      str_format("Failed to parse resource JSON for '%s': %s", zone_id.c_str(), why.c_str()));
        } else {
            const Array entries = parsed->is_array() ? parsed->as_array() : Array();
            for (const Variant& v : entries) {
                if (!v.is_dict()) continue;
                const Dictionary& e = v.as_dict();
                const Vector2i tile(static_cast<int>(e.get_int("x", 0)), static_cast<int>(e.get_int("y", 0)));
                // The id keeps the tile as counted within the zone, while the footprint holds
                // world tiles. In a zone "town" with origin (160, 128), an entry at x 5, y 7 gets
                // the id "town:5:7" and, without a footprint, the tile (165, 135).
                const String id = str_format("%s:%d:%d", zone_id.c_str(), tile.x, tile.y);
                std::vector<Vector2i> tiles;
                const Variant& footprint = e.get("footprint");
                for (const Variant& p : footprint.is_array() ? footprint.as_array() : Array()) {
                    // A malformed pair is skipped and the rest of the footprint is kept.
                    if (!p.is_array() || p.as_array().size() < 2) continue;
                    const Array& pair = p.as_array();
                    tiles.push_back(origin + Vector2i(static_cast<int>(pair[0].as_int()),
                                                      static_cast<int>(pair[1].as_int())));
                }
                if (tiles.empty()) tiles.push_back(origin + tile);
                // A later entry on the same tile replaces the earlier one.
                out.footprints[id] = std::move(tiles);
            }
        }
    }
    // Must come before `split_into_pieces`, which takes the tree apart. The "Occluders" node is a
    // plain `Node2D` and so counts as a container, which lets its occluders enter one by one.
    add_occluders(zone_id, *instance);
    out.instance = std::move(instance);
    return out;
}

void ZoneRenderer::split_into_pieces(PreparedZone& prepared) {
    prepared.pieces.clear();
    // The root itself is not a piece: `attach` adds it first, and the pieces then find it through
    // their parent reference.
    if (prepared.instance) take_children(*prepared.instance, prepared.pieces);
}

// ---- attaching and unloading ----

void ZoneRenderer::attach(const String& zone_id, PreparedZone prepared, bool now) {
    if (!prepared.instance) return;
    if (_attached.count(zone_id)) {
        // Never two copies of one zone: the late one was never in the tree, so it goes now.
        ++_freed_unattached;
        return;
    }
    // Read before hiding, so that a zone whose root was saved hidden does not become visible at
    // the end.
    const bool root_visible = prepared.instance->is_visible();
    // Hidden until whole: half a zone would show quest props and bond runes before they are
    // told the character's state, and props still standing unsorted in their zone.
    if (!now) prepared.instance->hide();
    _attached[zone_id] = add_child(std::move(prepared.instance));
    ++_attach_count;
    // The caches are filled before `zone_loaded` goes out, so its listeners find them complete.
    for (auto& [tile, cell] : prepared.overlay) _overlay_cache[tile] = cell;
    for (auto& [id, tiles] : prepared.footprints) _footprints[id] = std::move(tiles);
    if (now) {
        size_t next = 0;
        add_pieces(prepared.pieces, next, INT_MAX);
        // Moves the whole queue, including nodes of a zone still being attached in the background.
        queue_movers(zone_id, true);
        finish_attach(zone_id);
        // Moving every queued node may have finished a background zone's move too.
        finish_attach_when_moved();
        return;
    }
    // Overwrites whatever was there, so only one background attach may run at a time. `_process`
    // ensures it by starting a new one only when `_attaching` is empty.
    _attaching = Attaching{zone_id, std::move(prepared.pieces), 0, root_visible, false, {}};
    continue_attach(ATTACH_NODES_PER_FRAME, false);
}

void ZoneRenderer::continue_attach(int budget, bool now) {
    if (!_attaching) return;
    // An attach has two phases: pieces enter the tree over one or more frames, then the marked
    // nodes move to the entities layer. `moving` marks the second.
    if (!_attaching->moving) {
        if (!add_pieces(_attaching->pieces, _attaching->next, budget)) return;
        _attaching->moving = true;
        _attaching->pieces.clear();
        // False means there is no root or no entities layer, so nothing will be moved and the
        // attach can end at once.
        if (!queue_movers(_attaching->zone, false)) {
            finish_attach_when_moved();
            return;
        }
    }
    if (now) move_movers(_mover_queue.size());
    finish_attach_when_moved();
}

// Finds the zone's marked nodes and queues them for the move. They are searched for only once all
// pieces are in, since earlier the list would be incomplete.
bool ZoneRenderer::queue_movers(const String& zone_id, bool now) {
    Node2D* root = get_zone_root(zone_id);
    if (!root) return false;
    std::vector<Node2D*> found;
    collect_movers(root, found);
    if (!entities_layer) {
        log_error(TAG,
                  str_format("entities_layer not set — %s's NPCs and props stay unsorted", zone_id.c_str()));
        return false;
    }
    // Kept apart from the queue: moved nodes are no longer below the zone's root, and `unload`
    // finds them through this list.
    auto& list = _movers[zone_id];
    for (Node2D* n : found) {
        list.emplace_back(n);
        _mover_queue.push_back(Mover{zone_id, NodeRef<Node2D>(n)});
    }
    if (now) move_movers(_mover_queue.size());
    return true;
}

void ZoneRenderer::finish_attach_when_moved() {
    if (!_attaching || !_attaching->moving) return;
    const String zone_id = _attaching->zone;
    // The queue can hold nodes of several zones; only those of this one keep it waiting.
    if (std::any_of(_mover_queue.begin(), _mover_queue.end(),
                    [&](const Mover& m) { return m.zone == zone_id; }))
        return;
    // Cleared before anything is shown or signalled, so a `zone_loaded` listener that asks
    // `is_zone_loaded` gets true.
    Attaching done = std::move(*_attaching);
    _attaching.reset();
    for (auto& ref : done.held)
        if (CanvasItem* item = ref.get()) item->show();
    if (Node2D* root = get_zone_root(zone_id)) root->set_visible(done.root_visible);
    finish_attach(zone_id);
}

void ZoneRenderer::finish_attach(const String& zone_id) {
    if (!get_zone_root(zone_id)) return;
    // Runs before the signal, because the fresh overlay was loaded with all its nodes in place.
    // The loop walks `_depleted`, so `erase_overlay_node` must not change it.
    for (const String& id : _depleted)
        if (id_in_zone(id, zone_id)) erase_overlay_node(id);
    zone_loaded.emit(zone_id);
}

void ZoneRenderer::move_movers(size_t count) {
    // A count larger than the queue simply empties it.
    const size_t n = std::min(count, _mover_queue.size());
    for (size_t i = 0; i < n; ++i) {
        const Mover mover = std::move(_mover_queue.front());
        _mover_queue.pop_front();
        Node2D* node = mover.node.get();
        // The node may have been freed or marked for deletion since it was queued. Its entry is
        // dropped but still counts towards this call's share.
        if (!node || !entities_layer || node->is_queued_for_deletion()) continue;
        if (node->get_parent() == entities_layer) continue;
        node->reparent(entities_layer, true);
        // Out of its hidden zone it would show at once: it waits, hidden, for the rest.
        if (_attaching && _attaching->zone == mover.zone && node->is_visible()) {
            // Only nodes that were visible go into `held`, so a prop that was hidden by itself
            // stays hidden when the rest is shown.
            node->hide();
            _attaching->held.emplace_back(node);
        }
    }
}

void ZoneRenderer::unload(const String& zone_id) {
    auto it = _attached.find(zone_id);
    if (it == _attached.end()) return;
    Node2D* root = it->second.get();
    // Erased first, so from here on `get_zone_root` no longer finds the zone.
    _attached.erase(it);
    if (_attaching && _attaching->zone == zone_id) {
        // Its pieces never entered the tree; they go with the attach.
        _attaching.reset();
        ++_abandoned_attaches;
    }
    // Nodes moved to the entities layer would outlive the root, so they are freed through the
    // zone's own list.
    if (auto m = _movers.find(zone_id); m != _movers.end()) {
        for (auto& ref : m->second)
            if (Node2D* n = ref.get()) n->queue_free();
        _movers.erase(m);
    }
    std::erase_if(_mover_queue, [&](const Mover& m) { return m.zone == zone_id; });
    // Gathered first, so that `stop_canopy_shake` is free to change `_shakes`.
    std::vector<String> shaking;
    for (const auto& [id, shake] : _shakes)
        if (id_in_zone(id, zone_id)) shaking.push_back(id);
    for (const String& id : shaking) stop_canopy_shake(id, false);
    // Footprints are matched by the zone in their id, overlay cells by the zone their world tile
    // lies in, since their key holds no id.
    std::erase_if(_footprints, [&](const auto& e) { return id_in_zone(e.first, zone_id); });
    std::erase_if(_overlay_cache,
                  [&](const auto& e) { return WorldMap::world_to_zone_id(e.first) == zone_id; });
    if (root) root->queue_free();
}

// ---- the frame ----

void ZoneRenderer::_process(double /*delta*/) {
    poll_loads();
    collect_preparations();
    if (_attaching) {
        continue_attach(ATTACH_NODES_PER_FRAME, false);
    } else if (_mover_queue.empty()) {
        // A new zone starts only when no attach is running and no moves are left, so the costs of
        // two zones do not add up in one frame.
        attach_one_prepared();
    }
    move_movers(MOVERS_PER_FRAME);
    finish_attach_when_moved();
}

void ZoneRenderer::poll_loads() {
    std::vector<String> done;
    for (auto& [id, load] : _pending) {
        std::unique_ptr<Node2D> root;
        {
            // Held just long enough to take the root; the worker needs the same lock to deliver
            // it.
            std::lock_guard<std::mutex> lock(load.slot->mutex);
            if (!load.slot->done) continue;
            root = std::move(load.slot->root);
        }
        // Erasing here would invalidate the loop, so the ids are removed afterwards. Failed loads
        // leave the table too, and the zone can be requested again.
        done.push_back(id);
        if (!root) {
            log_error(TAG, str_format("Failed to load zone scene %s", load.path.c_str()));
            continue;
        }
        // The player may have moved on during the load; an unwanted root is destroyed at the end
        // of this pass without having entered the tree.
        if (is_wanted(id)) {
            start_preparing(id, std::move(root));
        } else {
            ++_freed_unattached;
        }
    }
    for (const String& id : done) _pending.erase(id);
}

void ZoneRenderer::collect_preparations() {
    // Loses no zone: a preparation is in the hand-back table before its task counts as completed,
    // so `stream_around` finds it in one place or the other.
    std::erase_if(_preparing, [&](const auto& e) { return _pool->is_task_completed(e.second); });
}

// Attaches at most one zone per call, the oldest first, and throws away those no longer wanted on
// the way to it.
void ZoneRenderer::attach_one_prepared() {
    for (;;) {
        std::pair<String, PreparedZone> entry;
        {
            // Released before `attach` runs: that may emit `zone_loaded`, and a listener calling
            // `list_prepared` would lock the same mutex again.
            std::lock_guard<std::mutex> lock(_hand_back->mutex);
            if (_hand_back->entries.empty()) return;
            entry = std::move(_hand_back->entries.front());
            _hand_back->entries.erase(_hand_back->entries.begin());
        }
        if (is_wanted(entry.first)) {
            attach(entry.first, std::move(entry.second), false);
            return;
        }
        ++_freed_unattached;
    }
}

// ---- roofs and combat rule ----

void ZoneRenderer::update_roofs_for_tile(Vector2i world_tile) {
    SceneTree* tree = get_tree();
    if (!tree) return;
    // Every building in the group is told yes or no, so the one just left is reset in the same
    // pass.
    for (Node* n : tree->get_nodes_in_group("building"))
        if (auto* b = dynamic_cast<Building*>(n)) b->set_player_inside(b->contains_world_tile(world_tile));
}

CombatZoneInfo ZoneRenderer::get_tile_combat_info(Vector2i world_tile) const {
    CombatZoneInfo info;
    const String zone = WorldMap::world_to_zone_id(world_tile);
    Node2D* root = get_zone_root(zone);
    // An unattached zone, a missing layer and an empty cell all give the default info.
    if (!root) return info;
    auto* layer = root->get_node_as<TileMapLayer>("CombatZoneLayer");
    if (!layer) return info;
    // The layer counts cells from the zone's corner: world tile (165, 130) with origin (160, 128)
    // is cell (5, 2).
    const Vector2i local = world_tile - WorldMap::get_zone_origin(zone);
    if (layer->get_cell_source_id(local) < 0) return info;
    // The tile's atlas column holds the rule: 0 is multi combat, 1 is multi with PvP, 2 is PvP
    // with the default combat type. Other columns change nothing.
    switch (layer->get_cell_atlas_coords(local).x) {
        case 0:
            info.combat_type = "multi";
            break;
        case 1:
            info.combat_type = "multi";
            info.pvp_enabled = true;
            break;
        case 2:
            info.pvp_enabled = true;
            break;
        default:
            break;
    }
    return info;
}
