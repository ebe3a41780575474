// Routing of one event: popups, then controls top layer first, then the world's hit areas.
// Controls get events in their own coordinates; a STOP filter consumes what lands on it.
#include "platform/ui/gui.h"

#include <algorithm>

#include "platform/core/scene_tree.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/system_shell.h"
#include "platform/ui/control.h"
#include "platform/ui/hit_area_2d.h"
#include "platform/ui/tooltip_popup.h"

namespace {
// Movement of a held touch before a scroll area may take the drag over.
constexpr double DRAG_THRESHOLD = 10.0;

std::vector<std::pair<const SceneTree*, Gui*>>& registry() {
    static std::vector<std::pair<const SceneTree*, Gui*>> r;
    return r;
}

bool is_wheel(const InputEvent& e) {
    return e.type == InputEvent::Type::MOUSE_BUTTON &&
           (e.button == MouseButton::WHEEL_UP || e.button == MouseButton::WHEEL_DOWN);
}

InputEvent localised(const InputEvent& e, const Control* c) {
    InputEvent out = e;
    out.position = c->to_local(e.position);
    return out;
}
}  // namespace

Gui::Gui(SceneTree& tree) : _tree(tree) {
    registry().emplace_back(&tree, this);
    tree.set_gui_input_handler([this](const InputEvent& e) { return handle_input(e); });
    // Tooltips draw above every other layer.
    auto overlay = std::make_unique<CanvasLayer>("GuiOverlay");
    overlay->layer = OVERLAY_LAYER;
    _overlay = overlay.get();
    _tooltip = overlay->add_child(std::make_unique<TooltipPopup>());
    tree.get_root()->add_child(std::move(overlay));
    // Layers that receive controls later take the interface scale as they do.
    _node_added = tree.node_added.connect([this](Node* n) {
        if (_scale != 1.0 && dynamic_cast<Control*>(n))
            if (auto* layer = dynamic_cast<CanvasLayer*>(n->get_parent())) layer->scale = {_scale, _scale};
    });
    // The window opens with the system's text input on; from here on it follows the focus, so
    // a phone shows its keyboard only for a focused field.
    SystemShell::stop_text_input();
}

Gui::~Gui() {
    _node_added.disconnect();
    _tree.set_gui_input_handler(nullptr);
    if (Node* overlay = _overlay.get())
        if (Node* parent = overlay->get_parent()) parent->remove_child(overlay);
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [this](const auto& p) { return p.second == this; }), r.end());
}

Gui* Gui::for_tree(const SceneTree* tree) {
    if (!tree) return nullptr;
    for (auto it = registry().rbegin(); it != registry().rend(); ++it)
        if (it->first == tree) return it->second;
    return nullptr;
}

namespace {
const CanvasLayer* layer_of(const Node* node) {
    for (const Node* n = node ? node->get_parent() : nullptr; n; n = n->get_parent())
        if (const auto* layer = dynamic_cast<const CanvasLayer*>(n)) return layer;
    return nullptr;
}

bool layer_visible(const CanvasLayer* layer) {
    return !layer || layer->visible;
}
}  // namespace

bool Gui::is_control_shown(const Control* control) {
    if (!control || !control->is_inside_tree() || !control->is_visible_in_tree()) return false;
    // A screen layer's own flag hides everything on it, as drawing does.
    for (const Node* n = control->get_parent(); n; n = n->get_parent())
        if (const auto* layer = dynamic_cast<const CanvasLayer*>(n); layer && !layer->visible) return false;
    return true;
}

Transform2D Gui::layer_transform_of(const Node* node) {
    const CanvasLayer* layer = layer_of(node);
    return layer ? layer->get_transform() : Transform2D();
}

void Gui::set_viewport_size(Vector2 size) {
    if (size == _viewport) return;
    _viewport = size;
    std::vector<Control*> roots;
    collect_roots(_tree.get_root(), roots);
    for (Control* c : roots) c->queue_layout();
}

void Gui::set_window_size(Vector2 window) {
    if (window.x <= 0 || window.y <= 0 || window == _window) return;
    _window = window;
    _scale = std::clamp(std::min(window.x / DESIGN_WIDTH, window.y / DESIGN_HEIGHT), 0.5, 4.0);
    apply_scale(_tree.get_root());
    set_viewport_size(window / _scale);
}

