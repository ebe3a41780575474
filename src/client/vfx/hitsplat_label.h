// A damage number that rises from a view and fades, then frees itself.
#pragma once

#include "platform/core/color.h"
#include "platform/render/label_2d.h"

class HitsplatLabel : public Label2D {
public:
    static constexpr double RISE_PX = 20.0;
    static constexpr double SECONDS = 0.8;
    static constexpr double START_X = -6.0;
    static constexpr double START_Y = -32.0;

    explicit HitsplatLabel(String name = "HitsplatLabel");

    // Adds one under `parent` showing `amount`; several may overlap.
    static HitsplatLabel* spawn(Node2D* parent, int amount, Color colour);

protected:
    void _enter_tree() override;
};
