// Control geometry and the deferred layout pass. A layout pass starts at a top-level control
// (one whose parent is not a control, or one set as top level) and walks down: anchors first,
// then each container places its children.
#include "platform/ui/control.h"

#include <algorithm>
#include <vector>

#include "platform/core/scene_tree.h"
#include "platform/ui/gui.h"

namespace {
// Turns anchors, offsets and minimum sizes into rectangles. A geometry setter calls queue_layout,
// which marks the control's layout root and lists it once; Gui::flush_layouts later runs the
// listed roots. A control's own rectangle is fixed before its children are laid out, because their
// anchors refer to its size. set_position and set_size write the offsets as well as the current
// rectangle, so that the next pass arrives at the same place. Hover and disabled state are stored
// here, while focus is asked of the Gui.
constexpr Vector2 DEFAULT_VIEWPORT{1280.0, 720.0};

struct PresetAnchors {
    double l, t, r, b;
};

PresetAnchors anchors_for(Control::Preset p) {
    using P = Control::Preset;
    switch (p) {
        case P::TOP_LEFT:
            return {0, 0, 0, 0};
        case P::TOP_RIGHT:
            return {1, 0, 1, 0};
        case P::BOTTOM_LEFT:
            return {0, 1, 0, 1};
        case P::BOTTOM_RIGHT:
            return {1, 1, 1, 1};
        case P::CENTER_LEFT:
            return {0, 0.5, 0, 0.5};
        case P::CENTER_TOP:
            return {0.5, 0, 0.5, 0};
        case P::CENTER_RIGHT:
            return {1, 0.5, 1, 0.5};
        case P::CENTER_BOTTOM:
            return {0.5, 1, 0.5, 1};
        case P::CENTER:
            return {0.5, 0.5, 0.5, 0.5};
        case P::LEFT_WIDE:
            return {0, 0, 0, 1};
        case P::TOP_WIDE:
            return {0, 0, 1, 0};
        case P::RIGHT_WIDE:
            return {1, 0, 1, 1};
        case P::BOTTOM_WIDE:
            return {0, 1, 1, 1};
        case P::VCENTER_WIDE:
            return {0, 0.5, 1, 0.5};
        case P::HCENTER_WIDE:
            return {0.5, 0, 0.5, 1};
        case P::FULL_RECT:
            return {0, 0, 1, 1};
    }
    // Reached only by a value outside the enum, which then acts as TOP_LEFT.
    return {0, 0, 0, 0};
}

// Roots whose layout is queued; the end-of-frame pass (or input routing) runs them.
std::vector<NodeRef<Control>>& pending_roots() {
    static std::vector<NodeRef<Control>> roots;
    return roots;
}

// Places [begin, end) along one axis so that it is at least `min` long.
void grow_span(double& begin, double& end, double min, Control::Grow grow) {
    if (end - begin >= min) return;
    // For a span of 100 to 120 and a minimum of 50, END gives 100 to 150, BEGIN 70 to 120 and BOTH
    // 85 to 135.
    switch (grow) {
        case Control::Grow::END:
            end = begin + min;
            break;
        case Control::Grow::BEGIN:
            begin = end - min;
            break;
        case Control::Grow::BOTH: {
            const double mid = (begin + end) * 0.5;
            begin = mid - min * 0.5;
            end = begin + min;
            break;
        }
    }
}
}  // namespace

Control::Control(String name) : CanvasItem(std::move(name)) {
    // Containers skip hidden children, so showing or hiding one changes what the parent needs. A
    // control that is now hidden is also reported to the Gui.
    visibility_changed.connect(this, [this] {
        if (Control* parent = get_parent_control()) parent->update_minimum_size();
        queue_layout();
        if (!is_visible())
            if (Gui* gui = get_gui()) gui->_control_hidden(this);
    });
}

Control::~Control() = default;

void Control::_enter_tree() {
    queue_layout();
}

