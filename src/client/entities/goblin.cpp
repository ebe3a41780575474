// An enemy does not glide: the tick places it, and what it shows follows from how many ticks
// it has stood still and how long ago it attacked, so an attack is never cut short by idling.
#include "client/entities/goblin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/entities/scene_art.h"
#include "client/vfx/hitsplat_label.h"
#include "client/vfx/name_label.h"
#include "client/world/sun_shadow.h"
#include "platform/core/tween.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/canvas.h"
#include "platform/render/label_2d.h"
#include "platform/render/sprite_frames.h"
#include "shared/world_map.h"

namespace {

// Shows an enemy whose tile and hit points are handed in from outside. snap_to_tile places it and
// picks walk or idle from two tick counters, play_attack and update_hp add swings and flinches,
// and play_steps runs a queue of timed animations that _process advances. While _step_stem is not
// empty the queue owns the sprite, and walk, idle, hurt and attack leave it alone. Animation names
// are a stem, an underscore and the current facing, so a turn matters only once something is
// played again. play_death drops the queue, fades the sprite and frees the node.
constexpr Vector2i NO_TILE{-1, -1};
// The art-less body and head, around the sprite's position.
constexpr Rect2 FIGURE(-12.0, -34.0, 24.0, 36.0);

// How long one run through an animation lasts at its own rate (at least a frame a second).
double animation_seconds(const SpriteFrames& frames, std::string_view name) {
    // 8 frames at 10 a second last 0.8 s. The floor of 1 also keeps a speed of 0 from dividing by
    // zero.
    return frames.get_frame_count(name) / std::max(1.0, frames.get_animation_speed(name));
}

}  // namespace

Goblin::Goblin(String name) : Node2D(std::move(name)) {
    add_child(make_name_label(NAME_Y));
    add_child(std::make_unique<AnimatedSprite2D>("Sprite"));
    set_process(true);
}

AnimatedSprite2D* Goblin::get_sprite() const {
    return _sprite.get(this);
}

Rect2 Goblin::figure_box() const {
    const AnimatedSprite2D* sprite = get_sprite();
    return sprite && !sprite->get_current_texture() ? FIGURE : Rect2();
}

Label2D* Goblin::get_name_label() const {
    return _name_label.get(this);
}

void Goblin::_enter_tree() {
    AnimatedSprite2D* sprite = get_sprite();
    if (!sprite) return;
    SunShadow::attach(this, sprite);
    if (rise_on_spawn) rise();
}

// Needs a sprite, which _enter_tree has checked. The sprite drops by RISE_PX and turns transparent
// at once, then the tween brings it back to the position it had.
void Goblin::rise() {
    AnimatedSprite2D* sprite = get_sprite();
    const Vector2 rest = sprite->position;
    sprite->position = rest + Vector2(0.0, RISE_PX);
    sprite->modulate.a = 0.0f;
    // The tween's callbacks go through this reference and test it, so a sprite freed before the
    // tween ends is not touched.
    NodeRef<AnimatedSprite2D> ref(sprite);
    auto tween = create_tween();
    tween->set_parallel(true);
    tween
        ->tween_property<Vector2>([ref] { return ref.get() ? ref->position : Vector2(); },
                                  [ref](const Vector2& p) {
                                      if (ref.get()) ref->position = p;
                                  },
                                  rest, RISE_SECONDS)
        .set_trans(Tween::Trans::SINE)
        .set_ease(Tween::Ease::OUT);
    // At 0.6 of the rise time the sprite is fully opaque before it stops moving.
    tween->tween_property<double>([ref] { return ref.get() ? static_cast<double>(ref->modulate.a) : 1.0; },
                                  [ref](const double& a) {
                                      if (ref.get()) ref->modulate.a = static_cast<float>(a);
                                  },
                                  1.0, RISE_SECONDS * 0.6);
}

bool Goblin::has_animation(std::string_view name) const {
    const AnimatedSprite2D* sprite = get_sprite();
    return sprite && sprite->get_sprite_frames() && sprite->get_sprite_frames()->has_animation(name);
}

// One diagonal idle animation stands for the whole set of eight directions.
bool Goblin::is_eight_facing() const {
    return has_animation("idle_down_right");
}

String Goblin::animation_for(std::string_view stem) const {
    return String(stem) + "_" + _facing;
}

// Falls back to idle_down when the stem has no animation for this facing, and leaves the sprite as
// it is when that is missing too.
void Goblin::play_stem(std::string_view stem) const {
    AnimatedSprite2D* sprite = get_sprite();
    if (!sprite) return;
    String name = animation_for(stem);
    if (!has_animation(name)) name = "idle_down";
    if (!has_animation(name)) return;
    // Asking for walk on every tick must not throw the animation back to its first frame. One that
    // has finished is no longer playing and does start again.
    if (sprite->get_animation() == name && sprite->is_playing()) return;
    sprite->play(name);
}