void Gui::apply_scale(Node* node) {
    for (const auto& child : node->get_children()) {
        auto* layer = dynamic_cast<CanvasLayer*>(child.get());
        if (layer) {
            for (const auto& c : layer->get_children())
                if (dynamic_cast<Control*>(c.get())) {
                    layer->scale = {_scale, _scale};
                    break;
                }
        }
        apply_scale(child.get());
    }
}

Vector2 Gui::screen_to_world(Vector2 screen) const {
    return _screen_to_world ? _screen_to_world(screen) : screen;
}

// ---- focus ----

void Gui::set_focus(Control* control) {
    if (control && (control->focus_mode == Control::FocusMode::NONE || control->is_disabled() ||
                    !is_control_shown(control)))
        return;
    Control* old = _focus.get();
    if (old == control) return;
    _focus = control;
    if (old) old->_notify_focus(false);
    if (control && _focus.get() == control) control->_notify_focus(true);
    update_text_input();
    focus_changed.emit(_focus.get());
}

void Gui::update_text_input() {
    Control* f = _focus.get();
    const bool active = f && f->_wants_text_input();
    if (active == _text_input_active) return;
    _text_input_active = active;
    Rect2 area;
    if (active) {
        // In window pixels: the layer's scale applies to the size too.
        const Transform2D screen = layer_transform_of(f) * f->get_global_transform();
        const Vector2 a = screen.xform(Vector2()), b = screen.xform(f->get_size());
        area = Rect2(a, b - a);
    }
    if (_text_input_hook) {
        _text_input_hook(active, area);
        return;
    }
    // The window system's text events (and, on phones, the on-screen keyboard) follow the focus.
    if (active)
        SystemShell::start_text_input(area);
    else
        SystemShell::stop_text_input();
}

// ---- popups ----

void Gui::open_popup(Control* popup) {
    if (!popup) return;
    close_popup(popup);
    _popups.emplace_back(popup);
}

void Gui::close_popup(Control* popup) {
    _popups.erase(std::remove_if(_popups.begin(), _popups.end(),
                                 [popup](const NodeRef<Control>& r) { return !r.get() || r.get() == popup; }),
                  _popups.end());
}

bool Gui::has_open_popup() const {
    return std::any_of(_popups.begin(), _popups.end(),
                       [](const NodeRef<Control>& r) { return is_control_shown(r.get()); });
}

// ---- control life ----

void Gui::_control_hidden(Control* control) {
    auto inside = [control](Control* c) { return c && (c == control || control->is_ancestor_of(c)); };
    if (inside(_focus.get())) set_focus(nullptr);
    if (inside(_hovered.get())) {
        Control* h = _hovered.get();
        _hovered.reset();
        h->_set_hovered(false);
        if (TooltipPopup* t = _tooltip.get()) t->disarm();
    }
    if (Control* held = _capture.get(); inside(held)) {
        // The holder will never see the release: let it drop its pressed look or end its drag.
        _capture.reset();
        _capture_dragging = false;
        held->_press_cancelled();
    }
    close_popup(control);
}

void Gui::_control_exiting(Control* control) {
    _control_hidden(control);
}

// ---- hit testing ----

void Gui::collect_roots(Node* node, std::vector<Control*>& out) const {
    for (const auto& child : node->get_children()) {
        Node* n = child.get();
        auto* c = dynamic_cast<Control*>(n);
        if (c && (c->is_set_as_top_level() || !c->get_parent_control())) out.push_back(c);
        collect_roots(n, out);
    }
}

// The walk the renderer makes: a screen layer (or a popup) opens a slot of its own, met in tree
// order, and a hidden item or layer hides everything below it, nested layers included.
void Gui::rank_roots(Node* node, RankedRoot where, bool in_popup, int& slots, uint32_t& seq,
                     std::vector<RankedRoot>& out) const {
    for (const auto& child : node->get_children()) {
        Node* n = child.get();
        RankedRoot here = where;
        bool popup = in_popup;
        if (auto* layer = dynamic_cast<CanvasLayer*>(n)) {
            if (!layer->visible) continue;
            here.key = CanvasLayer::draw_key(layer->layer);
            here.slot = ++slots;
        } else if (auto* item = dynamic_cast<CanvasItem*>(n)) {
            if (!item->is_visible()) continue;
            if (item->on_popup_layer && !popup) {
                here.key = CanvasLayer::draw_key(CanvasItem::POPUP_LAYER);
                here.slot = ++slots;
                popup = true;
            }
            auto* c = dynamic_cast<Control*>(n);
            if (c && (c->is_set_as_top_level() || !c->get_parent_control())) {
                here.control = c;
                here.z = c->get_effective_z();
                here.seq = seq++;
                out.push_back(here);
            }
        }
        rank_roots(n, here, popup, slots, seq, out);
    }
}

