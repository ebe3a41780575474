// Input routing and focus for the controls of one scene tree: screen layers top first, a
// control that handles an event consumes it, a focused text field swallows typed keys, open
// popups close on a press elsewhere, and what no control takes goes to the world's hit areas
// and then on to the world's unhandled input. Touch counts as the left mouse button.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/input_event.h"
#include "platform/core/node.h"
#include "platform/core/rect2.h"
#include "platform/core/transform2d.h"

class CanvasLayer;
class Control;
class HitArea2D;
class SceneTree;
class TooltipPopup;

class Gui {
public:
    // Installs itself as the tree's interface handler; the destructor takes it out again.
    // The canvas layer of the tooltip, above every screen layer of the game.
    static constexpr int OVERLAY_LAYER = 128;

    explicit Gui(SceneTree& tree);
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    // The router of a tree, or nullptr when the tree has none.
    static Gui* for_tree(const SceneTree* tree);
    // Runs every queued layout pass now (input routing does this before it hit-tests).
    static void flush_layouts();
    // The screen transform of the canvas layer holding `node` (identity for none).
    static Transform2D layer_transform_of(const Node* node);

    SceneTree& get_tree() const { return _tree; }

    // The size top-level controls are anchored in, in interface pixels; changing it lays
    // them out again.
    void set_viewport_size(Vector2 size);
    Vector2 get_viewport_size() const { return _viewport; }
    // The window in screen pixels: the interface is designed at 1280 x 720 and scales by the
    // smaller of the two ratios, so every canvas layer holding controls takes that scale and
    // the viewport becomes the window divided by it.
    // Cheap when the size has not changed, so the frame loop may call it every frame.
    void set_window_size(Vector2 window);
    Vector2 get_screen_size() const { return _viewport * _scale; }
    double get_ui_scale() const { return _scale; }
    static constexpr double DESIGN_WIDTH = 1280.0;
    static constexpr double DESIGN_HEIGHT = 720.0;

    // The tree's interface stage: true when a control or a hit area consumed the event.
    bool handle_input(const InputEvent& event);

    // ---- focus ----
    Control* get_focus_owner() const { return _focus.get(); }
    // nullptr takes the focus away; controls that cannot take focus are refused.
    void set_focus(Control* control);
    Signal<Control*> focus_changed;

    // ---- hit testing ----
    // The top-most visible control under a screen point that takes the mouse.
    Control* get_control_at(Vector2 screen) const;
    // Visible in its tree and on no hidden screen layer: only such a control takes input.
    static bool is_control_shown(const Control* control);
    Control* get_hovered() const { return _hovered.get(); }
    // The control holding the press in progress (it gets motion and the release).
    Control* get_pressed_control() const { return _capture.get(); }
    // Marks the event being routed as consumed (Control::accept_event calls it).
    void accept_event() { _accepted = true; }

    // ---- popups (hit first; a press outside closes the top one and goes no further) ----
    void open_popup(Control* popup);
    void close_popup(Control* popup);
    bool has_open_popup() const;

    // ---- world ----
    // Screen pixels to the world's coordinates (the camera's view); identity by default.
    void set_screen_to_world(std::function<Vector2(Vector2)> fn) { _screen_to_world = std::move(fn); }
    Vector2 screen_to_world(Vector2 screen) const;

    // ---- text input: the on-screen keyboard and the window system's text events ----
    using TextInputHook = std::function<void(bool active, Rect2 screen_area)>;
    void set_text_input_hook(TextInputHook hook) { _text_input_hook = std::move(hook); }
    bool is_text_input_active() const { return _text_input_active; }

    // ---- tooltips ----
    double tooltip_delay = 0.5;
    TooltipPopup* get_tooltip() const { return _tooltip.get(); }

    // Hooks controls and hit areas call on themselves.
    void _control_hidden(Control* control);
    void _control_exiting(Control* control);

private:
    bool route_mouse_button(const InputEvent& event, const InputEvent& original);
    bool route_motion(const InputEvent& event, const InputEvent& original);
    bool route_wheel(const InputEvent& event);
    bool route_key(const InputEvent& event);
    bool route_to_world(const InputEvent& event);
    HitArea2D* area_at(Vector2 screen) const;
    // Gives the event to the control and up through its parents as their filters allow.
    bool deliver_up(Control* target, const InputEvent& event, bool past_stop);
    bool deliver(Control* control, const InputEvent& event);
    Control* hit(Control* control, Vector2 screen) const;
    void update_hover(Vector2 screen);
    void set_hovered_area(HitArea2D* area);
    void update_tooltip(const Control* hovered, Vector2 screen);
    void update_text_input();
    void collect_roots(Node* node, std::vector<Control*>& out) const;
    // A control that is the root of its drawing (no parent control, or top-level), where the
    // renderer puts it.
    struct RankedRoot {
        Control* control;
        int64_t key;
        int slot;
        int z;
        uint32_t seq;
    };
    void rank_roots(Node* node, RankedRoot where, bool in_popup, int& slots, uint32_t& seq,
                    std::vector<RankedRoot>& out) const;

    SceneTree& _tree;
    void apply_scale(Node* node);
    Vector2 _viewport{1280.0, 720.0};
    double _scale = 1.0;
    Vector2 _window;
    Connection _node_added;
    NodeRef<Control> _focus;
    NodeRef<Control> _hovered;
    NodeRef<Control> _capture;
    bool _capture_consumed = false;
    bool _capture_touch = false;
    bool _capture_dragging = false;
    // The button whose press started the capture; only its release ends it.
    MouseButton _capture_button = MouseButton::NONE;
    Vector2 _press_position;
    bool _accepted = false;
    std::vector<NodeRef<Control>> _popups;
    NodeRef<HitArea2D> _hovered_area;
    std::function<Vector2(Vector2)> _screen_to_world;
    TextInputHook _text_input_hook;
    bool _text_input_active = false;
    NodeRef<TooltipPopup> _tooltip;
    NodeRef<Node> _overlay;
};
