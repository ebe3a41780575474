// Node tree: hooks, deferred frees, groups, paths, reparenting and weak handles.
#include "platform/core/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/node_2d.h"
#include "platform/core/scene_tree.h"

namespace {

// One list shared by all Hooked nodes, so it is cleared before each stretch whose events are
// compared.
std::vector<std::string> g_events;

struct Hooked : Node {
    explicit Hooked(const std::string& n) : Node(n) {}
    void _enter_tree() override { g_events.push_back("enter " + get_name()); }
    void _ready() override { g_events.push_back("ready " + get_name()); }
    void _exit_tree() override { g_events.push_back("exit " + get_name()); }
};

struct Counter : Node {
    int frames = 0;
    // Processing is off until a node asks for it; asking here, before the node is in a tree, still
    // counts when it enters one.
    Counter() { set_process(true); }
    void _process(double) override { ++frames; }
};

}  // namespace

TEST(Node, HooksRunParentFirstOnEnterChildrenFirstOnReadyAndExit) {
    g_events.clear();
    SceneTree tree;
    auto a = std::make_unique<Hooked>("a");
    // Joined before the pair enters the tree, so a single add runs the hooks of both nodes and
    // shows their order.
    a->add_child(std::make_unique<Hooked>("b"));
    Node* a_raw = tree.get_root()->add_child(std::move(a));
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter a", "enter b", "ready b", "ready a"}));
    g_events.clear();
    // Holding the returned owner keeps the branch alive outside the tree, so that the same nodes
    // can enter a second time.
    auto removed = tree.get_root()->remove_child(a_raw);
    EXPECT_EQ(g_events, (std::vector<std::string>{"exit b", "exit a"}));
    g_events.clear();
    tree.get_root()->add_child_node(std::move(removed));  // ready runs only once
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter a", "enter b"}));
}

TEST(Node, QueueFreeWaitsForTheEndOfTheFrame) {
    SceneTree tree;
    auto* n = tree.get_root()->add_child(std::make_unique<Counter>());
    NodeRef<Counter> ref(n);
    n->queue_free();
    // A second request for the same node must not free it twice.
    n->queue_free();
    EXPECT_TRUE(ref.get());
    // get still answers until the node is really freed, while get_live gives null as soon as the
    // free is queued.
    EXPECT_FALSE(ref.get_live());
    tree.step(0.016);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(tree.get_root()->get_child_count(), 0u);
}

TEST(Node, ProcessSkipsNodesFreedEarlierInTheSameFrame) {
    struct Killer : Node {
        std::unique_ptr<Node>* victim_owner = nullptr;
        Node* parent_of_victim = nullptr;
        Node* victim = nullptr;
        Killer() { set_process(true); }
        void _process(double) override {
            if (victim) {
                auto owned = parent_of_victim->remove_child(victim);  // freed immediately
                // Cleared because the node is destroyed at the end of this block; the second step
                // must not try to remove it again.
                victim = nullptr;
            }
        }
    };
    SceneTree tree;
    auto* killer = tree.get_root()->add_child(std::make_unique<Killer>());
    // Added after the killer, so it is still due in the same frame when the killer removes it.
    auto* victim = tree.get_root()->add_child(std::make_unique<Counter>());
    killer->victim = victim;
    killer->parent_of_victim = tree.get_root();
    tree.step(0.016);  // would touch freed memory if the victim were still listed
    tree.step(0.016);
    EXPECT_EQ(tree.get_root()->get_child_count(), 1u);
}