Control* Gui::hit(Control* c, Vector2 screen) const {
    if (!c->is_visible()) return nullptr;
    const Vector2 local = c->to_local(screen);
    const bool inside = c->has_point(local);
    if (c->clip_contents && !inside) return nullptr;
    const auto& children = c->get_children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* child = dynamic_cast<Control*>(it->get());
        if (!child || child->is_set_as_top_level()) continue;
        if (Control* found = hit(child, screen)) return found;
    }
    return (inside && c->mouse_filter != Control::MouseFilter::IGNORE) ? c : nullptr;
}

Control* Gui::get_control_at(Vector2 screen) const {
    for (auto it = _popups.rbegin(); it != _popups.rend(); ++it) {
        Control* p = it->get();
        if (!is_control_shown(p)) continue;
        if (Control* found = hit(p, screen)) return found;
    }
    std::vector<RankedRoot> ranked;
    int slots = 0;
    uint32_t seq = 0;
    rank_roots(_tree.get_root(), RankedRoot{nullptr, 0, 0, 0, 0}, false, slots, seq, ranked);
    // Drawn on top is hit first: the renderer's order of slots (layer key, then the order the
    // layers are met in the tree), then z, then tree order, walked backwards.
    std::sort(ranked.begin(), ranked.end(), [](const RankedRoot& a, const RankedRoot& b) {
        if (a.key != b.key) return a.key < b.key;
        if (a.slot != b.slot) return a.slot < b.slot;
        if (a.z != b.z) return a.z < b.z;
        return a.seq < b.seq;
    });
    for (auto it = ranked.rbegin(); it != ranked.rend(); ++it)
        if (Control* found = hit(it->control, screen)) return found;
    return nullptr;
}

HitArea2D* Gui::area_at(Vector2 screen) const {
    HitArea2D* best = nullptr;
    int best_z = 0;
    double best_y = 0.0;
    for (Node* n : _tree.get_nodes_in_group(HitArea2D::GROUP)) {
        auto* area = dynamic_cast<HitArea2D*>(n);
        if (!area || !area->input_pickable || !area->is_visible_in_tree()) continue;
        const CanvasLayer* layer = layer_of(area);
        if (!layer_visible(layer)) continue;
        // Areas on a screen layer are in that layer's space, the others in the world's.
        const Vector2 p =
            layer ? layer->get_transform().affine_inverse().xform(screen) : screen_to_world(screen);
        if (!area->contains_world_point(p)) continue;
        // The one drawn on top wins: higher z, then lower on the screen (y-sorted worlds).
        const int z = area->get_effective_z();
        const double y = area->get_global_position().y;
        if (!best || z > best_z || (z == best_z && y >= best_y)) {
            best = area;
            best_z = z;
            best_y = y;
        }
    }
    return best;
}

// ---- delivery ----

bool Gui::deliver(Control* control, const InputEvent& event) {
    const InputEvent local = localised(event, control);
    NodeRef<Control> ref(control);
    control->gui_input.emit(local);
    if (_accepted) return true;
    if (Control* c = ref.get()) c->_gui_input(local);
    return _accepted;
}

bool Gui::deliver_up(Control* target, const InputEvent& event, bool past_stop) {
    bool stopped = false;
    NodeRef<Control> ref(target);
    while (Control* c = ref.get()) {
        if (c->mouse_filter != Control::MouseFilter::IGNORE) {
            if (deliver(c, event)) return true;
            if (c->mouse_filter == Control::MouseFilter::STOP) {
                stopped = true;
                if (!past_stop) break;
            }
        }
        if (!ref.get() || c->is_set_as_top_level()) break;
        ref = c->get_parent_control();
    }
    return stopped;
}

// ---- routing ----

