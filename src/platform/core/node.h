// A named node of the scene tree: ordered owned children, enter/exit/ready hooks, per-frame
// processing, groups, deferred calls and deferred freeing. Weak handles (`NodeRef`) answer
// "is it still there?" cheaply and safely. A node outside every tree touches nothing shared,
// so a worker thread may build a detached tree (see queue_free and friends).
#pragma once

#include <sigc++/trackable.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/input_event.h"
#include "platform/core/signal.h"
#include "platform/core/variant.h"

class SceneTree;
class Tween;

class Node : public sigc::trackable {
    // What a walk over the tree reads of every node comes first, on the cache line of the
    // node's vtable pointer, which every visit loads anyway.
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    mutable uint32_t _walk_type = 0;

public:
    explicit Node(String name = "Node");
    // Remove a node (or free it with queue_free) before it goes: its exit hooks then run while
    // its parent is whole. A node destroyed inside a tree without that (by its parent's
    // destructor, when the derived parts are already gone) lets its children leave with no
    // parent rather than a half-destroyed one.
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const String& get_name() const { return _name; }
    void set_name(String name);

    // ---- tree structure ----
    Node* get_parent() const { return _parent; }
    size_t get_child_count() const { return _children.size(); }
    // nullptr past the end; negative indices count from the end.
    Node* get_child(int index) const;
    const std::vector<std::unique_ptr<Node>>& get_children() const { return _children; }
    int get_index() const;
    // Changes whenever a child is added, removed, moved or renamed, so a kept look-up of a
    // child by name knows when to look again.
    uint64_t get_children_version() const { return _children_version; }

    // Takes ownership; returns the child for chaining. Refused (nullptr) for a node that
    // already has a parent or for this node's own ancestor.
    template <typename T>
    T* add_child(std::unique_ptr<T> child) {
        T* raw = child.get();
        return add_child_node(std::unique_ptr<Node>(std::move(child))) ? raw : nullptr;
    }
    Node* add_child_node(std::unique_ptr<Node> child);
    void move_child(Node* child, int to_index);
    // Hands the child back to the caller, outside the tree.
    std::unique_ptr<Node> remove_child(Node* child);
    // Moves this node under `new_parent`; a canvas node keeps its global transform.
    void reparent(Node* new_parent, bool keep_global_transform = true);

    // "Child/Grandchild", ".." for the parent, "/root/..." from the tree root.
    Node* get_node_or_null(std::string_view path) const;
    template <typename T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node_or_null(path));
    }
    Node* find_child(std::string_view name, bool recursive = true) const;
    bool is_ancestor_of(const Node* node) const;

    // ---- tree membership ----
    bool is_inside_tree() const { return _tree != nullptr; }
    SceneTree* get_tree() const { return _tree; }
    bool is_ready() const { return _ready_done; }

    // ---- processing ----
    void set_process(bool enabled);
    bool is_processing() const { return _process_enabled; }

    // ---- input (see SceneTree::push_input for the order) ----
    void set_process_input(bool enabled) { _input_enabled = enabled; }
    void set_process_unhandled_input(bool enabled) { _unhandled_input_enabled = enabled; }
    bool is_processing_input() const { return _input_enabled; }
    bool is_processing_unhandled_input() const { return _unhandled_input_enabled; }

    // ---- groups (join order kept by the tree) ----
    void add_to_group(const String& group);
    void remove_from_group(const String& group);
    bool is_in_group(std::string_view group) const;
    const std::vector<String>& get_groups() const { return _groups; }

    // ---- deferred work ----
    // On a node outside every tree these are kept on the node itself and handed to the tree
    // the node enters (dropped if it never does), so building a detached tree on a worker
    // never reaches into the running tree's queues.
    // Freed at the end of the frame; safe to call twice.
    void queue_free();
    bool is_queued_for_deletion() const { return _queued_for_deletion; }
    // Runs at the end of the frame, only if this node still exists.
    void call_deferred(std::function<void()> fn);
    // A tween bound to this node's life; the tree drives it (from entry, for a detached node).
    std::shared_ptr<Tween> create_tween();

    // ---- signals ----
    Signal<> tree_entered;
    Signal<> tree_exiting;
    Signal<> ready;

    // A number the renderer keeps on the node for its type, so a frame's walk over the tree
    // need not look every node's type up again; 0 until the node is first drawn.
    uint32_t get_walk_type() const { return _walk_type; }
    void set_walk_type(uint32_t type) const { _walk_type = type; }

    // Weak-handle token; expires when the node is destroyed.
    std::weak_ptr<Node*> weak_token() const { return _token; }

    // Free-form fields a scene file or script may carry (object properties, metadata).
    Dictionary meta;

protected:
    virtual void _enter_tree() {}
    virtual void _exit_tree() {}
    virtual void _ready() {}
    virtual void _process(double /*delta*/) {}
    // Call get_tree()->set_input_as_handled() to stop the event going further.
    virtual void _input(const InputEvent& /*event*/) {}
    virtual void _unhandled_input(const InputEvent& /*event*/) {}

private:
    friend class SceneTree;
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();
    void hand_over_detached_work();

    // What a detached node was asked to do once it has a tree.
    struct DetachedWork {
        bool free = false;
        std::vector<std::function<void()>> deferred;
        std::vector<std::shared_ptr<Tween>> tweens;
    };

    String _name;
    uint64_t _children_version = 0;
    SceneTree* _tree = nullptr;
    std::vector<String> _groups;
    bool _process_enabled = false;
    bool _input_enabled = false;
    bool _unhandled_input_enabled = false;
    bool _ready_done = false;
    bool _queued_for_deletion = false;
    int _process_slot = -1;  // index in the tree's list for the frame being processed
    std::shared_ptr<Node*> _token;
    std::unique_ptr<DetachedWork> _detached_work;
};

// A weak handle to a node of type T.
template <typename T>
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(T* node) { reset(node); }
    void reset(T* node = nullptr) {
        _node = node;
        _token = node ? static_cast<const Node*>(node)->weak_token() : std::weak_ptr<Node*>();
    }
    NodeRef& operator=(T* node) {
        reset(node);
        return *this;
    }
    // The node, or nullptr once it has been destroyed.
    T* get() const { return _token.expired() ? nullptr : _node; }
    // Also nullptr while it waits for its end-of-frame free.
    T* get_live() const {
        T* n = get();
        return (n && !static_cast<const Node*>(n)->is_queued_for_deletion()) ? n : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    bool operator==(const NodeRef& o) const { return get() == o.get(); }

private:
    T* _node = nullptr;
    std::weak_ptr<Node*> _token;
};
