// Particle stepping. The pool is sized once, so a running emitter allocates nothing.
#include "platform/render/cpu_particles_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/rng.h"
#include "platform/render/canvas.h"

// Runs a pool of particle slots that are reused as they die. Each _process ages and moves the live
// ones, then fills dead slots through spawn as the cycle clock makes them due, and _draw paints
// whatever is alive. _time and _emitted describe the current cycle, so whatever starts a new one
// resets both together.
CpuParticles2D::CpuParticles2D(String name) : Node2D(std::move(name)) {
    set_process(true);
    _particles.resize(8);
}

void CpuParticles2D::set_amount(int amount) {
    _particles.assign(static_cast<size_t>(std::clamp(amount, 1, 10000)), Particle{});
    _emitted = 0;
    _time = 0.0;
}

void CpuParticles2D::set_emitting(bool emitting) {
    // Only the change from off to on begins a new cycle; repeating true leaves the clock alone,
    // and switching off lets live particles age out.
    if (emitting && !_emitting) {
        _time = 0.0;
        _emitted = 0;
        _cycle_done = false;
    }
    _emitting = emitting;
}

void CpuParticles2D::restart() {
    for (auto& p : _particles) p.alive = false;
    _time = 0.0;
    _emitted = 0;
    _cycle_done = false;
    _emitting = true;
}

int CpuParticles2D::get_alive_count() const {
    return static_cast<int>(
        std::count_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.alive; }));
}

void CpuParticles2D::spawn(Particle& p) {
    Rng& r = rng ? *rng : Rng::global();
    const double spread = spread_degrees * M_PI / 180.0;
    // The random value is mapped from 0..1 to -1..1, so the spread is a half-angle: 45 degrees
    // opens a 90 degree fan. Angle is drawn before speed, an order a scripted generator depends
    // on.
    const double angle = direction.angle() + (r.randf() * 2.0 - 1.0) * spread;
    const double speed = initial_velocity_min + (initial_velocity_max - initial_velocity_min) * r.randf();
    p.position = get_global_position();
    p.velocity = Vector2(std::cos(angle), std::sin(angle)) * speed;
    p.age = 0.0;
    p.alive = true;
}

void CpuParticles2D::_process(double delta) {
    const double life = std::max(lifetime, 1e-3);
    for (auto& p : _particles) {
        if (!p.alive) continue;
        p.age += delta;
        if (p.age >= life) {
            p.alive = false;
            continue;
        }
        p.velocity += gravity * delta;
        p.position += p.velocity * delta;
    }
    if (_emitting) {
        _time += delta;
        const int amount = static_cast<int>(_particles.size());
        // How many of this cycle's particles are due by now.
        const double window = life * (1.0 - std::clamp(explosiveness, 0.0, 1.0));
        // With life 1, eight slots and explosiveness 0, a _time of 0.25 makes floor(2) + 1 = 3
        // due; the + 1 lets the first appear at once.
        const int due = window <= 0.0
                            ? amount
                            : std::min(amount, static_cast<int>(std::floor(_time / window * amount)) + 1);
        for (auto& p : _particles) {
            if (_emitted >= due) break;
            if (p.alive) continue;
            spawn(p);
            ++_emitted;
        }
        if (_time >= life) {
            if (one_shot) {
                _emitting = false;
                _cycle_done = true;
            } else {
                // Keeping the remainder carries a late frame's excess into the next cycle: 1.1
                // with life 1 resumes at 0.1.
                _time = std::fmod(_time, life);
                _emitted = 0;
            }
        }
    }
    // Checked outside the emitting branch because a one-shot has already stopped emitting while
    // its last particles live on.
    if (_cycle_done && get_alive_count() == 0) {
        _cycle_done = false;
        finished.emit();
    }
}

void CpuParticles2D::_draw(Canvas& canvas) {
    // Particles are global: undo this node's transform for their positions.
    const Transform2D inv = get_global_transform().affine_inverse();
    const double life = std::max(lifetime, 1e-3);
    for (const auto& p : _particles) {
        if (!p.alive) continue;
        Color c = color;
        if (fade_out) c.a *= static_cast<float>(1.0 - p.age / life);
        const Vector2 local = inv.xform(p.position);
        if (texture) {
            const Vector2 size = Vector2(texture->get_width(), texture->get_height()) * scale_amount;
            canvas.draw_texture_rect(texture.get(), Rect2(local - size * 0.5, size), c);
        } else {
            canvas.draw_rect(
                Rect2(local - Vector2(scale_amount, scale_amount) * 0.5, Vector2(scale_amount, scale_amount)),
                c);
        }
    }
}
