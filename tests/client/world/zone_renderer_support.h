// Zone trees built in code for the renderer's tests: a canopy, a combat layer and props.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "client/world/zone_renderer.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/render/tile_map_layer.h"
#include "platform/render/tile_set.h"
#include "platform/render/tile_set_atlas_source.h"
#include "shared/world_map.h"

namespace zone_test {

// Supplies the renderer's tests with zones, task running and a scene tree that need no zone files.
// FakeZones builds each zone in code when the renderer asks for it, ManualRunner holds the
// renderer's background tasks until told to run them, and World puts both together with an
// entities layer. A test sets up failures, prop counts or delays on the source, streams to a tile
// from tile_in and then calls settle or steps the tree itself.
inline std::shared_ptr<TileSet> tile_set() {
    auto set = std::make_shared<TileSet>();
    auto source = std::make_shared<TileSetAtlasSource>();
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y) source->create_tile({x, y});
    set->add_source(source, 0);
    return set;
}

// The tree's canopy: three cells over the trunk at (10, 10).
inline const std::vector<Vector2i> CANOPY = {{10, 9}, {11, 9}, {10, 8}};

// Builds "<Name>Zone" trees; counts loads per scene path; can fail or dawdle on demand.
class FakeZones : public ZoneSource {
public:
    std::unique_ptr<Node2D> load(std::string_view scene_path) override {
        int props = 3;
        int delay_us = 0;
        {
            // The lock covers only the shared maps and settings. Sleeping and building happen
            // after it is released, so loads on several threads can overlap.
            std::lock_guard<std::mutex> lock(mutex);
            // Counted before the failure check, so failed attempts show up in loads_of too.
            ++loads[String(scene_path)];
            if (failing.count(String(scene_path))) return nullptr;
            if (auto it = prop_counts.find(String(scene_path)); it != prop_counts.end()) props = it->second;
            delay_us = max_delay_us;
        }
        if (delay_us > 0) {
            // Each thread has its own engine, so none needs a lock. With a limit of 500 the sleep
            // is 0 to 499 microseconds, and the test for a positive limit keeps the remainder from
            // dividing by zero.
            thread_local std::mt19937 engine(std::random_device{}());
            std::this_thread::sleep_for(std::chrono::microseconds(engine() % delay_us));
        }
        return build(scene_path, props);
    }

    static std::unique_ptr<Node2D> build(std::string_view scene_path, int props) {
        // The root is named after the last part of the path, so x/TownZone gives TownZone. Without
        // a slash, npos + 1 wraps to 0 and the whole path is the name.
        const size_t slash = scene_path.rfind('/');
        auto root = std::make_unique<Node2D>(String(scene_path.substr(slash + 1)));
        // All three layers share this set, so custom data added through one layer is seen by the
        // others.
        const std::shared_ptr<TileSet> set = tile_set();
        auto ground = std::make_unique<TileMapLayer>("GroundLayer");
        ground->set_tile_set(set);
        ground->set_cell({0, 0}, 0, {0, 0});
        root->add_child(std::move(ground));
        auto overlay = std::make_unique<TileMapLayer>("OverlayLayer");
        overlay->set_tile_set(set);
        overlay->z_index = 1;
        // Every crown cell gets its own atlas column in row 1, so a test can tell whether a cell
        // came back with its own tile.
        for (size_t i = 0; i < CANOPY.size(); ++i)
            overlay->set_cell(CANOPY[i], 0, {static_cast<int>(i), 1}, 0);
        root->add_child(std::move(overlay));
        auto combat = std::make_unique<TileMapLayer>("CombatZoneLayer");
        combat->set_tile_set(set);
        for (int column : {0, 1, 2, 5}) combat->set_cell({column, 0}, 0, {column, 0});
        root->add_child(std::move(combat));
        auto* holder = root->add_child(std::make_unique<Node2D>("Props"));
        for (int i = 0; i < props; ++i) {
            auto prop = std::make_unique<Node2D>(str_format("Prop%d", i));
            // Rows of 150 props from y 64 down: prop 149 is at (4768, 64) and prop 150 starts the
            // next row at (0, 96).
            prop->position = Vector2(32.0 * (i % 150), 64.0 + 32 * (i / 150));
            prop->add_to_group("ysort_prop");
            holder->add_child(std::move(prop));
        }
        return root;
    }