bool Gui::handle_input(const InputEvent& event) {
    flush_layouts();
    _accepted = false;
    switch (event.type) {
        case InputEvent::Type::TOUCH: {
            InputEvent as_mouse = event;
            as_mouse.type = InputEvent::Type::MOUSE_BUTTON;
            as_mouse.button = MouseButton::LEFT;
            as_mouse.button_mask = event.pressed ? 1u : 0u;
            return route_mouse_button(as_mouse, event);
        }
        case InputEvent::Type::TOUCH_DRAG: {
            InputEvent as_mouse = event;
            as_mouse.type = InputEvent::Type::MOUSE_MOTION;
            as_mouse.button_mask = 1u;
            return route_motion(as_mouse, event);
        }
        case InputEvent::Type::MOUSE_BUTTON:
            if (is_wheel(event)) return route_wheel(event);
            return route_mouse_button(event, event);
        case InputEvent::Type::MOUSE_MOTION:
            return route_motion(event, event);
        case InputEvent::Type::KEY:
        case InputEvent::Type::TEXT:
            return route_key(event);
    }
    return false;
}

bool Gui::route_mouse_button(const InputEvent& event, const InputEvent& original) {
    const bool touch = original.type == InputEvent::Type::TOUCH;
    if (Control* held = _capture.get(); held && event.pressed && event.button == _capture_button) {
        // A second press of the holding button: its release was lost (the window lost the
        // pointer meanwhile). The old press ends here and this one is routed afresh.
        _capture.reset();
        _capture_dragging = false;
        held->_press_cancelled();
    }
    if (Control* held = _capture.get()) {
        // While a press is held, the other buttons' presses and releases go to the holder too,
        // and only the release of the button that started it ends it: a right click during a
        // slider drag must not leave the slider dragging with nobody to tell it the drag ended.
        const bool consumed = _capture_consumed;
        const bool ends = !event.pressed && event.button == _capture_button;
        const bool dragging = _capture_dragging;
        if (ends) {
            _capture.reset();
            _capture_dragging = false;
        }
        deliver(held, event);
        if (consumed || dragging || _accepted) return true;
        return route_to_world(original);
    }
    if (!event.pressed) return route_to_world(original);
    if (TooltipPopup* t = _tooltip.get()) t->disarm();

    // A press outside the open popups closes the top one and ends there.
    if (has_open_popup()) {
        bool inside = false;
        for (auto& ref : _popups)
            if (Control* p = ref.get(); is_control_shown(p) && hit(p, event.position)) inside = true;
        if (!inside) {
            for (auto it = _popups.rbegin(); it != _popups.rend(); ++it)
                if (Control* p = it->get(); is_control_shown(p)) {
                    p->hide();
                    break;
                }
            return true;
        }
    }

    if (!touch) update_hover(event.position);
    // After the hover: a press puts the tooltip away until the pointer moves on.
    if (TooltipPopup* t = _tooltip.get()) t->disarm();
    Control* target = get_control_at(event.position);
    if (!target) {
        set_focus(nullptr);
        return route_to_world(original);
    }
    if (target->focus_mode != Control::FocusMode::NONE && !target->is_disabled())
        set_focus(target);
    else
        set_focus(nullptr);

    NodeRef<Control> ref(target);
    const bool consumed = deliver_up(target, event, false);
    if (event.button == MouseButton::LEFT || event.button == MouseButton::RIGHT) {
        // The control keeps the press: it gets the motion and the release.
        if (Control* still = ref.get()) {
            _capture = still;
            _capture_consumed = consumed;
            _capture_touch = touch;
            _capture_dragging = false;
            _capture_button = event.button;
            _press_position = event.position;
        }
    }
    if (consumed) {
        // The pointer is on the interface now, not on the world thing it was over.
        if (!touch) set_hovered_area(nullptr);
        return true;
    }
    return route_to_world(original);
}