void Control::_exit_tree() {
    if (Gui* gui = get_gui()) gui->_control_exiting(this);
    if (Control* parent = get_parent_control()) parent->update_minimum_size();
}

Control* Control::get_parent_control() const {
    return dynamic_cast<Control*>(get_parent());
}

Gui* Control::get_gui() const {
    return Gui::for_tree(get_tree());
}

Vector2 Control::_parent_size() const {
    if (!_top_level)
        if (const Control* parent = get_parent_control()) return parent->_size;
    // Top-level controls and those without a control as parent are anchored to the viewport; the
    // default size serves when there is no Gui.
    if (const Gui* gui = get_gui()) return gui->get_viewport_size();
    return DEFAULT_VIEWPORT;
}

// ---- geometry ----

void Control::set_position(Vector2 position) {
    const Vector2 p = _parent_size();
    // Solves the sum in _apply_anchors for the offset: with anchor_left 0.5 in a parent 800 wide,
    // position 300 gives 300 - 400 = -100. The right and bottom offsets are rewritten too, or the
    // move would change the size.
    offset_left = position.x - anchor_left * p.x;
    offset_top = position.y - anchor_top * p.y;
    offset_right = position.x + _size.x - anchor_right * p.x;
    offset_bottom = position.y + _size.y - anchor_bottom * p.y;
    _position = position;
    queue_layout();
}

void Control::set_size(Vector2 size) {
    const Vector2 p = _parent_size();
    const Vector2 min = get_combined_minimum_size();
    // A request below the minimum gives the minimum, which is why reset_size can simply pass a
    // zero size.
    size = {std::max(size.x, min.x), std::max(size.y, min.y)};
    offset_right = _position.x + size.x - anchor_right * p.x;
    offset_bottom = _position.y + size.y - anchor_bottom * p.y;
    const bool changed = !(size == _size);
    // Stored before resized is emitted, so that slots read the new size.
    _size = size;
    if (changed) resized.emit();
    queue_layout();
}

void Control::set_rect(Rect2 rect) {
    set_position(rect.position);
    set_size(rect.size);
}

void Control::reset_size() {
    set_size({});
}

Vector2 Control::get_global_position() const {
    return get_global_transform().origin;
}

void Control::set_global_position(Vector2 position) {
    Vector2 local = position;
    if (!_top_level)
        if (const CanvasItem* parent = get_canvas_parent())
            local = parent->get_global_transform().affine_inverse().xform(position);
    set_position(local);
}

Rect2 Control::get_global_rect() const {
    return {get_global_position(), _size};
}

Vector2 Control::to_local(Vector2 screen) const {
    return (Gui::layer_transform_of(this) * get_global_transform()).affine_inverse().xform(screen);
}

Transform2D Control::get_transform() const {
    // The shift holds the pivot still: with position 10, pivot 50 and scale 2 the origin is 10 +
    // 50 - 100 = -40, and the pivot lands at -40 + 100 = 60, just where it is unscaled.
    const Transform2D own = Transform2D::from(_position + pivot_offset - pivot_offset * scale, 0.0, scale);
    if (!_top_level) return own;
    const CanvasItem* parent = get_canvas_parent();
    // The inverse cancels the parent's transform when the global one is composed, which leaves the
    // position in screen pixels.
    return parent ? parent->get_global_transform().affine_inverse() * own : own;
}

bool Control::has_point(Vector2 local) const {
    return Rect2({}, _size).has_point(local);
}

bool Control::_get_children_clip(Rect2& local_rect) const {
    if (!clip_contents) return false;
    local_rect = Rect2({}, _size);
    return true;
}

void Control::set_anchors_preset(Preset preset) {
    const PresetAnchors a = anchors_for(preset);
    anchor_left = a.l;
    anchor_top = a.t;
    anchor_right = a.r;
    anchor_bottom = a.b;
    queue_layout();
}

