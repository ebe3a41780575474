// Nodes outside every tree: the work they are asked for waits for the tree they enter, worker
// threads build whole trees while the main tree runs, and exit hooks always meet a whole parent.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/rng.h"
#include "platform/core/scene_tree.h"
#include "platform/core/tween.h"
#include "platform/core/variant.h"
#include "support/log_capture.h"

namespace {

// A parent whose state lives on the heap, as a client's does, and a child that looks it up
// from its exit hook.
struct Owner : Node {
    explicit Owner(std::string n) : Node(std::move(n)) {}
    // 64 characters are more than common std::string implementations store in place, so the text
    // is a separate heap block that is released when an Owner is destroyed.
    std::string state = std::string(64, 'x');
};

struct LooksUpOwnerOnExit : Node {
    std::vector<std::string>* seen = nullptr;
    void _exit_tree() override {
        // The cast succeeds only while the parent is still an Owner. Once ~Owner has run, what
        // remains is a plain Node and the cast gives null, which is recorded as "none".
        const auto* owner = dynamic_cast<Owner*>(get_parent());
        seen->push_back(owner ? owner->get_name() + ":" + std::to_string(owner->state.size()) : "none");
    }
};

// Joins the child to its owner first and adds the pair to the parent as one branch. The returned
// pointer is borrowed, since the parent owns the node. The list must outlive the branch, because
// the exit hook writes to it as late as the destruction of the tree.
Owner* add_owner_with_child(Node* parent, const std::string& name, std::vector<std::string>* seen) {
    auto owner = std::make_unique<Owner>(name);
    auto child = std::make_unique<LooksUpOwnerOnExit>();
    child->seen = seen;
    owner->add_child(std::move(child));
    return parent->add_child(std::move(owner));
}

}  // namespace

TEST(DetachedNode, TreeWorkWaitsForTheTreeTheNodeEnters) {
    SceneTree tree;
    LogCapture log;
    std::vector<std::string> ran;
    auto zone = std::make_unique<Node>("Zone");
    Node* lamp = zone->add_child(std::make_unique<Node>("Lamp"));
    Node* crate = zone->add_child(std::make_unique<Node>("Crate"));
    // A weak handle gives null once the crate is freed, where the raw pointer would dangle.
    NodeRef<Node> crate_ref(crate);
    double flicker = 0.0;
    lamp->call_deferred([&] { ran.push_back("deferred"); });
    // Runs from 0 to 1 in one second, so the value equals the seconds the tween has been given.
    lamp->create_tween()->tween_method([&](double v) { flicker = v; }, 0.0, 1.0, 1.0);
    crate->queue_free();
    // The mark is set at once, even outside a tree; only the freeing waits.
    EXPECT_TRUE(crate->is_queued_for_deletion());

    // The running tree is not touched while the zone is detached.
    tree.step(0.5);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(flicker, 0.0);
    EXPECT_TRUE(crate_ref.get());

    tree.get_root()->add_child(std::move(zone));
    tree.step(0.5);
    EXPECT_EQ(ran, std::vector<std::string>{"deferred"});
    // The half second stepped while the zone was detached does not count: the tween starts on
    // entry and stands at 0.5, not at 1.0.
    EXPECT_DOUBLE_EQ(flicker, 0.5);
    EXPECT_EQ(crate_ref.get(), nullptr);
    // Asking a detached node for such work is normal use and must not log anything.
    EXPECT_EQ(log.size(), 0u);
}

TEST(DetachedNode, WorkForATreeNeverEnteredGoesWithTheNode) {
    SceneTree tree;
    LogCapture log;
    bool ran = false;
    {
        // The zone dies at the end of this block without ever entering a tree, while its deferred
        // call, its tween and its own queued free are still waiting.
        auto zone = std::make_unique<Node>("Zone");
        zone->call_deferred([&] { ran = true; });
        zone->create_tween()->tween_callback([&] { ran = true; });
        zone->queue_free();
    }
    // Gives work that had wrongly reached the tree a chance to run before the flag is checked.
    tree.step(1.0);
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.size(), 0u);
}

TEST(DetachedNode, ExitHooksMeetAWholeParentOnEveryWayANodeGoes) {
    // Each way the game lets a node with a parent-watching child go.
    const std::vector<std::pair<std::string, std::function<void(SceneTree&, Owner*)>>> ways = {
        {"queue_free", [](SceneTree& t, Owner* o) { o->queue_free(), t.step(0.0); }},
        {"parent freed", [](SceneTree& t, Owner* o) { o->get_parent()->queue_free(), t.step(0.0); }},
        {"removed and dropped", [](SceneTree&, Owner* o) { o->get_parent()->remove_child(o).reset(); }},
        {"scene changed",
         [](SceneTree& t, Owner*) { t.change_scene_to_node(std::make_unique<Node>()), t.step(0.0); }},
        {"tree destroyed", nullptr},
    };
    for (const auto& [way, go] : ways) {
        SCOPED_TRACE(way);
        // Declared outside the block, because in the last case the hook writes to it while the
        // tree is being destroyed.
        std::vector<std::string> seen;
        {
            SceneTree tree;
            Node* scene = tree.set_current_scene(std::make_unique<Node>("Scene"));
            // Puts a node between scene and owner, so that "parent freed" frees a branch above the
            // owner and not the whole scene.
            Node* holder = scene->add_child(std::make_unique<Node>("Holder"));
            Owner* owner = add_owner_with_child(holder, "Client", &seen);
            // The last way has no function: nothing is done here, and the destructor of the tree
            // at the end of the block lets the node go.
            if (go) go(tree, owner);
        }
        // Exactly one entry is expected, so the hook must not run again when the tree itself goes.
        // "Client:64" is the owner's name and the length of its text, both read while the owner
        // was whole.
        EXPECT_EQ(seen, std::vector<std::string>{"Client:64"});
    }
}

