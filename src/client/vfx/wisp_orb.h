// A small glowing orb that hovers about its own position and leaves a fading trail: the body
// (a soft core and drifting motes) bobs on two sines, the trail records where it has been.
// Floats behind the login screen, in the tutorial and beside the player as the guardian.
#pragma once

#include <deque>
#include <memory>

#include "platform/core/color.h"
#include "platform/core/node_2d.h"
#include "platform/core/vector2.h"

class CpuParticles2D;
class Gradient;
class Line2D;
class Rng;
class Sprite2D;

class WispOrb : public Node2D {
public:
    static constexpr int TRAIL_POINTS = 26;
    static constexpr double TRAIL_STEP = 0.03;
    static constexpr float CORE_WHITEN = 0.55f;
    static constexpr float MOTES_WHITEN = 0.3f;
    static constexpr float TRAIL_HEAD_ALPHA = 0.9f;

    // Builds Trail (a line with its gradient), Body, Body/Core and Body/Motes.
    explicit WispOrb(String name = "WispOrb");

    Color color{0.55f, 0.88f, 1.0f, 1.0f};
    Vector2 hover{10.0, 6.0};
    double hover_speed = 1.0;

    void set_color(Color c);
    // Multiplies body and trail; at least 0. Applied at once.
    void set_glow(double glow);
    double get_glow() const { return _glow; }
    // Forgets where the orb has been, so a moved orb leaves no streak behind.
    void clear_trail();
    // The hover clock's start is drawn from here on entering the tree (default: the global one).
    void set_rng(Rng* rng) { _rng = rng; }

    // The core's tint: the colour blended 55 % toward white.
    Color get_core_color() const;
    // Where the body floats, relative to the orb's position.
    Vector2 get_body_offset() const;
    // The trail's points in world pixels, newest first.
    const std::deque<Vector2>& get_trail_points() const { return _trail_world; }

    Line2D* get_trail() const;
    Node2D* get_body() const;
    Sprite2D* get_core() const;
    CpuParticles2D* get_motes() const;

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    void place_body();
    void apply_glow();
    void sync_trail_points();

    double _glow = 1.0;
    double _clock = 0.0;
    double _trail_clock = 0.0;
    std::deque<Vector2> _trail_world;
    std::shared_ptr<Gradient> _gradient;
    Rng* _rng = nullptr;
};
