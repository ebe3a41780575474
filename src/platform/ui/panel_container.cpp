// Panel layout: the style's margins, then every child in the inner rectangle.
#include "platform/ui/panel_container.h"

#include <algorithm>

#include "platform/render/canvas.h"
#include "platform/ui/theme.h"

// Measures itself as its largest child plus the style's margins, and gives every sortable child
// the same inner rectangle, so several children overlap rather than stack. Measuring, placing and
// drawing all take the style from get_style(), which keeps them in agreement.
PanelContainer::PanelContainer(String name) : Container(std::move(name)) {
    mouse_filter = MouseFilter::STOP;
}

const StyleBox& PanelContainer::get_style() const {
    return style_override ? *style_override : Theme::get().panel;
}

Vector2 PanelContainer::_get_minimum_size() const {
    const StyleBox& s = get_style();
    Vector2 m;
    for (const Control* c : get_sortable_children()) {
        const Vector2 cm = c->get_combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    return {m.x + s.horizontal_margins(), m.y + s.vertical_margins()};
}

void PanelContainer::_sort_children() {
    const StyleBox& s = get_style();
    // A control smaller than its margins yields a zero-sized rectangle, not a negative one.
    const Rect2 inner(s.margin_left, s.margin_top, std::max(0.0, get_size().x - s.horizontal_margins()),
                      std::max(0.0, get_size().y - s.vertical_margins()));
    for (Control* c : get_sortable_children()) fit_child_in_rect(c, inner);
}

void PanelContainer::_draw(Canvas& canvas) {
    get_style().draw(canvas, Rect2({}, get_size()));
}
