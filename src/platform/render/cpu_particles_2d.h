// A simple CPU particle emitter: a fixed pool of particles emitted over `lifetime`, moving
// with an initial speed along a spread around `direction`, pulled by gravity and fading out.
// Particles live in world space, so a moving emitter leaves a trail.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/node_2d.h"
#include "platform/render/canvas_drawable.h"
#include "platform/render/texture.h"

class Rng;

class CpuParticles2D : public Node2D, public CanvasDrawable {
public:
    explicit CpuParticles2D(String name = "CpuParticles2D");

    void set_emitting(bool emitting);
    bool is_emitting() const { return _emitting; }
    void set_amount(int amount);
    int get_amount() const { return static_cast<int>(_particles.size()); }
    // Starts over: every particle dead, emission from now.
    void restart();

    double lifetime = 1.0;
    bool one_shot = false;
    double explosiveness = 0.0;  // 0 spreads emission over the lifetime, 1 emits all at once
    Vector2 direction{1.0, 0.0};
    double spread_degrees = 45.0;
    Vector2 gravity{0.0, 98.0};
    double initial_velocity_min = 0.0;
    double initial_velocity_max = 0.0;
    double scale_amount = 4.0;  // pixel size of an untextured particle, or the texture's scale
    Color color;
    bool fade_out = true;
    std::shared_ptr<Texture> texture;
    // Randomness; the process-wide one when unset (tests script it).
    Rng* rng = nullptr;

    int get_alive_count() const;
    // One-shot emitters emit this when their last particle dies.
    Signal<> finished;

    void _draw(Canvas& canvas) override;

protected:
    void _process(double delta) override;

private:
    struct Particle {
        Vector2 position;  // global
        Vector2 velocity;
        double age = 0.0;
        bool alive = false;
    };
    void spawn(Particle& p);

    std::vector<Particle> _particles;
    bool _emitting = true;
    double _time = 0.0;  // since the cycle began
    int _emitted = 0;    // in this cycle
    bool _cycle_done = false;
};