void Control::set_anchors_and_offsets_preset(Preset preset, double margin) {
    set_anchors_preset(preset);
    const Vector2 min = get_combined_minimum_size();
    // A control already larger than its minimum keeps its current size.
    const Vector2 want{std::max(min.x, _size.x), std::max(min.y, _size.y)};
    // With len 100 and margin 10, an axis pinned at 0 gets offsets 10 and 110, and one pinned at 1
    // gets -110 and -10. Pinned at 0.5 it gets -50 and 50, and the margin plays no part. A
    // stretched axis is inset by the margin at both ends.
    auto axis = [&](double a0, double a1, double len, double& o0, double& o1) {
        if (a0 == a1) {
            // Pinned to one line: keep the size, placed before, around or after it.
            if (a0 == 0.0)
                o0 = margin;
            else if (a0 == 1.0)
                o0 = -len - margin;
            else
                o0 = -len * 0.5;
            o1 = o0 + len;
        } else {
            o0 = margin;
            o1 = -margin;
        }
    };
    axis(anchor_left, anchor_right, want.x, offset_left, offset_right);
    axis(anchor_top, anchor_bottom, want.y, offset_top, offset_bottom);
    queue_layout();
}

void Control::set_offsets(double left, double top, double right, double bottom) {
    offset_left = left;
    offset_top = top;
    offset_right = right;
    offset_bottom = bottom;
    queue_layout();
}

void Control::set_as_top_level(bool top_level) {
    if (_top_level == top_level) return;
    _top_level = top_level;
    // Runs after the flag has changed: the parent's tree must lay out again with or without this
    // child, and queue_layout below then starts from the control's new root.
    if (Control* parent = get_parent_control()) parent->update_minimum_size();
    queue_layout();
}

// ---- minimum size ----

void Control::set_custom_minimum_size(Vector2 size) {
    _custom_min = size;
    update_minimum_size();
}

Vector2 Control::get_combined_minimum_size() const {
    const Vector2 content = _get_minimum_size();
    return {std::max(_custom_min.x, content.x), std::max(_custom_min.y, content.y)};
}

// Ancestors need no call of their own: the layout root is queued, and the pass asks for minimum
// sizes afresh on its way down.
void Control::update_minimum_size() {
    minimum_size_changed.emit();
    queue_layout();
}

// ---- layout pass ----

Control* Control::_layout_root() {
    Control* c = this;
    while (!c->_top_level) {
        Control* parent = c->get_parent_control();
        if (!parent) break;
        c = parent;
    }
    return c;
}

void Control::queue_layout() {
    Control* root = _layout_root();
    // One entry per root covers any number of changes before the pass. Outside the tree nothing is
    // queued, and _enter_tree asks again.
    if (root->_layout_queued || !root->is_inside_tree()) return;
    root->_layout_queued = true;
    pending_roots().emplace_back(root);
    root->call_deferred([] { Gui::flush_layouts(); });
}

bool Control::is_layout_pending() const {
    // The cast only reaches the non-const _layout_root, which changes nothing.
    return const_cast<Control*>(this)->_layout_root()->_layout_queued;
}

void Control::layout_now() {
    Control* root = _layout_root();
    // Cleared before the pass, so that a request made during it is queued again, and so that
    // flush_layouts skips an entry already in the list.
    root->_layout_queued = false;
    root->_run_layout();
    // Wrapped text may ask for another pass once it knows its width.
    Gui::flush_layouts();
}

void Control::_run_layout() {
    _apply_anchors();
    _layout_children();
}

void Gui::flush_layouts() {
    // A pass may queue further roots (a label resized by its container); run those too.
    for (int round = 0; round < 8 && !pending_roots().empty(); ++round) {
        // The list is moved out first because a pass may append to it, which would invalidate the
        // loop below. The limit of eight rounds stops layouts that keep queuing each other from
        // looping forever.
        auto roots = std::move(pending_roots());
        pending_roots().clear();
        for (auto& ref : roots) {
            Control* c = ref.get();
            // Skips roots that are gone and those that layout_now has already run.
            if (!c || !c->_layout_queued) continue;
            c->_layout_queued = false;
            if (c->is_inside_tree()) c->_run_layout();
        }
    }
}

