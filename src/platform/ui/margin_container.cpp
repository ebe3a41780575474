// Margin layout: every child gets the same inner rectangle.
#include "platform/ui/margin_container.h"

#include <algorithm>

// Gives all children one shared inner rectangle, so they overlap, and asks for the largest child
// minimum plus the margins.
void MarginContainer::set_margins(double all) {
    margin_left = margin_top = margin_right = margin_bottom = all;
    update_minimum_size();
}

Vector2 MarginContainer::_get_minimum_size() const {
    Vector2 m;
    for (const Control* c : get_sortable_children()) {
        const Vector2 cm = c->get_combined_minimum_size();
        // Each axis is taken separately: children of 30x10 and 20x40 need 30x40.
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    return {m.x + margin_left + margin_right, m.y + margin_top + margin_bottom};
}

void MarginContainer::_sort_children() {
    // Margins larger than the control give a size of zero, not a negative one.
    const Rect2 inner(margin_left, margin_top, std::max(0.0, get_size().x - margin_left - margin_right),
                      std::max(0.0, get_size().y - margin_top - margin_bottom));
    for (Control* c : get_sortable_children()) fit_child_in_rect(c, inner);
}
