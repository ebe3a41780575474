// Node tree structure and the hooks the tree calls as nodes come and go.
#include "platform/core/node.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/node_2d.h"
#include "platform/core/scene_tree.h"
#include "platform/core/tween.h"

// Keeps a tree of owned nodes and tells the SceneTree about entries, exits and processing changes.
// add_child_node links the child first, then enters its subtree from the top down, and only
// afterwards runs ready from the bottom up; remove_child runs the exits, deepest first, before
// unlinking. Work asked of a node without a tree waits in _detached_work until propagate_enter
// hands it on. Changes to the child list or to a child's name raise _children_version, by which a
// kept look-up by name knows it is stale.
Node::Node(String name) : _name(std::move(name)), _token(std::make_shared<Node*>(this)) {}

Node::~Node() {
    // Last child first. By now the derived parts of this node are gone, so a child still in
    // the tree leaves it already cut loose: its exit hooks see no parent, never a broken one.
    while (!_children.empty()) {
        std::unique_ptr<Node> child = std::move(_children.back());
        _children.pop_back();
        ++_children_version;
        child->_parent = nullptr;
        if (child->_tree) child->propagate_exit();
        child.reset();
    }
    // Still set only when this node is destroyed without having left the tree; propagate_exit
    // would have cleared it.
    if (_tree) _tree->node_destroyed(this);
    _token.reset();
}

void Node::set_name(String name) {
    _name = std::move(name);
    if (_parent) ++_parent->_children_version;
}

Node* Node::get_child(int index) const {
    const int n = static_cast<int>(_children.size());
    // With three children, -1 becomes 2, the last, while -4 becomes -1 and gives nullptr.
    if (index < 0) index += n;
    if (index < 0 || index >= n) return nullptr;
    return _children[static_cast<size_t>(index)].get();
}

