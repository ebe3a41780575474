// The frame loop. Nodes freed during processing are skipped through their slot in the
// frame's list, so a slot may free any node, itself included.
#include "platform/core/scene_tree.h"

#include <algorithm>
#include <chrono>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/tween.h"

namespace {
SceneTree* g_current = nullptr;
}

// g_current is set before the root enters, so hooks that run during entry already find this tree
// through current(). The root has no parent to pass these steps on, so the constructor drives
// them.
SceneTree::SceneTree() : _root(std::make_unique<Node>("root")), _previous_current(g_current) {
    g_current = this;
    _root->propagate_enter(this);
    _root->propagate_ready();
}

// Queued callbacks go first, so none is left to run against nodes being torn down. The root is
// freed here by hand because _groups and _processing are declared after _root: implicit
// destruction would take those lists away before the nodes.
SceneTree::~SceneTree() {
    _tweens.clear();
    _timers.clear();
    _deferred.clear();
    if (_root) _root->propagate_exit();
    _root.reset();
    if (g_current == this) g_current = _previous_current;
}

SceneTree* SceneTree::current() {
    return g_current;
}

// The root owns the scene and _current_scene only refers to it. The reference is set before
// add_child_node, so hooks of the entering scene already see it as current. A null scene removes
// the old one and leaves none.
Node* SceneTree::set_current_scene(std::unique_ptr<Node> scene) {
    if (Node* old = _current_scene.get()) {
        if (old->get_parent()) old->get_parent()->remove_child(old);
    }
    Node* raw = scene.get();
    _current_scene.reset(raw);
    if (raw) _root->add_child_node(std::move(scene));
    return raw;
}

// The last call in a frame wins, and a scene still waiting is freed without having entered. A null
// pointer still fills the optional, so step then takes the current scene down and shows none.
void SceneTree::change_scene_to_node(std::unique_ptr<Node> scene) {
    _pending_scene = std::move(scene);
}

// The new nodes are built at once and enter the tree later, so a failure is known here and leaves
// the current scene alone.
bool SceneTree::change_scene_to_file(const std::string& path) {
    std::unique_ptr<Node> scene = SceneRegistry::instantiate(path);
    if (!scene) return false;
    change_scene_to_node(std::move(scene));
    return true;
}

uint64_t SceneTree::get_ticks_msec() const {
    // The cast drops the fraction: 1.2345 s elapsed reads as 1234.
    return static_cast<uint64_t>(_elapsed * 1000.0);
}

