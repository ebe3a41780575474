// What every drawable node shares: visibility and modulate inherited from canvas parents,
// self-modulate, and a z index that is relative to the parent's unless made absolute.
#pragma once

#include "platform/core/color.h"
#include "platform/core/node.h"
#include "platform/core/transform2d.h"

class CanvasItem : public Node {
public:
    explicit CanvasItem(String name = "CanvasItem") : Node(std::move(name)) {}

    bool is_visible() const { return _visible; }
    void set_visible(bool v);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    // Visible itself and every canvas ancestor up to the nearest non-canvas node.
    bool is_visible_in_tree() const;
    Signal<> visibility_changed;

    Color modulate;       // inherited by children
    Color self_modulate;  // this node only
    // Product of the modulates from the nearest non-canvas ancestor down to this node.
    Color get_global_modulate() const;

    int z_index = 0;
    bool z_as_relative = true;
    // Sum of relative z indices up to the first absolute one.
    int get_effective_z() const;

    // Children of a y-sorted item are drawn by their global y, then tree order.
    bool y_sort_enabled = false;

    // Popups: the item and its children are drawn above every screen layer but the tooltips',
    // in the space of the layer that holds them, and input routing meets them in that place.
    static constexpr int POPUP_LAYER = 127;
    bool on_popup_layer = false;

    // Canvas items without a transform of their own (controls) report their parent's.
    virtual Transform2D get_transform() const { return {}; }
    Transform2D get_global_transform() const;

    // The nearest canvas-item ancestor, or nullptr.
    CanvasItem* get_canvas_parent() const;

private:
    bool _visible = true;
};
