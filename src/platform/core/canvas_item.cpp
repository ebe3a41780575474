// Inherited canvas state, computed by walking to the nearest non-canvas ancestor.
#include "platform/core/canvas_item.h"

// Stores an item's own visibility flag and works out its inherited state by following
// get_canvas_parent upward from the item. No result is cached, so a change on an ancestor shows in
// the next query at the cost of one walk per call.
void CanvasItem::set_visible(bool v) {
    if (_visible == v) return;
    _visible = v;
    visibility_changed.emit();
}

CanvasItem* CanvasItem::get_canvas_parent() const {
    return dynamic_cast<CanvasItem*>(get_parent());
}

bool CanvasItem::is_visible_in_tree() const {
    for (const CanvasItem* c = this; c; c = c->get_canvas_parent())
        if (!c->_visible) return false;
    return true;
}

Color CanvasItem::get_global_modulate() const {
    Color out = modulate;
    for (const CanvasItem* c = get_canvas_parent(); c; c = c->get_canvas_parent()) out = c->modulate * out;
    return out;
}

int CanvasItem::get_effective_z() const {
    int z = 0;
    for (const CanvasItem* c = this; c; c = c->get_canvas_parent()) {
        // An item's own z counts before the stop: z 2, relative, under z 5, absolute, gives 7
        // whatever lies above.
        z += c->z_index;
        if (!c->z_as_relative) break;
    }
    return z;
}

Transform2D CanvasItem::get_global_transform() const {
    Transform2D t = get_transform();
    for (const CanvasItem* c = get_canvas_parent(); c; c = c->get_canvas_parent()) t = c->get_transform() * t;
    return t;
}