double SceneTree::get_unix_time() const {
    // With the time set to 1000 when _elapsed was 5, an _elapsed of 7.5 gives 1002.5.
    if (_unix_base) return *_unix_base + (_elapsed - _unix_base_elapsed);
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void SceneTree::set_unix_time(double unix_seconds) {
    _unix_base = unix_seconds;
    _unix_base_elapsed = _elapsed;
}

void SceneTree::quit(int exit_code) {
    _quit_requested = true;
    _exit_code = exit_code;
}

// The returned copy can be walked while members join or leave, but its raw pointers do not notice
// a node being freed.
std::vector<Node*> SceneTree::get_nodes_in_group(std::string_view group) const {
    auto it = _groups.find(String(group));
    return it == _groups.end() ? std::vector<Node*>() : it->second;
}

const std::vector<Node*>& SceneTree::get_group_members(std::string_view group) const {
    // An unknown group needs something lasting to refer to, hence one shared empty vector.
    static const std::vector<Node*> none;
    auto it = _groups.find(String(group));
    return it == _groups.end() ? none : it->second;
}

Node* SceneTree::get_first_node_in_group(std::string_view group) const {
    auto it = _groups.find(String(group));
    return (it == _groups.end() || it->second.empty()) ? nullptr : it->second.front();
}

bool SceneTree::has_group(std::string_view group) const {
    auto it = _groups.find(String(group));
    return it != _groups.end() && !it->second.empty();
}

// Appends without a duplicate check, while group_remove erases a single entry, so a node must be
// added once per group.
void SceneTree::group_add(Node* node, const String& group) {
    ++_group_changes;
    _groups[group].push_back(node);
}

void SceneTree::group_remove(Node* node, const String& group) {
    auto it = _groups.find(group);
    if (it == _groups.end()) return;
    ++_group_changes;
    // A node is in a group once: the first match is the only one, so the scan stops there.
    auto& members = it->second;
    if (auto at = std::find(members.begin(), members.end(), node); at != members.end()) members.erase(at);
    if (members.empty()) _groups.erase(it);
}

void SceneTree::node_entered(Node* node) {
    for (const auto& g : node->_groups) group_add(node, g);
    _processing_stale = true;
}

void SceneTree::node_exiting(Node* node) {
    for (const auto& g : node->_groups) group_remove(node, g);
    _processing_stale = true;
    // The kept list must never hold a node that left (or is gone).
    if (node->_process_slot >= 0 && static_cast<size_t>(node->_process_slot) < _processing.size() &&
        _processing[static_cast<size_t>(node->_process_slot)] == node) {
        // The slot is emptied, not erased: erasing would shift later nodes under the running loop
        // in step and make their _process_slot wrong.
        _processing[static_cast<size_t>(node->_process_slot)] = nullptr;
    }
    node->_process_slot = -1;
}

void SceneTree::node_destroyed(Node* node) {
    // Repeating the exit work is harmless: groups already left are not found and the slot is
    // already -1.
    node_exiting(node);
}

void SceneTree::create_timer(double seconds, std::function<void()> fn, Node* owner) {
    // The flag is kept beside the reference because an empty reference alone could mean either no
    // owner or a freed one.
    _timers.push_back(PendingTimer{seconds, std::move(fn), owner != nullptr, NodeRef<Node>(owner)});
}

std::shared_ptr<Tween> SceneTree::create_tween(Node* bound) {
    auto tween = std::make_shared<Tween>();
    _tweens.push_back(BoundTween{tween, bound != nullptr, NodeRef<Node>(bound)});
    return tween;
}

void SceneTree::adopt_tween(std::shared_ptr<Tween> tween, Node* bound) {
    if (tween) _tweens.push_back(BoundTween{std::move(tween), bound != nullptr, NodeRef<Node>(bound)});
}

void SceneTree::call_deferred(std::function<void()> fn) {
    _deferred.push_back(DeferredCall{std::move(fn), false, NodeRef<Node>()});
}

void SceneTree::queue_delete(Node* node) {
    _delete_queue.emplace_back(node);
}

// Parents come before their children. A node that does not process itself is left out, but its
// children are still visited.
void SceneTree::collect_processing(Node* node) {
    if (node->_process_enabled && !node->_queued_for_deletion) {
        node->_process_slot = static_cast<int>(_processing.size());
        _processing.push_back(node);
    }
    for (const auto& c : node->_children) collect_processing(c.get());
}

void SceneTree::step(double delta) {
    // A negative delta counts as a frame of zero length, so the clock never runs backwards. Frame
    // count and clock also advance while paused.
    if (delta < 0.0) delta = 0.0;
    ++_frame;
    _elapsed += delta;

    if (!_paused) {
        if (_processing_stale) {
            // Old slots are cleared first: a node that no longer processes gets no new one and
            // would keep an index into a list that has changed.
            for (Node* n : _processing)
                if (n) n->_process_slot = -1;
            _processing.clear();
            collect_processing(_root.get());
            // What changes while processing is seen from the next frame on, as before.
            _processing_stale = false;
        }
        _in_process = true;
        for (size_t i = 0; i < _processing.size(); ++i) {
            Node* n = _processing[i];
            // The list is not rebuilt mid-frame, so a node switched off by an earlier one is still
            // in it and must be checked again.
            if (n && n->_process_enabled && n->_tree == this) n->_process(delta);
        }
        _in_process = false;

        // Timers: fire in creation order; a callback may create more (they wait a frame).
        std::vector<PendingTimer> due;
        for (auto it = _timers.begin(); it != _timers.end();) {
            it->time_left -= delta;
            if (it->time_left <= 0.0) {
                // Due timers are moved out before any runs, so a callback can add to _timers
                // without disturbing this walk. With steps of 0.4, a 1.0 s timer fires on the
                // third.
                due.push_back(std::move(*it));
                it = _timers.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& t : due) {
            // Checked just before firing, so a callback that frees a node also cancels that node's
            // timers later in the same batch.
            if (t.bound && !t.owner.get()) continue;
            if (t.fn) t.fn();
        }

        // A tween dies with its bound node and waits while that node is outside the tree.
        auto tweens = _tweens;
        // The loop walks a copy, since stepping a tween may run callbacks that create others;
        // those wait for the next frame.
        for (auto& t : tweens) {
            if (t.bound) {
                Node* owner = t.owner.get();
                if (!owner) {
                    t.tween->kill();
                    continue;
                }
                if (owner->get_tree() != this) continue;
            }
            t.tween->step(delta);
        }
        _tweens.erase(std::remove_if(_tweens.begin(), _tweens.end(),
                                     [](const BoundTween& t) { return !t.tween->is_valid(); }),
                      _tweens.end());
    }

    // Deferred calls run before the frees, so nodes they queue for deletion still go this frame.
    // Both run while paused too.
    flush_deferred();
    flush_deletes();

    if (_pending_scene) {
        // The request is taken out before the new scene enters, so a change asked for by its hooks
        // is kept for the next step.
        std::unique_ptr<Node> next = std::move(*_pending_scene);
        _pending_scene.reset();
        std::unique_ptr<Node> old;
        if (Node* cur = _current_scene.get())
            old = cur->get_parent() ? cur->get_parent()->remove_child(cur) : nullptr;
        // The old scene is freed before the new one enters, so the two never share the tree or its
        // groups.
        old.reset();
        set_current_scene(std::move(next));
    }
}

void SceneTree::flush_deferred() {
    // Calls queued by deferred calls run in the same flush, up to a bound against ping-pong.
    for (int round = 0; round < 64 && !_deferred.empty(); ++round) {
        // Taking the list away lets calls append to _deferred while this batch runs. Whatever is
        // left after 64 rounds waits for the next frame.
        auto calls = std::move(_deferred);
        _deferred.clear();
        for (auto& c : calls)
            if (c.fn && (!c.bound || c.owner.get())) c.fn();
    }
}

void SceneTree::flush_deletes() {
    for (int round = 0; round < 64 && !_delete_queue.empty(); ++round) {
        auto queue = std::move(_delete_queue);
        _delete_queue.clear();
        for (auto& ref : queue) {
            Node* n = ref.get();
            // The reference is empty if the node was queued twice or went with a parent freed
            // earlier in the batch.
            if (!n) continue;
            if (n == _root.get()) continue;
            if (Node* parent = n->get_parent()) {
                std::unique_ptr<Node> owned = parent->remove_child(n);
                owned.reset();
            } else {
                log_error("SceneTree", str_format("Queued node \"%s\" has no parent to free it from.",
                                                  n->get_name().c_str()));
            }
        }
    }
}

// Gathers in tree order; push_input walks the result backwards to reach the last nodes first.
void SceneTree::collect_input_nodes(Node* node, bool unhandled, std::vector<NodeRef<Node>>& out) {
    if (unhandled ? node->_unhandled_input_enabled : node->_input_enabled) out.emplace_back(node);
    for (const auto& c : node->_children) collect_input_nodes(c.get(), unhandled, out);
}

void SceneTree::push_input(const InputEvent& event) {
    // Input is updated first, so handlers that ask it for state see this event included.
    Input::update(event);
    _input_handled = false;
    // References rather than raw pointers, because one handler may free nodes whose turn is still
    // to come; each is checked again before its call.
    std::vector<NodeRef<Node>> nodes;
    collect_input_nodes(_root.get(), false, nodes);
    for (auto it = nodes.rbegin(); it != nodes.rend() && !_input_handled; ++it)
        if (Node* n = it->get(); n && n->_tree == this && n->_input_enabled) n->_input(event);
    if (_input_handled) return;
    if (_gui_input && _gui_input(event)) {
        _input_handled = true;
        return;
    }
    nodes.clear();
    // Collected afresh, since the earlier stages may have added, removed or switched nodes.
    collect_input_nodes(_root.get(), true, nodes);
    for (auto it = nodes.rbegin(); it != nodes.rend() && !_input_handled; ++it)
        if (Node* n = it->get(); n && n->_tree == this && n->_unhandled_input_enabled)
            n->_unhandled_input(event);
}
