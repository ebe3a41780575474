// The beam's textures by age, and aiming a sweep: from the enemy's mouth, out along the angle,
// to the end point nearest that angle.
#include "client/vfx/enemy_beam.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/vfx/turnable.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/image.h"
#include "platform/render/line_2d.h"
#include "platform/render/point_light_2d.h"
#include "platform/render/sprite_frames.h"
#include "platform/render/texture_cache.h"

namespace {

// setup() lays a fixed beam between two points, while sweep() stores an enemy and its end points
// and lets aim() place the beam anew each frame. Both load the textures and set the hold time that
// _process() measures age against. Up to that time the loop textures cycle and a sweep turns;
// after it the beam stays where it was, runs through the fade textures and frees itself.
constexpr double TAU = 2.0 * std::numbers::pi;

std::shared_ptr<SpriteFrames> impact_frames() {
    const auto disc =
        TextureCache::generated("<beam_impact>", [] { return PointLight2D::make_radial_image(24); });
    auto frames = std::make_shared<SpriteFrames>();
    frames->remove_animation("default");
    frames->add_animation("loop");
    frames->set_animation_speed("loop", EnemyBeam::FPS);
    frames->add_frame("loop", disc);
    frames->add_animation("fade");
    frames->set_animation_loop("fade", false);
    // Four frames over 0.3 s is about 13.3 per second, so the impact's fade lasts as long as the
    // line's.
    frames->set_animation_speed("fade", EnemyBeam::FRAMES / EnemyBeam::FADE_SECONDS);
    for (int i = 0; i < EnemyBeam::FRAMES; ++i) frames->add_frame("fade", disc);
    return frames;
}

}  // namespace

void EnemyBeam::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<EnemyBeam>(); });
}

EnemyBeam::EnemyBeam(String name) : Node2D(std::move(name)) {
    auto line = std::make_unique<Line2D>("Line");
    line->width = 12.0;
    add_child(std::move(line));
    add_child(std::make_unique<AnimatedSprite2D>("Impact"));
    set_process(true);
}

Line2D* EnemyBeam::get_line() const {
    return get_node_as<Line2D>("Line");
}

AnimatedSprite2D* EnemyBeam::get_impact() const {
    return get_node_as<AnimatedSprite2D>("Impact");
}

void EnemyBeam::load_textures() {
    for (int i = 0; i < FRAMES; ++i) {
        _loop[i] = TextureCache::get(str_format("assets/vfx/beam_%d.png", i));
        _fade[i] = TextureCache::get(str_format("assets/vfx/beam_fade_%d.png", i));
    }
    // Frames already set on the sprite are kept; the generated disc only fills the gap.
    if (AnimatedSprite2D* impact = get_impact(); impact && !impact->get_sprite_frames())
        impact->set_sprite_frames(impact_frames());
    if (Line2D* line = get_line()) line->texture = _loop[0];
}

void EnemyBeam::setup(Vector2 from, Vector2 to) {
    load_textures();
    set_global_position(from);
    const Vector2 span = to - from;
    // Points are relative to the node, which now stands at the start, so the line runs from zero
    // to the span.
    if (Line2D* line = get_line()) line->points = {Vector2(), span};
    if (AnimatedSprite2D* impact = get_impact()) {
        impact->position = span;
        impact->play("loop");
    }
    _sweeping = false;
    _hold = HOLD;
    _age = 0.0;
}

void EnemyBeam::sweep(Node2D* enemy, double angle, int dir, double seconds, std::vector<Vector2> ends) {
    load_textures();
    _enemy = enemy;
    _start_angle = angle;
    _angle = angle;
    _direction = dir >= 0 ? 1.0 : -1.0;
    // The minimum also keeps the division by _hold in _process() away from zero.
    _hold = std::max(seconds, MIN_SWEEP_SECONDS);
    _ends = std::move(ends);
    _sweeping = true;
    _age = 0.0;
    if (AnimatedSprite2D* impact = get_impact()) impact->play("loop");
    // Aims at once, so the beam is in place before the first _process(). The enemy, start angle,
    // direction and end points must all be set by now, as aim() reads them.
    aim(0.0);
}

void EnemyBeam::aim(double t) {
    Node2D* enemy = _enemy.get_live();
    // If the enemy is gone, the beam keeps its last pose and still runs out its time.
    if (!enemy || _ends.empty()) return;
    _angle = _start_angle + _direction * TAU * t;
    const Vector2 centre = enemy->get_global_position() + Vector2(0.0, -MOUTH_UP_PX);
    const Vector2 dir(std::cos(_angle), std::sin(_angle));
    set_global_position(centre + dir * MOUTH_OUT_PX);
    // fmod keeps the sign, so a sweep with negative direction can give a negative angle; adding a
    // full turn keeps the index below from going negative.
    double wrapped = std::fmod(_angle, TAU);
    if (wrapped < 0.0) wrapped += TAU;
    const int n = static_cast<int>(_ends.size());
    // Rounds to the nearest end point. With 8 ends, an angle of 6.0 gives 7.64, which rounds to 8
    // and wraps to index 0.
    const int index = static_cast<int>(std::lround(wrapped / TAU * n)) % n;
    // The end is measured from the centre but the line starts 16 px out, so an end 100 px away
    // leaves 84 px of beam. An end nearer than the mouth gives length zero.
    const double length = std::max(0.0, centre.distance_to(_ends[static_cast<size_t>(index)]) - MOUTH_OUT_PX);
    if (Line2D* line = get_line()) line->points = {Vector2(), dir * length};
    if (AnimatedSprite2D* impact = get_impact()) impact->position = dir * length;
    // Negative y points up the screen, so a beam aimed upwards goes on the lower layer.
    z_index = dir.y < -0.1 ? LAYER_BEHIND : LAYER_FRONT;
    if (auto* turnable = dynamic_cast<Turnable*>(enemy)) turnable->turn_to(centre + dir * TURN_REACH_PX);
}

void EnemyBeam::_process(double delta) {
    _age += delta;
    Line2D* line = get_line();
    if (_age < _hold) {
        // At 0.2 s, 16 frames per second gives 3.2, so texture 3; the modulo starts the loop over.
        _texture_index = static_cast<int>(std::floor(_age * FPS)) % FRAMES;
        if (line) line->texture = _loop[static_cast<size_t>(_texture_index)];
        if (_sweeping) aim(_age / _hold);
        return;
    }
    // The flag starts the fade animation once; playing it on every frame could keep restarting it.
    if (!_fading) {
        _fading = true;
        if (AnimatedSprite2D* impact = get_impact()) impact->play("fade");
    }
    // 0.15 s into the fade is half of it, so texture 2; index 4 means the fade is over.
    _texture_index = static_cast<int>(std::floor((_age - _hold) / FADE_SECONDS * FRAMES));
    if (_texture_index >= FRAMES) {
        queue_free();
        return;
    }
    if (line) line->texture = _fade[static_cast<size_t>(_texture_index)];
}