TEST(DetachedTreeStress, WorkersBuildTreesWhileTheMainTreeRuns) {
    // Shared content rows, big enough to be indexed, read by every worker at once.
    Dictionary rows;
    // Filled before the threads start and only read afterwards, so the workers need no lock. Even
    // rows have "blocks" set; the props use rows 0 to 39.
    for (int i = 0; i < 64; ++i)
        rows[str_format("prop_%d", i)] = Dictionary{{"blocks", i % 2 == 0}, {"z", i}};

    SceneTree tree;
    Node* scene = tree.set_current_scene(std::make_unique<Node>("Scene"));
    double main_tween = 0.0;
    scene->create_tween()->tween_method([&](double v) { main_tween = v; }, 0.0, 1.0, 10.0);

    constexpr int WORKERS = 4, ZONES_EACH = 6, PROPS = 40;
    // Each worker appends only to its own list, and the main thread reads the lists after the
    // join, so they need no lock.
    std::vector<std::unique_ptr<Node>> built[WORKERS];
    std::atomic<int> deferred_ran{0}, tween_steps{0};
    // Holds every worker at its start until all of them exist, so that they build at the same time
    // as each other and as the main tree's steps.
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < WORKERS; ++w) {
        workers.emplace_back([&, w] {
            while (!go.load()) std::this_thread::yield();
            for (int z = 0; z < ZONES_EACH; ++z) {
                auto zone = std::make_unique<Node>(str_format("Zone_%d_%d", w, z));
                for (int p = 0; p < PROPS; ++p) {
                    const Dictionary& row = rows.get_dict(str_format("prop_%d", p));
                    Node* prop = zone->add_child(std::make_unique<Node>(str_format("Prop%d", p)));
                    // Joined while outside any tree; the group of the main tree must list the prop
                    // once its zone has entered.
                    if (row.get_bool("blocks")) prop->add_to_group("ysort_prop");
                    prop->meta["z"] = row.get_int("z", -1);
                    zone->ready.connect(prop, [] {});
                    if (p % 10 == 0) prop->call_deferred([&] { ++deferred_ran; });
                    if (p % 10 == 1) prop->create_tween()->tween_callback([&] { ++tween_steps; });
                    if (p % 10 == 2) prop->queue_free();
                    // All workers draw from Rng::global() at the same time, but each stores the
                    // number in a prop that it alone holds.
                    prop->meta["sway"] = Rng::global().randf();
                }
                built[w].push_back(std::move(zone));
            }
        });
    }
    go = true;
    // 200 steps of 0.01 are two seconds of the ten-second tween, which is therefore still under
    // way at the end.
    for (int frame = 0; frame < 200; ++frame) tree.step(0.01);
    for (auto& t : workers) t.join();
    // All the steps above ran nothing for the zones: work asked for on a worker thread stays with
    // its detached node.
    EXPECT_EQ(deferred_ran.load(), 0);
    EXPECT_EQ(tween_steps.load(), 0);

    for (auto& list : built)
        for (auto& zone : list) scene->add_child_node(std::move(zone));
    // A single step must do everything that waited: the deferred calls, the tween callbacks and
    // the frees.
    tree.step(0.01);
    // 4 x 6 = 24 zones of 40 props give 24 x 40 / 10 = 96 deferred calls and as many tween
    // callbacks. In the group remain 24 x (20 - 4) = 384 props.
    const int zones = WORKERS * ZONES_EACH;
    EXPECT_EQ(deferred_ran.load(), zones * PROPS / 10);
    EXPECT_EQ(tween_steps.load(), zones * PROPS / 10);
    // Even props join the group; every tenth from 2 was freed, and those were even too.
    EXPECT_EQ(tree.get_nodes_in_group("ysort_prop").size(),
              static_cast<size_t>(zones * (PROPS / 2 - PROPS / 10)));
    // Props 2, 12, 22 and 32 were freed, so 36 of the 40 are left in a zone.
    EXPECT_EQ(scene->get_child(0)->get_child_count(), static_cast<size_t>(PROPS - PROPS / 10));
    EXPECT_GT(main_tween, 0.0);
}