bool Gui::route_motion(const InputEvent& event, const InputEvent& original) {
    const bool touch = original.type == InputEvent::Type::TOUCH_DRAG;
    if (Control* held = _capture.get()) {
        if (_capture_touch && !_capture_dragging &&
            event.position.distance_to(_press_position) > DRAG_THRESHOLD) {
            // A scroll area above the press may take the drag over from a button inside it.
            for (Control* c = held; c; c = c->is_set_as_top_level() ? nullptr : c->get_parent_control()) {
                if (c->_take_over_drag(event.position - _press_position)) {
                    if (c != held) held->_press_cancelled();
                    _capture = c;
                    _capture_dragging = true;
                    _capture_consumed = true;
                    held = c;
                    break;
                }
            }
        }
        // While a press is held only the holder can be hovered, and only with the pointer over it.
        if (!touch) {
            Control* now = held->has_point(held->to_local(event.position)) ? held : nullptr;
            Control* old = _hovered.get();
            if (now != old) {
                _hovered = now;
                if (old) old->_set_hovered(false);
                if (now) now->_set_hovered(true);
            }
            if (_capture_consumed) set_hovered_area(nullptr);
        }
        deliver(held, event);
        return true;
    }
    if (touch) return route_to_world(original);
    update_hover(event.position);
    Control* target = _hovered.get();
    if (target && deliver_up(target, event, false)) {
        // A window over a world thing ends that thing's hover (its outline goes).
        set_hovered_area(nullptr);
        return true;
    }
    return route_to_world(original);
}

bool Gui::route_wheel(const InputEvent& event) {
    Control* target = get_control_at(event.position);
    if (!target) return route_to_world(event);
    // A wheel turn climbs past buttons to the scroll area that holds them.
    if (deliver_up(target, event, true)) return true;
    return route_to_world(event);
}

bool Gui::route_key(const InputEvent& event) {
    if (event.is_cancel() && has_open_popup()) {
        for (auto it = _popups.rbegin(); it != _popups.rend(); ++it)
            if (Control* p = it->get(); is_control_shown(p)) {
                p->hide();
                return true;
            }
    }
    Control* f = _focus.get();
    if (f && !is_control_shown(f)) {
        // Its screen layer was hidden (layers have no visibility signal): the field lets go, so
        // that typing no longer vanishes into a window nobody sees.
        set_focus(nullptr);
        return false;
    }
    if (!f || f->is_disabled()) return false;
    return deliver(f, event);
}

void Gui::update_hover(Vector2 screen) {
    Control* now = get_control_at(screen);
    Control* old = _hovered.get();
    TooltipPopup* t = _tooltip.get();
    if (now != old) {
        _hovered = now;
        if (old) old->_set_hovered(false);
        if (now) now->_set_hovered(true);
        update_tooltip(now, screen);
    } else if (t && !t->is_armed() && !t->is_visible()) {
        // A press put the tooltip away; moving on over the same control brings it back, with
        // the text the press may have changed.
        update_tooltip(now, screen);
    } else if (t) {
        t->pointer_moved(screen);
    }
}

void Gui::update_tooltip(const Control* hovered, Vector2 screen) {
    TooltipPopup* t = _tooltip.get();
    if (!t) return;
    // The hovered control's tooltip, or the nearest one above it that passes the mouse on.
    const Control* source = hovered;
    while (source && source->tooltip_text.empty() && source->mouse_filter != Control::MouseFilter::STOP)
        source = source->get_parent_control();
    if (source && !source->tooltip_text.empty())
        t->arm(source->tooltip_text, screen, tooltip_delay);
    else
        t->disarm();
}

void Gui::set_hovered_area(HitArea2D* area) {
    HitArea2D* old = _hovered_area.get();
    if (old == area) return;
    _hovered_area = area;
    if (old) old->mouse_exited.emit();
    if (area) area->mouse_entered.emit();
}

bool Gui::route_to_world(const InputEvent& event) {
    const bool pointer = event.type == InputEvent::Type::MOUSE_BUTTON ||
                         event.type == InputEvent::Type::MOUSE_MOTION ||
                         event.type == InputEvent::Type::TOUCH || event.type == InputEvent::Type::TOUCH_DRAG;
    if (!pointer) return false;
    HitArea2D* area = area_at(event.position);
    // The mouse hovers what it is over; a touch hovers nothing.
    if (event.type == InputEvent::Type::MOUSE_MOTION || event.type == InputEvent::Type::MOUSE_BUTTON)
        set_hovered_area(area);
    if (!area) return false;
    InputEvent world = event;
    world.position = screen_to_world(event.position);
    _accepted = false;
    area->input_event.emit(world);
    return _accepted;
}
