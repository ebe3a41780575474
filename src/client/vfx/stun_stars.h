// The little ring of stars that circles a stunned avatar's head.
#pragma once

#include "platform/core/color.h"
#include "platform/core/node_2d.h"
#include "platform/render/canvas_drawable.h"

class StunStars : public Node2D, public CanvasDrawable {
public:
    static constexpr int COUNT = 3;
    static constexpr double RING_PX = 10.0;

    explicit StunStars(String name = "Stars") : Node2D(std::move(name)) {}

    Color color{1.0f, 0.92f, 0.35f, 1.0f};

    void _draw(Canvas& canvas) override;
};