String Goblin::facing_for(Vector2 d) const {
    if (is_eight_facing()) {
        const double angle = std::atan2(d.y, d.x) / (std::numbers::pi / 4.0);
        // lround can give negative numbers and % keeps the sign, hence the second step into 0 to
        // 7. For d = (1, -1) the angle is -1 eighth of a turn, and (-1 + 8) % 8 = 7.
        const int index = ((static_cast<int>(std::lround(angle)) % 8) + 8) % 8;
        return String(EIGHT_FACINGS[static_cast<size_t>(index)]);
    }
    // Equal distances count as sideways, so (3, 3) gives right. A zero vector would give left;
    // both callers rule it out first.
    if (std::abs(d.x) >= std::abs(d.y)) return d.x > 0.0 ? "right" : "left";
    return d.y > 0.0 ? "down" : "up";
}

// The reverse of the eight-way lookup: entry i lies at i times 45 degrees, so entry 2 gives (0,
// 1), straight down. A facing not in the table also gives down.
Vector2 Goblin::facing_vector() const {
    for (size_t i = 0; i < EIGHT_FACINGS.size(); ++i) {
        if (EIGHT_FACINGS[i] == _facing) {
            const double angle = static_cast<double>(i) * std::numbers::pi / 4.0;
            return Vector2(std::cos(angle), std::sin(angle));
        }
    }
    return Vector2(0.0, 1.0);
}

void Goblin::face_toward(Vector2 world_point) {
    const Vector2 d = world_point - get_global_position();
    // A point right on the enemy has no direction, so the old facing stays.
    if (d == Vector2()) return;
    _facing = facing_for(d);
}

// During a step the same animation goes on in the new direction from the frame it had reached.
// Outside one only _facing changes, and the sprite follows at the next play.
void Goblin::turn_to(Vector2 world_point) {
    const String before = _facing;
    face_toward(world_point);
    if (_facing == before || _step_stem.empty()) return;
    const String name = animation_for(_step_stem);
    if (has_animation(name)) get_sprite()->play_keeping_frame(name);
}

void Goblin::setup(int /*enemy_id*/, Vector2i tile, int hp_current, int hp_max) {
    _hp_current = hp_current;
    _hp_max = hp_max;
    // display_name is copied here, so apply_art has to run earlier for a name from the art to
    // reach the label.
    if (Label2D* label = get_name_label()) label->text = display_name;
    snap_to_tile(tile);
}

void Goblin::snap_to_tile(Vector2i tile) {
    // With _last_tile at NO_TILE there is no step to read a facing from, so that placement counts
    // as a tick standing still.
    if (_last_tile != NO_TILE && tile != _last_tile) {
        const Vector2i step = tile - _last_tile;
        _facing = facing_for(Vector2(step.x, step.y));
        _still_ticks = 0;
        ++_ticks_since_attack;
        if (_step_stem.empty()) play_stem("walk");
    } else {
        ++_still_ticks;
        ++_ticks_since_attack;
        // After a walk the first still tick keeps the walk going and the second one brings idle.
        // An attack holds idle off in the same way, until two ticks have passed.
        if (_still_ticks >= 2 && _ticks_since_attack >= 2 && _step_stem.empty()) play_stem("idle");
    }
    _last_tile = tile;
    position = WorldMap::tile_center(tile);
}

void Goblin::update_hp(int current, int maximum) {
    // Going from 10 to 7 flinches; a heal, a drop to 0 or a hit in the tick of its own attack does
    // not. The has_animation test keeps play_stem from showing idle_down when there is no hurt
    // art.
    if (current < _hp_current && current > 0 && _ticks_since_attack >= 1 && _step_stem.empty() &&
        has_animation(animation_for("hurt"))) {
        play_stem("hurt");
    }
    _hp_current = current;
    _hp_max = maximum;
}

void Goblin::show_hitsplat(int amount, Color colour) {
    HitsplatLabel::spawn(this, amount, colour);
}

void Goblin::play_attack() {
    if (!_step_stem.empty()) return;
    // Starting again from 0 is what keeps update_hp and the idle rule from cutting the swing
    // short.
    _ticks_since_attack = 0;
    // A flinch from a hit earlier in the same tick gives way to the swing.
    play_stem("attack");
}

// Steps without an animation for the current facing are dropped. If none is left it returns false
// and changes nothing; otherwise the new list replaces the running one at once.
bool Goblin::play_steps(const std::vector<Step>& steps) {
    std::vector<Step> kept;
    for (const Step& s : steps) {
        if (has_animation(animation_for(s.stem))) kept.push_back(s);
    }
    if (kept.empty()) return false;
    _steps = std::move(kept);
    _ticks_since_attack = 0;
    start_next_step();
    return true;
}