void Control::_apply_anchors() {
    const Vector2 p = _parent_size();
    // In a parent 800 wide, anchors 0 and 1 with offsets 10 and -10 give a span of 10 to 790.
    double l = anchor_left * p.x + offset_left, r = anchor_right * p.x + offset_right;
    double t = anchor_top * p.y + offset_top, b = anchor_bottom * p.y + offset_bottom;
    const Vector2 min = get_combined_minimum_size();
    grow_span(l, r, min.x, grow_horizontal);
    grow_span(t, b, min.y, grow_vertical);
    _set_layout_rect({l, t, r - l, b - t});
}

void Control::_set_layout_rect(Rect2 rect) {
    _position = rect.position;
    // A move alone emits nothing. On a change of size, resized fires before this control's own
    // children are laid out.
    const bool changed = !(rect.size == _size);
    _size = rect.size;
    if (changed) resized.emit();
}

void Control::_layout_children() {
    for (const auto& child : get_children())
        if (auto* c = dynamic_cast<Control*>(child.get())) c->_run_layout();
}

void Control::fit_child_in_rect(Control* child, Rect2 rect) {
    const Vector2 min = child->get_combined_minimum_size();
    Rect2 r = rect;
    auto axis = [](int flags, double min_len, double& pos, double& len) {
        // A filling child takes the whole space, or more if its minimum is larger. Otherwise it
        // keeps its minimum: 40 in a space of 100 is shifted by 30 when centred, by 60 at the end
        // and by 0 at the beginning.
        if (flags & SIZE_FILL) {
            len = std::max(len, min_len);
            return;
        }
        const double space = len;
        len = min_len;
        if (flags & SIZE_SHRINK_CENTER)
            pos += std::floor((space - min_len) * 0.5);
        else if (flags & SIZE_SHRINK_END)
            pos += space - min_len;
    };
    axis(child->size_flags_horizontal, min.x, r.position.x, r.size.x);
    axis(child->size_flags_vertical, min.y, r.position.y, r.size.y);
    // Keep the offsets in step so that leaving the container keeps the same rectangle.
    child->anchor_left = child->anchor_top = child->anchor_right = child->anchor_bottom = 0.0;
    child->offset_left = r.position.x;
    child->offset_top = r.position.y;
    child->offset_right = r.position.x + r.size.x;
    child->offset_bottom = r.position.y + r.size.y;
    // Sets the rectangle directly, since set_position and set_size would queue another layout from
    // inside the pass.
    child->_set_layout_rect(r);
}

// ---- state ----

void Control::set_disabled(bool disabled) {
    if (_disabled == disabled) return;
    _disabled = disabled;
    // Disabling gives up the focus; enabling again does not bring it back.
    if (disabled && has_focus()) release_focus();
}

bool Control::has_focus() const {
    const Gui* gui = get_gui();
    return gui && gui->get_focus_owner() == this;
}

void Control::grab_focus() {
    if (Gui* gui = get_gui()) gui->set_focus(this);
}

void Control::release_focus() {
    // The owner is checked first, so that a control without focus cannot clear another's.
    if (Gui* gui = get_gui(); gui && gui->get_focus_owner() == this) gui->set_focus(nullptr);
}

void Control::accept_event() {
    if (Gui* gui = get_gui()) gui->accept_event();
}

void Control::_set_hovered(bool hovered) {
    // Repeated reports of the same state are dropped, so entered and exited signals alternate.
    if (_hovered == hovered) return;
    _hovered = hovered;
    _hover_changed(hovered);
    if (hovered)
        mouse_entered.emit();
    else
        mouse_exited.emit();
}

void Control::_notify_focus(bool focused) {
    // The control's own hook runs before the signals, so slots see it already updated.
    _focus_changed(focused);
    if (focused)
        focus_entered.emit();
    else
        focus_exited.emit();
}
