// The world node: keeps the zone under the player and its neighbours attached, loads and
// prepares the others on worker threads, and owns every later change to the drawn zones.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/node_2d.h"
#include "platform/core/signal.h"
#include "platform/core/variant.h"
#include "platform/core/vector2i.h"

class TileMapLayer;
class Tween;

// The canopy cell a zone scene had at a tile, as its overlay layer held it.
struct OverlayCell {
    int source_id = -1;
    Vector2i atlas_coords{-1, -1};
    int alt = 0;
};

// A subtree taken off a prepared zone to enter the tree in a later slice, under `parent`
// (the zone root or a container that is added back before it).
struct ZonePiece {
    NodeRef<Node> parent;
    std::unique_ptr<Node> node;
    int nodes = 1;  // the size of the subtree entering with it
};

// A zone built off the tree, waiting to be attached.
struct PreparedZone {
    std::unique_ptr<Node2D> instance;                    // placed at the zone's pixel origin, not in any tree
    std::unordered_map<Vector2i, OverlayCell> overlay;   // by world tile
    std::map<String, std::vector<Vector2i>> footprints;  // node id -> world tiles
    // Filled by split_into_pieces: the instance's contents in tree order; empty means the
    // instance is whole.
    std::vector<ZonePiece> pieces;
};

struct CombatZoneInfo {
    String combat_type = "single";
    bool pvp_enabled = false;
};

// Where zone scenes come from: a blocking load of a scene path into a detached tree, on any
// thread. Tests hand in trees of their own.
class ZoneSource {
public:
    virtual ~ZoneSource() = default;
    // Null on failure (the source logs why).
    virtual std::unique_ptr<Node2D> load(std::string_view scene_path) = 0;
};

// Runs the renderer's background tasks: a worker pool of its own unless a test runs them by hand.
class ZoneTaskRunner {
public:
    using TaskId = int64_t;
    virtual ~ZoneTaskRunner() = default;
    virtual TaskId add_task(std::function<void()> task) = 0;
    virtual bool is_task_completed(TaskId id) const = 0;
    virtual void wait_for_task_completion(TaskId id) = 0;
};

class ZoneRenderer : public Node2D {
public:
    static constexpr int KEEP_DISTANCE = 2;
    static constexpr int MOVERS_PER_FRAME = 150;
    static constexpr int WORKER_THREADS = 2;
    // Nodes of a background zone that enter the tree per frame: a zone is attached over a few
    // frames so that no frame pays for all of its props' start-up.
    static constexpr int ATTACH_NODES_PER_FRAME = 256;

    // Without a runner, the renderer runs its tasks on WORKER_THREADS threads of its own.
    explicit ZoneRenderer(std::shared_ptr<ZoneSource> source,
                          std::unique_ptr<ZoneTaskRunner> runner = nullptr);
    ~ZoneRenderer() override;

    Node2D* entities_layer = nullptr;

    // A background zone is attached over a few frames, hidden, and counts as loaded (and is
    // shown, and signalled) only once whole: every piece in the tree and every prop and NPC in
    // the entities layer.
    Signal<const String&> zone_loaded;
    Signal<const String&> zone_left;

    void stream_around(Vector2i world_tile);
    bool is_zone_loaded(std::string_view zone_id) const;
    void update_roofs_for_tile(Vector2i world_tile);
    CombatZoneInfo get_tile_combat_info(Vector2i world_tile) const;

    void set_node_depleted(const String& node_id, bool instant);
    void note_depleted(const String& node_id);
    void set_node_respawned(const String& node_id);
    void erase_overlay_node(const String& node_id);
    void restore_overlay_node(const String& node_id);
    void erase_overlay_tile(Vector2i world_tile);
    void restore_overlay_tile(Vector2i world_tile);

    void start_canopy_shake(const String& node_id);
    void thump_canopy_node(const String& node_id);
    void stop_canopy_shake(const String& node_id, bool restore);
    void fall_canopy_node(const String& node_id);

    // Builds a zone off the tree: places it, hides its combat layer, records its overlay cells,
    // reads its resource placements and adds its light occluders. Any thread.
    static PreparedZone prepare(const String& zone_id, std::unique_ptr<Node2D> instance);
    // Takes the instance apart for attaching in slices: every child of the root and of the plain
    // grouping nodes below it becomes a piece, in tree order; other nodes keep their subtree.
    // Any thread, on an instance outside every tree.
    static void split_into_pieces(PreparedZone& prepared);
    // The zone-local base tile of a resource node id ("zone:x:y"); false when it does not parse.
    static bool parse_node_id(std::string_view node_id, String& zone_id, Vector2i& tile);

