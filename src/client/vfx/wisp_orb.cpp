// The orb's children, its hover and trail clocks, and how colour and glow reach each part.
#include "client/vfx/wisp_orb.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/log.h"
#include "platform/core/rng.h"
#include "platform/render/cpu_particles_2d.h"
#include "platform/render/gradient.h"
#include "platform/render/image.h"
#include "platform/render/line_2d.h"
#include "platform/render/point_light_2d.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture_cache.h"

namespace {

// Builds an orb out of child nodes and drives them from two clocks. Entering the tree randomises
// the hover clock, gives the trail a gradient of its own, applies colour and glow and empties the
// trail. Each frame then moves the body first, samples its world position into the trail history
// when a step is due, and last converts that history into the line's points, so a new sample shows
// in the same frame. Colour goes to the core, the motes and the gradient, while glow goes to the
// body and the trail line, so neither overwrites the other.
constexpr int CORE_TEXTURE_PX = 24;

// Takes white at the colour's own alpha, so blending never changes transparency: red 0.55 at
// amount 0.55 becomes 0.55 + 0.45 * 0.55, about 0.8.
Color whitened(Color c, float amount) {
    return c.lerp(Color(1, 1, 1, c.a), amount);
}

// One soft disc shared by every orb.
std::shared_ptr<Texture> core_texture() {
    static constexpr const char* NAME = "<wisp_core>";
    return TextureCache::generated(NAME, [] { return PointLight2D::make_radial_image(CORE_TEXTURE_PX); });
}

}  // namespace

// The getters look these children up by name, so a rename here must be matched there. Motes sits
// under Body and bobs with it; Trail does not.
WispOrb::WispOrb(String name) : Node2D(std::move(name)) {
    auto trail = std::make_unique<Line2D>("Trail");
    trail->width = 4.0;
    trail->gradient = std::make_shared<Gradient>();
    add_child(std::move(trail));
    auto* body = add_child(std::make_unique<Node2D>("Body"));
    auto core = std::make_unique<Sprite2D>("Core");
    body->add_child(std::move(core));
    auto motes = std::make_unique<CpuParticles2D>("Motes");
    motes->set_amount(8);
    motes->lifetime = 0.9;
    motes->direction = Vector2(0.0, -1.0);
    motes->spread_degrees = 180.0;
    motes->gravity = Vector2(0.0, -12.0);
    motes->initial_velocity_min = 4.0;
    motes->initial_velocity_max = 10.0;
    motes->scale_amount = 2.0;
    body->add_child(std::move(motes));
    set_process(true);
}

Line2D* WispOrb::get_trail() const {
    return get_node_as<Line2D>("Trail");
}
Node2D* WispOrb::get_body() const {
    return get_node_as<Node2D>("Body");
}
Sprite2D* WispOrb::get_core() const {
    return get_node_as<Sprite2D>("Body/Core");
}
CpuParticles2D* WispOrb::get_motes() const {
    return get_node_as<CpuParticles2D>("Body/Motes");
}

void WispOrb::_enter_tree() {
    // The generator is read here and not again, so set_rng has to come before the orb enters the
    // tree. The motes keep the pointer, so it must outlive them.
    Rng& rng = _rng ? *_rng : Rng::global();
    _clock = rng.randf() * 2.0 * std::numbers::pi;
    if (Sprite2D* core = get_core(); core && !core->get_texture()) core->set_texture(core_texture());
    if (CpuParticles2D* motes = get_motes(); motes && _rng) motes->rng = _rng;
    apply_glow();
    Line2D* trail = get_trail();
    if (!trail || !trail->gradient) {
        log_error("WispOrb", "Trail has no Gradient — the trail won't fade or tint");
        _gradient.reset();
    } else if (trail->gradient != _gradient) {
        // A copy of its own, so recolouring one orb never tints another that shares the scene's.
        _gradient = std::make_shared<Gradient>(*trail->gradient);
        trail->gradient = _gradient;
    }
    // Has to follow the gradient copy, because set_color writes its stops into _gradient.
    set_color(color);
    place_body();
    clear_trail();
}

void WispOrb::_process(double delta) {
    _clock += delta * hover_speed;
    place_body();
    _trail_clock += delta;
    if (_trail_clock >= TRAIL_STEP) {
        // Adds at most one point per frame and drops whole missed steps: 0.02 s on the clock plus
        // a 0.05 s frame gives one point and leaves 0.01 s.
        _trail_clock = std::fmod(_trail_clock, TRAIL_STEP);
        if (Node2D* body = get_body()) {
            const Vector2 at = body->get_global_position();
            _trail_world.push_front(Vector2(std::round(at.x), std::round(at.y)));
            while (_trail_world.size() > static_cast<size_t>(TRAIL_POINTS)) _trail_world.pop_back();
        }
    }
    sync_trail_points();
}

void WispOrb::place_body() {
    Node2D* body = get_body();
    if (!body) return;
    // The rates 1.3 and 2.1 bring the path back to its start only after 20 pi clock units, about
    // 63 s at speed 1. Rounding keeps the offset on whole pixels.
    body->position =
        Vector2(std::round(std::sin(1.3 * _clock) * hover.x), std::round(std::sin(2.1 * _clock) * hover.y));
}

Vector2 WispOrb::get_body_offset() const {
    const Node2D* body = get_body();
    return body ? body->position : Vector2();
}

void WispOrb::sync_trail_points() {
    Line2D* trail = get_trail();
    if (!trail) return;
    // The trail stays where the orb has been while the orb moves on, so its world points are
    // brought into the line's own space each frame.
    trail->points.resize(_trail_world.size());
    for (size_t i = 0; i < _trail_world.size(); ++i) trail->points[i] = trail->to_local(_trail_world[i]);
}

void WispOrb::clear_trail() {
    _trail_world.clear();
    _trail_clock = 0.0;
    if (Line2D* trail = get_trail()) trail->points.clear();
}

void WispOrb::set_color(Color c) {
    color = c;
    if (Sprite2D* core = get_core()) core->modulate = whitened(c, CORE_WHITEN);
    if (CpuParticles2D* motes = get_motes()) motes->color = whitened(c, MOTES_WHITEN);
    // Stop 0 is the newest point, since samples are pushed to the front, so the trail fades toward
    // its oldest end.
    if (_gradient) _gradient->set_stops({{0.0, c.with_alpha(TRAIL_HEAD_ALPHA)}, {1.0, c.with_alpha(0.0f)}});
}

void WispOrb::set_glow(double glow) {
    _glow = std::max(0.0, glow);
    apply_glow();
}

void WispOrb::apply_glow() {
    const float g = static_cast<float>(_glow);
    // Alpha stays 1, so a glow of 0 turns the parts black rather than transparent.
    const Color lit(g, g, g, 1.0f);
    if (Node2D* body = get_body()) body->modulate = lit;
    if (Line2D* trail = get_trail()) trail->modulate = lit;
}

Color WispOrb::get_core_color() const {
    return whitened(color, CORE_WHITEN);
}
