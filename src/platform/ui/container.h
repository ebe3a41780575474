// A control that places its children itself; children's anchors are ignored, their size
// flags and minimum sizes are used.
#pragma once

#include <vector>

#include "platform/ui/control.h"

class Container : public Control {
public:
    explicit Container(String name = "Container");

    // Visible control children that take part in the layout (top-level ones do not).
    std::vector<Control*> get_sortable_children() const;

protected:
    // Places every sortable child with fit_child_in_rect.
    virtual void _sort_children() {}
    void _layout_children() final;
};
