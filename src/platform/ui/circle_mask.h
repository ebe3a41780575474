// A round area: only points inside the circle that fits its rectangle hit it or its
// children, and its children are clipped to its rectangle. Draws an optional mask image and
// a ring around the edge.
#pragma once

#include <memory>

#include "platform/ui/control.h"

class Texture;

class CircleMask : public Control {
public:
    explicit CircleMask(String name = "CircleMask");

    std::shared_ptr<Texture> texture;
    Color ring_color{0.45f, 0.38f, 0.26f, 1.0f};
    double ring_width = 2.0;

    Vector2 get_center() const { return get_size() * 0.5; }
    double get_radius() const;
    bool has_point(Vector2 local) const override;
    void _draw(Canvas& canvas) override;
};
