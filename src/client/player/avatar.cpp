// Avatars never predict: each tick names a tile and the avatar walks there in one tick's time,
// so a one-tile walk and a two-tile run both arrive as the next tick does.
#include "client/player/avatar.h"

#include "client/player/villager_sprite.h"
#include "client/vfx/activity_fx.h"
#include "client/vfx/hitsplat_label.h"
#include "client/vfx/name_label.h"
#include "client/world/sun_shadow.h"
#include "platform/core/tween.h"
#include "platform/render/canvas.h"
#include "platform/render/label_2d.h"
#include "shared/constants.h"
#include "shared/villager_appearance.h"
#include "shared/world_map.h"

// Turns the tile named each tick into smooth motion on screen. snap_to_tile either jumps or sets a
// goal and a speed, _process moves _visual toward _target and copies it into position, and
// play_body keeps the animation in step. The hit points are only stored here and are read when the
// bar is drawn. Child nodes are looked up at each use, and a missing one is skipped.
Avatar::Avatar(String name) : Node2D(std::move(name)) {
    add_child(make_name_label(NAME_Y));
    auto body = std::make_unique<VillagerSprite>("Body");
    body->scale = Vector2(VillagerAppearance::SPRITE_SCALE, VillagerAppearance::SPRITE_SCALE);
    body->position.y = VillagerAppearance::FEET_OFFSET_Y;
    add_child(std::move(body));
    add_child(std::make_unique<ActivityFx>("ActivityFx"));
    set_process(true);
}

VillagerSprite* Avatar::get_body() const {
    return _body.get(this);
}

Label2D* Avatar::get_name_label() const {
    return _name_label.get(this);
}

ActivityFx* Avatar::get_activity_fx() const {
    return _activity_fx.get(this);
}

void Avatar::_enter_tree() {
    VillagerSprite* body = get_body();
    if (!body) return;
    SunShadow::attach(this, body);
    if (ActivityFx* fx = get_activity_fx()) fx->set_body(body);
}

void Avatar::setup(const String& username, Vector2i tile, int hp_current, int hp_max,
                   const String& appearance) {
    _username = username;
    if (Label2D* label = get_name_label()) label->text = username;
    _hp_current = hp_current;
    _hp_max = hp_max;
    if (VillagerSprite* body = get_body()) body->set_appearance(appearance);
    snap_to_tile(tile);
}

// Sets _target along with _visual, so _process has nothing left to walk and the next step measures
// its distance and facing from here.
void Avatar::jump_to(Vector2 target) {
    _visual = target;
    _target = target;
    position = target;
    _moving = false;
    play_body("idle");
}

void Avatar::snap_to_tile(Vector2i tile) {
    const Vector2 target = WorldMap::tile_center(tile);
    // A repeated tile also ends a walk still under way: the avatar is put on the goal at once and
    // goes idle. The limit itself still walks, so 160 px glides and 161 px jumps.
    if (!_initialised || target == _target || _visual.distance_to(target) > TELEPORT_PX) {
        _initialised = true;
        jump_to(target);
        return;
    }
    // The distance runs from the old goal to the new one. With a tick of 0.6 s, 32 px gives about
    // 53.3 px/s and 64 px twice that.
    _step_speed = _target.distance_to(target) / Constants::TICK_RATE;
    if (VillagerSprite* body = get_body()) {
        // Both tests are strict, so a straight up or down step keeps the last facing.
        if (target.x < _target.x) body->flip_h = true;
        if (target.x > _target.x) body->flip_h = false;
    }
    _target = target;
    _moving = true;
    play_body("walk");
}

bool Avatar::is_facing_left() const {
    const VillagerSprite* body = get_body();
    return body && body->flip_h;
}

void Avatar::update_hp(int current, int maximum) {
    _hp_current = current;
    _hp_max = maximum;
}

void Avatar::show_hitsplat(int amount, Color colour) {
    HitsplatLabel::spawn(this, amount, colour);
}

void Avatar::set_activity(int activity, int facing) {
    if (ActivityFx* fx = get_activity_fx()) fx->set_activity(activity, facing);
}

bool Avatar::is_busy() const {
    const ActivityFx* fx = get_activity_fx();
    return fx && fx->is_busy();
}

void Avatar::play_dash_trail(Vector2i /*from*/, Vector2i to) {
    // Marks the avatar as placed, so the next tick can walk on from the dash's end.
    _initialised = true;
    jump_to(WorldMap::tile_center(to));
    auto tween = create_tween();
    auto get = [this] { return scale; };
    auto set = [this](const Vector2& s) { scale = s; };
    tween->tween_property<Vector2>(get, set, Vector2(1.4, 0.6), 0.06);
    tween->tween_property<Vector2>(get, set, Vector2(1.0, 1.0), 0.1);
}

void Avatar::play_body(std::string_view animation) const {
    VillagerSprite* body = get_body();
    if (!body || !body->get_sprite_frames() || !body->get_sprite_frames()->has_animation(animation)) return;
    // Steps that follow each other keep one walk cycle running instead of starting it again.
    if (body->get_animation() == animation && body->is_playing()) return;
    body->play(animation);
}

void Avatar::_process(double delta) {
    if (_moving) {
        _visual = _visual.move_toward(_target, _step_speed * delta);
        // The exact comparison relies on move_toward landing on the goal itself once the step
        // covers the rest.
        if (_visual == _target) {
            _moving = false;
            play_body("idle");
        }
    }
    // Written every frame, so a move made through position alone is lost; change _visual too.
    position = _visual;
    _bar.advance(delta);
}

double Avatar::bar_top() const {
    const Label2D* label = get_name_label();
    return (label ? label->position.y : NAME_Y) - BAR_GAP;
}

void Avatar::_draw(Canvas& canvas) {
    if (_bar.is_shown()) CombatBar::draw(canvas, bar_top(), _hp_current, _hp_max);
}
