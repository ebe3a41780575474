// Centring on whole pixels.
#include "platform/ui/center_container.h"

#include <algorithm>
#include <cmath>

// Centres each child at its own minimum size, and asks for the largest child width and height as
// its own minimum. Children are placed independently, so several of them overlap.
Vector2 CenterContainer::_get_minimum_size() const {
    Vector2 m;
    for (const Control* c : get_sortable_children()) {
        const Vector2 cm = c->get_combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    return m;
}

void CenterContainer::_sort_children() {
    for (Control* c : get_sortable_children()) {
        const Vector2 m = c->get_combined_minimum_size();
        // A child of 40 in a width of 101 starts at 30, not 30.5; one larger than the container
        // starts at a negative offset.
        const Vector2 pos{std::floor((get_size().x - m.x) * 0.5), std::floor((get_size().y - m.y) * 0.5)};
        fit_child_in_rect(c, Rect2(pos, m));
    }
}