    int loads_of(std::string_view scene_path) {
        std::lock_guard<std::mutex> lock(mutex);
        // Uses find, so asking about a path that was never loaded gives 0 and adds no entry.
        auto it = loads.find(String(scene_path));
        return it == loads.end() ? 0 : it->second;
    }

    std::mutex mutex;
    std::map<String, int> loads;
    std::set<String> failing;
    std::map<String, int> prop_counts;
    int max_delay_us = 0;
};

// Runs the renderer's tasks only when told, on the calling thread, so frames are repeatable.
class ManualRunner : public ZoneTaskRunner {
public:
    TaskId add_task(std::function<void()> task) override {
        // Ids start at 1, so 0 never names a task.
        _tasks.emplace(++_next, std::move(task));
        return _next;
    }
    // An id counts as done once it has been handed out and is no longer held; one not yet handed
    // out is not done.
    bool is_task_completed(TaskId id) const override { return id <= _next && _tasks.count(id) == 0; }
    void wait_for_task_completion(TaskId id) override { run(id); }
    void run(TaskId id) {
        auto it = _tasks.find(id);
        if (it == _tasks.end()) return;
        std::function<void()> task = std::move(it->second);
        // The task is moved out and its entry erased before it runs, so it may add further tasks
        // and already counts as completed while it runs.
        _tasks.erase(it);
        task();
    }
    // Takes the lowest id first and goes on until the map is empty, so tasks added by a running
    // task are run as well.
    void run_all() {
        while (!_tasks.empty()) run(_tasks.begin()->first);
    }
    size_t queued() const { return _tasks.size(); }

private:
    std::map<TaskId, std::function<void()>> _tasks;
    TaskId _next = 0;
};

inline Vector2i tile_in(std::string_view zone_id, Vector2i local = {20, 20}) {
    return WorldMap::get_zone_origin(zone_id) + local;
}

// A tree holding an entities layer and the renderer under test.
struct World {
    // Tasks run by hand unless `threaded`, when the renderer's own workers run them.
    explicit World(std::shared_ptr<FakeZones> zones = std::make_shared<FakeZones>(), bool threaded = false)
        : source(std::move(zones)) {
        entities = tree.get_root()->add_child(std::make_unique<Node2D>("Entities"));
        std::unique_ptr<ManualRunner> manual;
        if (!threaded) {
            manual = std::make_unique<ManualRunner>();
            // The plain pointer is kept before ownership passes to the renderer. It stays null in
            // a threaded world, where tests must not use it.
            runner = manual.get();
        }
        renderer = tree.get_root()->add_child(std::make_unique<ZoneRenderer>(source, std::move(manual)));
        renderer->entities_layer = entities;
    }
    // Frames until nothing loads, prepares, waits, attaches or moves (bounded).
    void settle(int max_frames = 50) {
        // Running out of frames is not reported, so a test has to check for itself that its zone
        // is attached.
        for (int i = 0; i < max_frames; ++i) {
            // Background work is finished before each step, so the frame can use its results at
            // once.
            renderer->finish_background_work();
            tree.step(1.0 / 60.0);
            if (!renderer->is_background_busy() && renderer->list_prepared().empty() &&
                renderer->get_attaching_zone().empty() && renderer->get_mover_queue_length() == 0)
                return;
        }
    }
    std::shared_ptr<FakeZones> source;
    SceneTree tree;
    // The tree owns the entities layer and the renderer; these pointers only refer to them.
    Node2D* entities = nullptr;
    ZoneRenderer* renderer = nullptr;
    ManualRunner* runner = nullptr;
};

}  // namespace zone_test