    // ---- for tests, benchmarks and debug overlays ----
    const String& get_centre_zone() const { return _centre; }
    const std::vector<String>& get_watched_zones() const { return _watched; }
    Node2D* get_zone_root(std::string_view zone_id) const;
    std::vector<String> get_attached_zones() const;
    size_t get_mover_queue_length() const { return _mover_queue.size(); }
    bool is_depleted(const String& node_id) const { return _depleted.count(node_id) != 0; }
    bool is_background_busy() const { return !_pending.empty() || !_preparing.empty(); }
    // The zone whose nodes are still entering the tree a slice a frame or moving into the
    // entities layer, "" for none.
    String get_attaching_zone() const { return _attaching ? _attaching->zone : String(); }
    // Blocks until every background load and preparation has run (their results are collected
    // by the next frames as usual).
    void finish_background_work();
    // Zone ids waiting in the hand-back table, oldest first.
    std::vector<String> list_prepared() const;
    // Zones attached since creation (a zone attached twice would count twice), and loaded or
    // prepared zones freed without ever being attached.
    int get_attach_count() const { return _attach_count; }
    int get_freed_unattached_count() const { return _freed_unattached; }
    // Attaches cut short by an unload before the zone was whole (no zone_loaded for them).
    int get_abandoned_attach_count() const { return _abandoned_attaches; }

protected:
    void _process(double delta) override;

private:
    // What worker tasks write; they co-own it, so a renderer freed mid-task leaves it valid.
    struct LoadSlot {
        std::mutex mutex;
        bool done = false;
        std::unique_ptr<Node2D> root;
    };
    struct HandBack {
        mutable std::mutex mutex;
        std::vector<std::pair<String, PreparedZone>> entries;  // insertion order
        std::atomic<bool> cancelled{false};
    };
    struct Loading {
        ZoneTaskRunner::TaskId task = 0;
        std::shared_ptr<LoadSlot> slot;
        String path;
    };
    struct Mover {
        String zone;
        NodeRef<Node2D> node;
    };
    struct Attaching {
        String zone;
        std::vector<ZonePiece> pieces;
        size_t next = 0;
        bool root_visible = true;  // as the zone scene had it
        bool moving = false;       // every piece is in; its movers are on their way
        // Movers already in the entities layer, hidden until the zone is whole.
        std::vector<NodeRef<CanvasItem>> held;
    };
    struct Shake {
        NodeRef<TileMapLayer> layer;
        std::shared_ptr<Tween> thump;
    };

    bool is_wanted(const String& zone_id) const;
    bool is_waiting_in_table(const String& zone_id) const;
    bool take_prepared(const String& zone_id, PreparedZone& out);
    void request_background_load(const String& zone_id);
    void load_centre_now(const String& zone_id);
    void start_preparing(const String& zone_id, std::unique_ptr<Node2D> root);
    void attach(const String& zone_id, PreparedZone prepared, bool now);
    // Adds pieces of the zone being attached until `budget` nodes entered (at least one piece);
    // queues its movers when none are left (and, `now`, moves them and finishes at once).
    void continue_attach(int budget, bool now);
    // Queues the zone's movers; false without an entities layer (they stay in the zone).
    bool queue_movers(const String& zone_id, bool now);
    // Finishes a background attach once its movers are in: shown, depleted looks, signalled.
    void finish_attach_when_moved();
    void finish_attach(const String& zone_id);
    void unload(const String& zone_id);
    void move_movers(size_t count);
    void forget_depleted_of(const String& zone_id);
    void poll_loads();
    void collect_preparations();
    void attach_one_prepared();

    TileMapLayer* overlay_of_zone(const String& zone_id) const;
    TileMapLayer* overlay_of_node(const String& node_id) const;
    Node* resource_node_with_id(const String& node_id) const;
    void spawn_dust(Node2D* zone_root, Vector2 at, int z_index);

    std::shared_ptr<ZoneSource> _source;
    std::shared_ptr<HandBack> _hand_back = std::make_shared<HandBack>();
    std::map<String, NodeRef<Node2D>> _attached;
    std::map<String, std::vector<NodeRef<Node2D>>> _movers;
    std::map<String, Loading> _pending;
    std::map<String, ZoneTaskRunner::TaskId> _preparing;
    std::deque<Mover> _mover_queue;
    String _centre;
    std::vector<String> _watched;
    std::set<String> _depleted;
    std::unordered_map<Vector2i, OverlayCell> _overlay_cache;
    std::map<String, std::vector<Vector2i>> _footprints;
    std::map<String, Shake> _shakes;
    std::optional<Attaching> _attaching;  // one zone at a time
    int _attach_count = 0;
    int _abandoned_attaches = 0;
    int _freed_unattached = 0;
    // Last: destroyed first, so its threads are joined before anything they might touch goes.
    std::unique_ptr<ZoneTaskRunner> _pool;
};