void Goblin::start_next_step() {
    AnimatedSprite2D* sprite = get_sprite();
    // The step before may have changed the playback speed, which would otherwise carry over to the
    // next step or to idle.
    if (sprite) sprite->speed_scale = 1.0;
    if (_steps.empty()) {
        _step_left = 0.0;
        _step_stem.clear();
        play_stem("idle");
        return;
    }
    // A copy, because the erase below destroys the front element.
    const Step step = _steps.front();
    _steps.erase(_steps.begin());
    _step_left = std::max(step.seconds, MIN_STEP_SECONDS);
    _step_stem = step.stem;
    const String name = animation_for(step.stem);
    // The facing may have turned since the sequence was checked: a step without its animation
    // shows the resting pose rather than the step before it.
    if (!sprite || !has_animation(name)) {
        play_stem(step.stem);
        return;
    }
    const auto& frames = sprite->get_sprite_frames();
    // A one-shot animation is fitted to its step: 0.8 s of frames in a 0.4 s step plays at double
    // speed. A looping one keeps its own rate and repeats until the time is up.
    if (!frames->get_animation_loop(name))
        sprite->speed_scale = animation_seconds(*frames, name) / _step_left;
    sprite->play(name);
}

void Goblin::apply_art(const SceneArt& art) {
    if (!art.display_name.empty()) display_name = art.display_name;
    // _enter_tree reads this flag, so the art has to be applied before the node enters the tree
    // for it to count.
    rise_on_spawn = art.rise_on_spawn;
    AnimatedSprite2D* sprite = get_sprite();
    if (!sprite || !art.apply_to(*sprite)) return;
    play_stem("idle");
}

void Goblin::play_death() {
    _dying = true;
    // With the queue and the stem cleared, _process can't start another step over the death
    // animation.
    _steps.clear();
    _step_left = 0.0;
    _step_stem.clear();
    AnimatedSprite2D* sprite = get_sprite();
    if (sprite) sprite->speed_scale = 1.0;
    _hp_current = 0;
    if (Label2D* label = get_name_label()) label->set_visible(false);
    double linger = 0.0;
    const String name = animation_for("death");
    if (sprite && has_animation(name)) {
        sprite->play(name);
        linger = animation_seconds(*sprite->get_sprite_frames(), name);
    }
    NodeRef<AnimatedSprite2D> ref(sprite);
    auto tween = create_tween();
    // The parts of this tween run one after another: the death animation plays out, then the fade,
    // then the node is freed. Without a death animation the fade starts at once.
    if (linger > 0.0) tween->tween_interval(linger);
    tween->tween_property<double>([ref] { return ref.get() ? static_cast<double>(ref->modulate.a) : 0.0; },
                                  [ref](const double& a) {
                                      if (ref.get()) ref->modulate.a = static_cast<float>(a);
                                  },
                                  0.0, DEATH_LINGER);
    tween->tween_callback([this] { queue_free(); });
}

void Goblin::_process(double delta) {
    if (!_step_stem.empty()) {
        _step_left -= delta;
        // Time left over is not carried on: the next step gets its full length, counted from this
        // frame.
        if (_step_left <= 0.0) start_next_step();
    }
    _bar.advance(delta);
}

void Goblin::_draw(Canvas& canvas) {
    // Without art the enemy is still there to click and fight: a dark-rimmed body and head.
    const AnimatedSprite2D* sprite = get_sprite();
    if (!sprite || !sprite->get_current_texture()) {
        // The drawn figure takes the sprite's opacity and position, so the rise and the death fade
        // show without art too.
        const float alpha = sprite ? sprite->modulate.a : 1.0f;
        const Vector2 at = sprite ? sprite->position : Vector2();
        const auto figure = [at, alpha](Canvas& c) {
            c.draw_circle(at + Vector2(0.0, -10.0), 11.0, Color(0.08f, 0.06f, 0.05f, alpha));
            c.draw_circle(at + Vector2(0.0, -10.0), 10.0, Color(0.42f, 0.58f, 0.24f, alpha));
            c.draw_circle(at + Vector2(0.0, -26.0), 7.0, Color(0.50f, 0.68f, 0.30f, alpha));
        };
        // Whole, every goblin looks the same: drawn once and copied.
        if (alpha >= 1.0f)
            canvas.draw_cached("goblin figure", Rect2(at + FIGURE.position, FIGURE.size), figure);
        else
            figure(canvas);
    }
    if (!_bar.is_shown()) return;
    const Label2D* label = get_name_label();
    // The bar sits 3 px above the name label, or above the label's usual height when there is
    // none.
    CombatBar::draw(canvas, (label ? label->position.y : NAME_Y) - 3.0, _hp_current, _hp_max);
}