int Node::get_index() const {
    if (!_parent) return -1;
    const auto& siblings = _parent->_children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

bool Node::is_ancestor_of(const Node* node) const {
    for (const Node* p = node ? node->_parent : nullptr; p; p = p->_parent)
        if (p == this) return true;
    return false;
}

Node* Node::add_child_node(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    // The ancestor test keeps ownership from closing into a loop, in which no node would ever be
    // freed.
    if (child->_parent || child.get() == this || child->is_ancestor_of(this)) {
        log_error("Node",
                  str_format("Can't add child \"%s\" to \"%s\".", child->_name.c_str(), _name.c_str()));
        // Its parent (or, for an ancestor, this very subtree) already owns it: never destroy it here.
        (void)child.release();
        return nullptr;
    }
    Node* raw = child.get();
    raw->_parent = this;
    _children.push_back(std::move(child));
    ++_children_version;
    if (_tree) {
        raw->propagate_enter(_tree);
        raw->propagate_ready();
    }
    return raw;
}

void Node::set_process(bool enabled) {
    if (_process_enabled == enabled) return;
    _process_enabled = enabled;
    if (_tree) _tree->processing_changed();
}

void Node::move_child(Node* child, int to_index) {
    const int from = child && child->_parent == this ? child->get_index() : -1;
    if (from < 0) return;
    // Processing follows tree order.
    if (_tree) _tree->processing_changed();
    const int n = static_cast<int>(_children.size());
    if (to_index < 0) to_index += n;
    // The index is the final place, counted after the node is taken out: in A B C D, moving A to 2
    // gives B C A D. That makes n - 1 the end of the shortened list.
    to_index = std::clamp(to_index, 0, n - 1);
    auto moving = std::move(_children[static_cast<size_t>(from)]);
    _children.erase(_children.begin() + from);
    _children.insert(_children.begin() + to_index, std::move(moving));
    ++_children_version;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    if (!child || child->_parent != this) return nullptr;
    if (child->_tree) child->propagate_exit();
    // Looked up only after the exit hooks, which may have reordered the siblings or taken the
    // child out already.
    const int index = child->get_index();
    if (index < 0) return nullptr;
    std::unique_ptr<Node> out = std::move(_children[static_cast<size_t>(index)]);
    _children.erase(_children.begin() + index);
    ++_children_version;
    out->_parent = nullptr;
    return out;
}

void Node::reparent(Node* new_parent, bool keep_global_transform) {
    if (!new_parent || !_parent || new_parent == _parent || new_parent == this || is_ancestor_of(new_parent))
        return;
    auto* as2d = dynamic_cast<Node2D*>(this);
    // Read while the old parent is still linked, as the global transform depends on it.
    const Transform2D global = as2d ? as2d->get_global_transform() : Transform2D();
    std::unique_ptr<Node> self = _parent->remove_child(this);
    if (as2d && keep_global_transform) {
        const auto* canvas_parent = dynamic_cast<CanvasItem*>(new_parent);
        // Undoes the new parent's transform: under a parent moved by (100, 0) with no rotation or
        // scale, a global origin of (130, 0) becomes (30, 0) locally.
        as2d->set_transform(canvas_parent ? canvas_parent->get_global_transform().affine_inverse() * global
                                          : global);
    }
    new_parent->add_child_node(std::move(self));
}

Node* Node::get_node_or_null(std::string_view path) const {
    const Node* node = this;
    if (!path.empty() && path.front() == '/') {
        if (!_tree) return nullptr;
        node = _tree->get_root();
        path.remove_prefix(1);
        // "/root/..." names the root itself first.
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        if (first != node->_name) return nullptr;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path returns the starting node. A missing name, or ".." above the top, makes node
    // null, which ends the walk.
    while (node && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            node = node->_parent;
            continue;
        }
        const Node* next = nullptr;
        for (const auto& c : node->_children) {
            if (c->_name == part) {
                next = c.get();
                break;
            }
        }
        node = next;
    }
    return const_cast<Node*>(node);
}

Node* Node::find_child(std::string_view name, bool recursive) const {
    // All direct children are tried before any deeper node, so a direct child wins over a
    // grandchild of the same name under an earlier sibling.
    for (const auto& c : _children)
        if (c->_name == name) return c.get();
    if (recursive) {
        for (const auto& c : _children)
            if (Node* found = c->find_child(name, true)) return found;
    }
    return nullptr;
}

void Node::add_to_group(const String& group) {
    if (is_in_group(group)) return;
    _groups.push_back(group);
    if (_tree) _tree->group_add(this, group);
}

void Node::remove_from_group(const String& group) {
    auto it = std::find(_groups.begin(), _groups.end(), group);
    if (it == _groups.end()) return;
    _groups.erase(it);
    if (_tree) _tree->group_remove(this, group);
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

void Node::queue_free() {
    if (_queued_for_deletion) return;
    // Set at once even without a tree, so is_queued_for_deletion and NodeRef::get_live reflect it
    // before the node is freed.
    _queued_for_deletion = true;
    if (_tree) {
        _tree->processing_changed();
        _tree->queue_delete(this);
        return;
    }
    if (!_detached_work) _detached_work = std::make_unique<DetachedWork>();
    _detached_work->free = true;
}

void Node::call_deferred(std::function<void()> fn) {
    if (!fn) return;
    if (!_tree) {
        if (!_detached_work) _detached_work = std::make_unique<DetachedWork>();
        _detached_work->deferred.push_back(std::move(fn));
        return;
    }
    // The queued call holds a weak handle, not a bare pointer, so fn is dropped if the node dies
    // first.
    NodeRef<Node> self(this);
    _tree->call_deferred([self, fn = std::move(fn)] {
        if (self.get()) fn();
    });
}

std::shared_ptr<Tween> Node::create_tween() {
    if (_tree) return _tree->create_tween(this);
    auto tween = std::make_shared<Tween>();
    if (!_detached_work) _detached_work = std::make_unique<DetachedWork>();
    _detached_work->tweens.push_back(tween);
    return tween;
}

void Node::hand_over_detached_work() {
    // Runs with _tree already set, so call_deferred below goes to the tree and does not fill this
    // store again.
    std::unique_ptr<DetachedWork> work = std::move(_detached_work);
    for (auto& tween : work->tweens) _tree->adopt_tween(tween, this);
    for (auto& fn : work->deferred) call_deferred(std::move(fn));
    // Calls queue_delete directly, because queue_free would return early on the flag it set while
    // the node was detached.
    if (work->free) _tree->queue_delete(this);
}

void Node::propagate_enter(SceneTree* tree) {
    _tree = tree;
    tree->node_entered(this);
    // Comes before _enter_tree, so work stored while detached reaches the tree ahead of whatever
    // the hook asks for.
    if (_detached_work) hand_over_detached_work();
    _enter_tree();
    tree_entered.emit();
    tree->node_added.emit(this);
    // Index loop: an enter hook may add children.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->propagate_enter(tree);
}

void Node::propagate_ready() {
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->propagate_ready();
    // A child's _ready may have taken this node out of the tree, hence the _tree test. A node that
    // leaves and comes back is not readied twice.
    if (!_ready_done && _tree) {
        _ready_done = true;
        _ready();
        ready.emit();
    }
}

void Node::propagate_exit() {
    for (size_t i = _children.size(); i-- > 0;) _children[i]->propagate_exit();
    tree_exiting.emit();
    _exit_tree();
    if (_tree) _tree->node_exiting(this);
    // Cleared last, so exit handlers and node_exiting still find the tree through get_tree.
    _tree = nullptr;
}
