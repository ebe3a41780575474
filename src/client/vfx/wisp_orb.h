// A small glowing orb that hovers about its own position: drawn as layered discs in its colour
// with a bright core. Floats behind the login screen and in the tutorial.
#pragma once

#include "platform/core/color.h"
#include "platform/core/node_2d.h"
#include "platform/core/vector2.h"
#include "platform/render/canvas_drawable.h"

class Rng;

class WispOrb : public Node2D, public CanvasDrawable {
public:
    static constexpr int TRAIL_POINTS = 26;
    static constexpr double TRAIL_STEP = 0.03;
    static constexpr double RADIUS = 6.0;

    explicit WispOrb(String name = "WispOrb");

    Color color{0.55f, 0.88f, 1.0f, 1.0f};
    Vector2 hover{10.0, 6.0};
    double hover_speed = 1.0;

    void set_color(Color c);
    void set_glow(double glow);
    double get_glow() const { return _glow; }
    // Forgets where the orb has been, so a moved orb leaves no streak behind.
    void clear_trail();
    // The hover clock's start is drawn from here on entering the tree (default: the global one).
    void set_rng(Rng* rng) { _rng = rng; }

    // The core's tint: the colour blended 55 % toward white.
    Color get_core_color() const;
    // Where the body floats, relative to the orb's position.
    Vector2 get_body_offset() const { return _body_offset; }

    void _draw(Canvas& canvas) override;

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    void place_body();

    double _glow = 1.0;
    double _clock = 0.0;
    Vector2 _body_offset;
    Rng* _rng = nullptr;
};
