// The frame loop: processes nodes in tree order, drives timers and tweens, runs deferred
// calls and frees queued nodes at the end of each frame. Tests step it by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/node.h"

class Tween;

class SceneTree {
public:
    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    // The most recently created tree that still exists (the running game has one).
    static SceneTree* current();

    Node* get_root() const { return _root.get(); }
    // The scene below the root that the game is showing.
    Node* get_current_scene() const { return _current_scene.get(); }
    // Adds a scene below the root at once (start-up); later changes go through change_scene_*.
    Node* set_current_scene(std::unique_ptr<Node> scene);
    // Replaces the current scene at the end of the frame.
    void change_scene_to_node(std::unique_ptr<Node> scene);
    // Through the scene registry; false (and an error log) for an unregistered path.
    bool change_scene_to_file(const std::string& path);

    // One frame: process, timers, tweens, deferred calls, then queued frees.
    void step(double delta);
    uint64_t get_frame() const { return _frame; }

    // Milliseconds since the tree started, advanced by `step`.
    uint64_t get_ticks_msec() const;
    // Unix seconds: the wall clock, or a time set by a test that then advances with `step`.
    double get_unix_time() const;
    void set_unix_time(double unix_seconds);

    // Input order: every node's _input (last in tree order first), then the interface layer's
    // handler (controls, top layer first), then _unhandled_input (same order). Any stage may
    // mark the event handled, which ends its journey.
    void push_input(const InputEvent& event);
    void set_input_as_handled() { _input_handled = true; }
    bool is_input_handled() const { return _input_handled; }
    // The interface layer installs this; it returns true when a control consumed the event.
    using GuiInputHandler = std::function<bool(const InputEvent&)>;
    void set_gui_input_handler(GuiInputHandler handler) { _gui_input = std::move(handler); }

    // Nodes of a group in join order.
    std::vector<Node*> get_nodes_in_group(std::string_view group) const;
    Node* get_first_node_in_group(std::string_view group) const;
    // The same members without a copy, valid until the group next changes.
    const std::vector<Node*>& get_group_members(std::string_view group) const;
    bool has_group(std::string_view group) const;
    // Counts every join and leave of any group: a member looked for in vain need not be looked
    // for again until this moves.
    uint64_t get_group_changes() const { return _group_changes; }

    // A one-shot timer: `fn` runs after `seconds` unless `owner` (if any) is gone by then.
    void create_timer(double seconds, std::function<void()> fn, Node* owner = nullptr);
    // Tweens bound to a node die with it; unbound ones run until they finish.
    std::shared_ptr<Tween> create_tween(Node* bound = nullptr);
    // Drives a tween made before `bound` had a tree; it stays bound to that node.
    void adopt_tween(std::shared_ptr<Tween> tween, Node* bound);

    void call_deferred(std::function<void()> fn);
    void queue_delete(Node* node);

    // Asks the loop that runs this tree to stop; `step` itself never exits.
    void quit(int exit_code = 0);
    bool is_quit_requested() const { return _quit_requested; }
    int get_exit_code() const { return _exit_code; }

    // Every node that enters the tree, after its own enter hook and before its children.
    Signal<Node*> node_added;

    void set_paused(bool paused) { _paused = paused; }
    bool is_paused() const { return _paused; }

private:
    friend class Node;
    void node_entered(Node* node);
    void node_exiting(Node* node);
    void node_destroyed(Node* node);
    void group_add(Node* node, const String& group);
    void group_remove(Node* node, const String& group);
    void collect_processing(Node* node);
    // The list of nodes to process is kept from frame to frame and made again only after a node
    // entered, left, moved among its siblings, was queued for deletion or turned processing on or
    // off: walking the whole tree each frame touched every node for the few hundred that process.
    void processing_changed() { _processing_stale = true; }
    void flush_deferred();
    void flush_deletes();

    struct PendingTimer {
        double time_left;
        std::function<void()> fn;
        bool bound;
        NodeRef<Node> owner;
    };
    struct DeferredCall {
        std::function<void()> fn;
        bool bound;
        NodeRef<Node> owner;
    };

    void collect_input_nodes(Node* node, bool unhandled, std::vector<NodeRef<Node>>& out);
    GuiInputHandler _gui_input;
    bool _input_handled = false;

    std::unique_ptr<Node> _root;
    NodeRef<Node> _current_scene;
    std::optional<std::unique_ptr<Node>> _pending_scene;

    std::unordered_map<String, std::vector<Node*>> _groups;
    uint64_t _group_changes = 0;
    std::vector<Node*> _processing;
    bool _processing_stale = true;
    bool _in_process = false;
    std::vector<PendingTimer> _timers;
    struct BoundTween {
        std::shared_ptr<Tween> tween;
        bool bound;
        NodeRef<Node> owner;
    };
    std::vector<BoundTween> _tweens;
    std::vector<DeferredCall> _deferred;
    std::vector<NodeRef<Node>> _delete_queue;

    double _elapsed = 0.0;
    uint64_t _frame = 0;
    std::optional<double> _unix_base;
    double _unix_base_elapsed = 0.0;
    bool _quit_requested = false;
    int _exit_code = 0;
    bool _paused = false;
    SceneTree* _previous_current = nullptr;
};
