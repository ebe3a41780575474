// Entering the tree sets the NPC up from its fields; each frame a wandering NPC either walks
// toward its target or waits out its idle time.
#include "client/entities/talk_npc.h"

#include "client/player/villager_sprite.h"
#include "client/vfx/name_label.h"
#include "client/world/sun_shadow.h"
#include "platform/core/log.h"
#include "platform/core/rng.h"
#include "platform/render/label_2d.h"
#include "shared/villager_appearance.h"

TalkNpc::TalkNpc(String name) : Node2D(std::move(name)) {
    add_child(std::make_unique<VillagerSprite>("Sprite"));
    add_child(make_name_label(-64.0));
    set_process(true);
}

AnimatedSprite2D* TalkNpc::get_sprite() const {
    return _sprite.get(this);
}

Rng& TalkNpc::rng() const {
    return _rng ? *_rng : Rng::global();
}

double TalkNpc::random_between(double lo, double hi) const {
    return lo + rng().randf() * (hi - lo);
}

void TalkNpc::play_if_present(std::string_view animation) const {
    AnimatedSprite2D* sprite = get_sprite();
    if (!sprite || !sprite->get_sprite_frames() || !sprite->get_sprite_frames()->has_animation(animation))
        return;
    sprite->play(animation);
}

void TalkNpc::_enter_tree() {
    _home_key = get_name();
    add_to_group(GROUP);
    AnimatedSprite2D* sprite = get_sprite();
    if (!label_text.empty()) {
        if (auto* label = get_node_as<Label2D>("NameLabel")) {
            label->text = label_text;
        } else {
            log_error("TalkNpc", str_format("%s has no NameLabel for label_text '%s'", get_name().c_str(),
                                            label_text.c_str()));
        }
    }
    if (!appearance.empty() && sprite) {
        if (auto* villager = dynamic_cast<VillagerSprite*>(sprite)) villager->set_appearance(appearance);
        sprite->scale = Vector2(VillagerAppearance::SPRITE_SCALE, VillagerAppearance::SPRITE_SCALE);
        sprite->position.y = VillagerAppearance::FEET_OFFSET_Y;
    }
    // After the look, so the shadow pivots on the scaled and lifted feet.
    SunShadow::attach(this, sprite);
    play_if_present("idle");
    _home = position;
    _target = position;
    _walking = false;
    _idle_left = random_between(FIRST_IDLE_MIN, FIRST_IDLE_MAX);
}

void TalkNpc::_process(double delta) {
    if (!wanders) return;
    AnimatedSprite2D* sprite = get_sprite();
    if (!sprite || !sprite->get_sprite_frames() || !sprite->get_sprite_frames()->has_animation("walk"))
        return;
    if (_walking) {
        // Arrival is tested before any direction is taken, so a target on the spot never
        // normalises a zero vector.
        if (position.distance_to(_target) > ARRIVE_PX) {
            position = position.move_toward(_target, WALK_SPEED * delta);
            return;
        }
        _walking = false;
        _idle_left = random_between(IDLE_MIN, IDLE_MAX);
        play_if_present("idle");
        return;
    }
    _idle_left -= delta;
    if (_idle_left <= 0.0) pick_target();
}

void TalkNpc::pick_target() {
    const double reach = wander_radius * TILE_PX;
    // Drawn in two statements: argument order is unspecified, and x must come first.
    const double dx = random_between(-reach, reach);
    const double dy = random_between(-reach, reach);
    _target = _home + Vector2(dx, dy);
    if (AnimatedSprite2D* sprite = get_sprite()) {
        if (_target.x < position.x) {
            sprite->flip_h = true;
        } else if (_target.x > position.x) {
            sprite->flip_h = false;
        }
    }
    _walking = true;
    play_if_present("walk");
}