// The nodes to process are kept from frame to frame: each change to the tree must still be seen
// from the next frame on, in tree order, and a node gone from the tree never processed again.
TEST(Node, ProcessingFollowsEveryChangeToTheTreeFromTheNextFrameOn) {
    struct Logger : Node {
        std::vector<std::string>* log = nullptr;
        explicit Logger(const std::string& n, std::vector<std::string>* out) : Node(n), log(out) {
            set_process(true);
        }
        void _process(double) override { log->push_back(get_name()); }
    };
    std::vector<std::string> log;
    SceneTree tree;
    Node* root = tree.get_root();
    auto* a = root->add_child(std::make_unique<Logger>("a", &log));
    auto* b = root->add_child(std::make_unique<Logger>("b", &log));
    // Tree order goes down a branch before the next sibling: c is processed after its parent b.
    auto* c = b->add_child(std::make_unique<Logger>("c", &log));
    const auto frame = [&] {
        log.clear();
        tree.step(0.016);
        // Returns a copy, so the next clear does not touch a result already handed out.
        return log;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(frame(), (Names{"a", "b", "c"}));
    EXPECT_EQ(frame(), (Names{"a", "b", "c"}));
    // Index -1 is the last place. The child c moves with its parent b, so both now come before a.
    root->move_child(a, -1);
    EXPECT_EQ(frame(), (Names{"b", "c", "a"}));
    c->set_process(false);
    EXPECT_EQ(frame(), (Names{"b", "a"}));
    // Switching processing back on restores c to its place in the tree and does not put it at the
    // end.
    c->set_process(true);
    EXPECT_EQ(frame(), (Names{"b", "c", "a"}));
    std::unique_ptr<Node> taken = b->remove_child(c);
    EXPECT_EQ(frame(), (Names{"b", "a"}));
    taken->set_process(false);
    taken->set_process(true);  // outside the tree: nothing to tell
    // The node now hangs under a, so it comes after a, where it used to follow b.
    a->add_child_node(std::move(taken));
    EXPECT_EQ(frame(), (Names{"b", "a", "c"}));
    b->queue_free();
    EXPECT_EQ(frame(), (Names{"a", "c"}));  // queued: no longer processed, freed at the frame's end
    // Only a is left directly under the root; c is a child of a and is not counted.
    EXPECT_EQ(tree.get_root()->get_child_count(), 1u);
    root->add_child(std::make_unique<Logger>("d", &log));
    EXPECT_EQ(frame(), (Names{"a", "c", "d"}));
}

TEST(Node, GroupsKeepJoinOrder) {
    SceneTree tree;
    Node* root = tree.get_root();
    Node* c = root->add_child(std::make_unique<Node>("c"));
    Node* a = root->add_child(std::make_unique<Node>("a"));
    Node* b = root->add_child(std::make_unique<Node>("b"));
    b->add_to_group("g");
    c->add_to_group("g");
    a->add_to_group("g");
    // The children stand as c, a, b but joined as b, c, a, so the expected list cannot come from
    // tree order.
    EXPECT_EQ(tree.get_nodes_in_group("g"), (std::vector<Node*>{b, c, a}));
    c->queue_free();
    tree.step(0);
    // A freed member leaves the group, and the others keep their order.
    EXPECT_EQ(tree.get_nodes_in_group("g"), (std::vector<Node*>{b, a}));
    EXPECT_EQ(tree.get_first_node_in_group("g"), b);
}

TEST(Node, PathsAndFindChild) {
    SceneTree tree;
    Node* panel = tree.get_root()->add_child(std::make_unique<Node>("Panel"));
    Node* vbox = panel->add_child(std::make_unique<Node>("VBox"));
    Node* title = vbox->add_child(std::make_unique<Node>("TitleLabel"));
    EXPECT_EQ(panel->get_node_or_null("VBox/TitleLabel"), title);
    // Each ".." goes up one parent: from the title to VBox and then to Panel.
    EXPECT_EQ(title->get_node_or_null("../.."), panel);
    // A leading slash starts at the top of the tree, so the path works from any node and names the
    // root first.
    EXPECT_EQ(title->get_node_or_null("/root/Panel/VBox"), vbox);
    EXPECT_EQ(panel->get_node_or_null("VBox/Missing"), nullptr);
    EXPECT_EQ(panel->find_child("TitleLabel"), title);
    // With false only direct children are searched, and the title is one level deeper.
    EXPECT_EQ(panel->find_child("TitleLabel", false), nullptr);
}

TEST(Node, ReparentKeepsGlobalTransform) {
    SceneTree tree;
    auto* a = tree.get_root()->add_child(std::make_unique<Node2D>("a"));
    a->position = {100, 50};
    auto* b = tree.get_root()->add_child(std::make_unique<Node2D>("b"));
    b->position = {-20, 10};
    b->scale = {2, 2};
    auto* child = a->add_child(std::make_unique<Node2D>("child"));
    child->position = {10, 10};
    const Vector2 before = child->get_global_position();
    child->reparent(b);
    EXPECT_EQ(child->get_parent(), b);
    EXPECT_TRUE(child->get_global_position().is_equal_approx(before));
    // The child stands at (100+10, 50+10) = (110, 60) globally. Under b, placed at (-20, 10) with
    // scale 2, that is ((110+20)/2, (60-10)/2) = (65, 25), and the scale must be halved to stay 1
    // globally.
    EXPECT_TRUE(child->position.is_equal_approx({65, 25}));
    EXPECT_TRUE(child->scale.is_equal_approx({0.5, 0.5}));
}

TEST(Node, AddChildRefusesCycles) {
    auto a = std::make_unique<Node>("a");
    Node* b = a->add_child(std::make_unique<Node>("b"));
    EXPECT_EQ(b->get_child_count(), 0u);
    auto* raw_a = a.get();
    // Putting a below b would close a ring, since b already hangs under a. The refusal shows as a
    // null result, and a keeps its one child.
    EXPECT_EQ(b->add_child_node(std::move(a)), nullptr);  // a is b's ancestor
    EXPECT_EQ(raw_a->get_child_count(), 1u);
    a.reset(raw_a);
}

TEST(Node, DeferredCallsRunAtFrameEndOnlyForLiveNodes) {
    SceneTree tree;
    Node* n = tree.get_root()->add_child(std::make_unique<Node>("n"));
    Node* gone = tree.get_root()->add_child(std::make_unique<Node>("gone"));
    std::vector<int> calls;
    n->call_deferred([&] { calls.push_back(1); });
    gone->call_deferred([&] { calls.push_back(2); });
    // Destroys the node at once, with its deferred call still waiting; that call must be dropped
    // and not run for a node that is gone.
    tree.get_root()->remove_child(gone).reset();
    EXPECT_TRUE(calls.empty());
    // Deferred calls wait for the end of a frame, not for time to pass, so a step of zero seconds
    // is enough.
    tree.step(0);
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST(SceneTree, ClocksFollowSteps) {
    SceneTree tree;
    tree.set_unix_time(1000.0);
    // Both clocks move only by the seconds handed to step: two quarters make 500 ms since the
    // start, and 1000.5 from the time set above. Quarters are exact in binary, so no rounding
    // creeps in.
    tree.step(0.25);
    tree.step(0.25);
    EXPECT_EQ(tree.get_ticks_msec(), 500u);
    EXPECT_DOUBLE_EQ(tree.get_unix_time(), 1000.5);
}

TEST(SceneTree, ChangeSceneHappensAtFrameEnd) {
    SceneTree tree;
    tree.set_current_scene(std::make_unique<Node>("First"));
    // Watches the old scene, which must be destroyed and not merely replaced.
    NodeRef<Node> first(tree.get_current_scene());
    tree.change_scene_to_node(std::make_unique<Node>("Second"));
    // The change is only queued so far, so code later in the same frame still finds the old scene.
    EXPECT_EQ(tree.get_current_scene()->get_name(), "First");
    tree.step(0);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(tree.get_current_scene()->get_name(), "Second");
}

TEST(SceneTree, InputGoesToInputThenInterfaceThenUnhandledUntilHandled) {
    struct Listener : Node {
        std::vector<std::string>* log = nullptr;
        bool consume = false;
        explicit Listener(const std::string& n) : Node(n) {
            // Each of the two input hooks must be asked for separately, as processing is.
            set_process_input(true);
            set_process_unhandled_input(true);
        }
        void _input(const InputEvent&) override { log->push_back("input " + get_name()); }
        void _unhandled_input(const InputEvent&) override {
            log->push_back("unhandled " + get_name());
            if (consume) get_tree()->set_input_as_handled();
        }
    };
    SceneTree tree;
    std::vector<std::string> log;
    auto* a = tree.get_root()->add_child(std::make_unique<Listener>("a"));
    auto* b = tree.get_root()->add_child(std::make_unique<Listener>("b"));
    // Both hooks write through this pointer, which starts as null, so it must be set before the
    // first input is pushed.
    a->log = b->log = &log;
    b->consume = true;
    bool gui_consumes = false;
    tree.set_gui_input_handler([&](const InputEvent&) {
        log.push_back("gui");
        // The return value says whether the interface took the event; true keeps it from the
        // unhandled hooks.
        return gui_consumes;
    });
    tree.push_input(InputEvent::mouse_button({1, 1}, MouseButton::LEFT, true));
    // Nodes are asked in reverse tree order, so b, the last child, comes first. It marks the event
    // as handled in its unhandled hook, and a is not asked there any more.
    EXPECT_EQ(log, (std::vector<std::string>{"input b", "input a", "gui", "unhandled b"}));
    log.clear();
    gui_consumes = true;
    tree.push_input(InputEvent::key_event(Key::M, true));
    // The interface takes this event, so it gets no further; the input hooks run before the
    // interface and still see it.
    EXPECT_EQ(log, (std::vector<std::string>{"input b", "input a", "gui"}));
}

TEST(SceneTree, NodeAddedReportsEveryEnteringNodeParentFirst) {
    SceneTree tree;
    std::vector<String> seen;
    // Connected before the branch is added, as the signal reports entries at the moment they
    // happen.
    tree.node_added.connect([&](Node* n) { seen.push_back(n->get_name()); });
    auto branch = std::make_unique<Node>("branch");
    branch->add_child(std::make_unique<Node>("leaf"));
    tree.get_root()->add_child(std::move(branch));
    EXPECT_EQ(seen, (std::vector<String>{"branch", "leaf"}));
    auto* leaf = tree.get_root()->find_child("leaf");
    // The owner returned by remove_child is not kept, so the leaf is destroyed at the end of this
    // statement and its pointer must not be used again.
    tree.get_root()->find_child("branch")->remove_child(leaf);  // left outside the tree: not re-added
    EXPECT_EQ(seen.size(), 2u);
}
