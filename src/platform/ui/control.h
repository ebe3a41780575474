// The base of every interface element: a rectangle placed by anchors and offsets inside its
// parent (or the screen), a minimum size, size flags for containers, mouse filter and focus,
// tooltip text and the per-event hooks that input routing calls.
#pragma once

#include <optional>

#include "platform/core/canvas_item.h"
#include "platform/core/input_event.h"
#include "platform/core/rect2.h"
#include "platform/render/canvas_drawable.h"

class Gui;

class Control : public CanvasItem, public CanvasDrawable {
public:
    enum class MouseFilter { STOP, PASS, IGNORE };
    enum class FocusMode { NONE, CLICK, ALL };
    enum class Grow { BEGIN, END, BOTH };
    // Bit flags, as containers read them.
    enum SizeFlags : int {
        SIZE_SHRINK_BEGIN = 0,
        SIZE_FILL = 1,
        SIZE_EXPAND = 2,
        SIZE_EXPAND_FILL = 3,
        SIZE_SHRINK_CENTER = 4,
        SIZE_SHRINK_END = 8,
    };
    enum class Preset {
        TOP_LEFT,
        TOP_RIGHT,
        BOTTOM_LEFT,
        BOTTOM_RIGHT,
        CENTER_LEFT,
        CENTER_TOP,
        CENTER_RIGHT,
        CENTER_BOTTOM,
        CENTER,
        LEFT_WIDE,
        TOP_WIDE,
        RIGHT_WIDE,
        BOTTOM_WIDE,
        VCENTER_WIDE,
        HCENTER_WIDE,
        FULL_RECT,
    };

    explicit Control(String name = "Control");
    ~Control() override;

    // ---- geometry (position is relative to the parent control, or the screen) ----
    Vector2 get_position() const { return _position; }
    Vector2 get_size() const { return _size; }
    Rect2 get_rect() const { return {_position, _size}; }
    // Keeps the anchors and moves the offsets, as an editor would.
    void set_position(Vector2 position);
    void set_size(Vector2 size);
    void set_rect(Rect2 rect);
    Vector2 get_global_position() const;
    void set_global_position(Vector2 position);
    Rect2 get_global_rect() const;
    // A screen point into this control's own coordinates.
    Vector2 to_local(Vector2 screen) const;

    // Anchors are fractions of the parent's size; offsets are pixels from those anchor lines.
    double anchor_left = 0.0, anchor_top = 0.0, anchor_right = 0.0, anchor_bottom = 0.0;
    double offset_left = 0.0, offset_top = 0.0, offset_right = 0.0, offset_bottom = 0.0;
    void set_anchors_preset(Preset preset);
    // Anchors and offsets together, so that the control takes its minimum size at the preset.
    void set_anchors_and_offsets_preset(Preset preset, double margin = 0.0);
    void set_offsets(double left, double top, double right, double bottom);
    Grow grow_horizontal = Grow::END;
    Grow grow_vertical = Grow::END;

    // A top-level control ignores its parent's rectangle and containers: position is in
    // screen pixels (popups, tooltips).
    void set_as_top_level(bool top_level);
    bool is_set_as_top_level() const { return _top_level; }

    // Drawing and hit testing scale the control and its children about `pivot_offset` (local
    // pixels); layout ignores it, so a pulse or an enlarged bar never moves its neighbours.
    Vector2 scale{1.0, 1.0};
    Vector2 pivot_offset;

    // ---- minimum size and size flags ----
    void set_custom_minimum_size(Vector2 size);
    Vector2 get_custom_minimum_size() const { return _custom_min; }
    // The larger of the custom minimum and what the content needs.
    Vector2 get_combined_minimum_size() const;
    int size_flags_horizontal = SIZE_FILL;
    int size_flags_vertical = SIZE_FILL;
    double size_flags_stretch_ratio = 1.0;
    // Shrinks (or grows) the control to its minimum size, keeping its position.
    void reset_size();

    // ---- layout ----
    // Asks for a layout pass over this control's top-level ancestor at the end of the frame.
    void queue_layout();
    // Content or minimum size changed: the containers above need to lay out again.
    void update_minimum_size();
    // Lays out the whole subtree of this control's top-level ancestor now.
    void layout_now();
    bool is_layout_pending() const;

    // ---- state ----
    void set_disabled(bool disabled);
    bool is_disabled() const { return _disabled; }
    String tooltip_text;
    MouseFilter mouse_filter = MouseFilter::STOP;
    FocusMode focus_mode = FocusMode::NONE;
    // Children outside this rectangle are neither hit nor drawn.
    bool clip_contents = false;

    // ---- focus ----
    bool has_focus() const;
    void grab_focus();
    void release_focus();

    // ---- hover ----
    bool is_hovered() const { return _hovered; }

    // ---- signals ----
    Signal<> resized;
    Signal<> minimum_size_changed;
    // Every event routed to this control, before the control's own handling; a slot that calls
    // accept_event() ends it there.
    Signal<const InputEvent&> gui_input;
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    Signal<> focus_entered;
    Signal<> focus_exited;

    // Marks the event being routed as used: it goes no further.
    void accept_event();

    // Drawing, in local coordinates, every frame; plain controls draw nothing.
    void _draw(Canvas& /*canvas*/) override {}
    bool _get_children_clip(Rect2& local_rect) const override;

    // Whether a point in local coordinates lies on the control (round controls override it).
    virtual bool has_point(Vector2 local) const;

    Transform2D get_transform() const override;

    // The control under which input routing and focus are kept for this control's tree.
    Gui* get_gui() const;

    // The containing parent control, or nullptr for a control whose parent is something else.
    Control* get_parent_control() const;

protected:
    // What the content needs (text, children); the custom minimum is applied on top.
    virtual Vector2 _get_minimum_size() const { return {}; }
    // The control's own reaction to a routed event; call accept_event() to consume it.
    virtual void _gui_input(const InputEvent& /*event*/) {}
    // A press held on this control was taken over (a scroll area began dragging).
    virtual void _press_cancelled() {}
    // Called after the control's rectangle is final for this pass, before its children.
    virtual void _layout_children();
    virtual void _focus_changed(bool /*focused*/) {}
    virtual void _hover_changed(bool /*hovered*/) {}
    // Text fields: keys and typed text go to them while focused, and the on-screen keyboard
    // is asked for.
    virtual bool _wants_text_input() const { return false; }
    // A touch drag that began on a descendant and has moved by `moved` may be taken over
    // (scroll areas say yes along an axis they scroll).
    virtual bool _take_over_drag(Vector2 /*moved*/) { return false; }
    void _enter_tree() override;
    void _exit_tree() override;

    // Places a child inside `rect`, honouring its size flags (containers use it).
    static void fit_child_in_rect(Control* child, Rect2 rect);
    // Sets the rectangle directly during a layout pass.
    void _set_layout_rect(Rect2 rect);
    // The parent's size that anchors refer to.
    Vector2 _parent_size() const;

private:
    friend class Gui;
    friend class Container;
    void _apply_anchors();
    void _run_layout();
    Control* _layout_root();
    void _set_hovered(bool hovered);
    void _notify_focus(bool focused);

    Vector2 _position;
    Vector2 _size;
    Vector2 _custom_min;
    bool _top_level = false;
    bool _disabled = false;
    bool _hovered = false;
    bool _layout_queued = false;
};
