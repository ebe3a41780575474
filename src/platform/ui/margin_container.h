// Children fill the rectangle less a margin on each side.
#pragma once

#include "platform/ui/container.h"

class MarginContainer : public Container {
public:
    explicit MarginContainer(String name = "MarginContainer") : Container(std::move(name)) {}

    double margin_left = 0.0, margin_top = 0.0, margin_right = 0.0, margin_bottom = 0.0;
    void set_margins(double all);

protected:
    Vector2 _get_minimum_size() const override;
    void _sort_children() override;
};
