// Containers place their children, then each child lays out its own subtree.
#include "platform/ui/container.h"

// Runs a container's part of a layout pass: _sort_children gives the children their rectangles
// first, since each child then lays out its own subtree within that new size.
Container::Container(String name) : Control(std::move(name)) {
    mouse_filter = MouseFilter::PASS;
}

std::vector<Control*> Container::get_sortable_children() const {
    std::vector<Control*> out;
    for (const auto& child : get_children()) {
        auto* c = dynamic_cast<Control*>(child.get());
        if (c && c->is_visible() && !c->is_set_as_top_level()) out.push_back(c);
    }
    return out;
}

void Container::_layout_children() {
    _sort_children();
    for (const auto& child : get_children()) {
        auto* c = dynamic_cast<Control*>(child.get());
        if (!c) continue;
        // Top-level children are left out of the sort, so they place themselves from their own
        // anchors.
        if (c->is_set_as_top_level())
            c->_run_layout();
        else
            c->_layout_children();
    }
}
