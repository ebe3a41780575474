// Starting, turning and ending an activity, and the swing: a lean and a stroke, the target's
// burst, then the way back.
#include "client/vfx/activity_fx.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "client/vfx/stun_stars.h"
#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "platform/core/tween.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/cpu_particles_2d.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture_cache.h"

namespace {

// Item id to whether its icon file is there. The textures themselves stay in the texture
// cache, so a new renderer's cache makes them again instead of this one keeping dead ones.
std::unordered_map<std::string, bool>& icon_cache() {
    // Made on first use and shared by every ActivityFx, so an item is looked up on disk once for
    // all avatars.
    static std::unordered_map<std::string, bool> cache;
    return cache;
}

// Decides only whether the tool is shown. Pickpocketing still gets the body's lean from swing(),
// just with no tool; a stunned avatar starts no swings, because _process() returns early.
bool swings(int activity) {
    return activity != Activity::NONE && activity != Activity::PICKPOCKET && activity != Activity::STUNNED;
}

// Gravity is in screen directions, where y grows downwards: the negative value makes the puff
// drift up while the others fall.
struct EmitterLook {
    const char* name;
    Color color;
    double gravity;
};
// One emitter for each distinct name in the target-effect table.
constexpr EmitterLook EMITTERS[] = {
    {"shake", {0.35f, 0.6f, 0.25f, 1.0f}, 120.0},  {"chips", {0.55f, 0.5f, 0.45f, 1.0f}, 160.0},
    {"splash", {0.55f, 0.75f, 1.0f, 0.9f}, 140.0}, {"puff", {0.85f, 0.85f, 0.85f, 0.7f}, -30.0},
    {"sparks", {1.0f, 0.75f, 0.3f, 1.0f}, 90.0},
};

// Mirrors the picture and not the node's scale, which swing() animates for the squash. A body that
// is neither kind of sprite is left as it is.
void flip_body(Node2D* body, bool left) {
    if (auto* animated = dynamic_cast<AnimatedSprite2D*>(body)) {
        animated->flip_h = left;
    } else if (auto* sprite = dynamic_cast<Sprite2D*>(body)) {
        sprite->flip_h = left;
    }
}

}  // namespace

ActivityFx::ActivityFx(String name) : Node2D(std::move(name)) {
    set_process(true);
}

// Most avatars never gather while in view, and a crowd arriving in one tick should not pay for
// tools, icons, stars and emitters nobody sees: they are made when the first activity starts.
void ActivityFx::make_parts() {
    // TargetFx is added last, so finding it means the other parts exist too. Without this check
    // each new activity would add a second set.
    if (get_target_fx()) return;
    auto tool = std::make_unique<Sprite2D>("Tool");
    tool->centered = false;
    tool->hide();
    add_child(std::move(tool));
    auto head = std::make_unique<Node2D>("HeadIcon");
    head->position = Vector2(0.0, HEAD_ICON_Y);
    head->add_child(std::make_unique<Sprite2D>("Icon"));
    head->hide();
    add_child(std::move(head));
    auto stars = std::make_unique<StunStars>("Stars");
    stars->position = Vector2(0.0, -64.0);
    stars->hide();
    add_child(std::move(stars));
    auto* target_fx = add_child(std::make_unique<Node2D>("TargetFx"));
    for (const EmitterLook& look : EMITTERS) {
        auto e = std::make_unique<CpuParticles2D>(look.name);
        e->set_amount(8);
        // With explosiveness 1 all eight particles leave at once, and one_shot ends the burst
        // there; swing() calls restart() for the next. Emission starts off so that making the
        // parts shows no burst.
        e->one_shot = true;
        e->explosiveness = 1.0;
        e->lifetime = 0.45;
        e->direction = Vector2(0.0, -1.0);
        e->spread_degrees = 70.0;
        e->gravity = Vector2(0.0, look.gravity);
        e->initial_velocity_min = 25.0;
        e->initial_velocity_max = 55.0;
        e->scale_amount = 2.5;
        e->color = look.color;
        e->set_emitting(false);
        target_fx->add_child(std::move(e));
    }
}

Sprite2D* ActivityFx::get_tool() const {
    return _tool.get(this);
}
Node2D* ActivityFx::get_head_icon() const {
    return _head_icon.get(this);
}
// The icon is a child of the head node, so it is looked up there, and is null until make_parts()
// has run.
Sprite2D* ActivityFx::get_icon() const {
    const Node2D* head = get_head_icon();
    return head ? _icon.get(head) : nullptr;
}
Node2D* ActivityFx::get_stars() const {
    return _stars.get(this);
}
Node2D* ActivityFx::get_target_fx() const {
    return _target_fx.get(this);
}
// Searches direct children only, by the names in EMITTERS. An empty or unknown name gives null,
// which swing() takes as no burst.
CpuParticles2D* ActivityFx::get_emitter(std::string_view name) const {
    const Node2D* fx = get_target_fx();
    return fx && !name.empty() ? dynamic_cast<CpuParticles2D*>(fx->find_child(name, false)) : nullptr;
}

// The cache holds missing icons too, so a missing file is checked and logged once and later calls
// return null quietly until clear_icon_cache(). An empty id, for an activity without a tool, is
// not an error and is not logged.
std::shared_ptr<Texture> ActivityFx::tool_icon(std::string_view item_id) {
    if (item_id.empty()) return nullptr;
    auto& cache = icon_cache();
    const std::string key(item_id);
    const std::string path = str_format(ICON_DIR, key.c_str());
    if (auto it = cache.find(key); it != cache.end()) return it->second ? TextureCache::find(path) : nullptr;
    std::shared_ptr<Texture> icon = ContentFiles::exists(path) ? TextureCache::find(path) : nullptr;
    if (!icon) log_error("ActivityFx", str_format("No icon for '%s' (%s)", key.c_str(), path.c_str()));
    cache.emplace(key, icon != nullptr);
    return icon;
}

void ActivityFx::clear_icon_cache() {
    icon_cache().clear();
}

// Gives -1 only for a facing that clearly points left. Straight up or down has x = 0 and counts as
// right, so the tool always has a side to be on.
int ActivityFx::side() const {
    return Activity::dir_vector(_facing).x < -0.1 ? -1 : 1;
}

// The body's position at this moment becomes the place each swing returns to, so it should be set
// while the body stands at rest.
void ActivityFx::set_body(Node2D* body) {
    _body = body;
    if (body) _rest = body->position;
}

void ActivityFx::set_activity(int activity, int facing) {
    if (activity == _activity && facing == _facing) return;
    const int old = _activity;
    // True for a new activity, false for a mere turn: turning while busy moves the tool and the
    // target point but leaves the swing rhythm alone.
    const bool start = old == Activity::NONE || old != activity;
    // The rest position is read again only when coming from no activity. Between two activities
    // the body may be in mid-lean, and reading it then would shift the avatar for good.
    if (old == Activity::NONE) {
        if (Node2D* body = _body.get()) _rest = body->position;
    }
    _activity = activity;
    _facing = facing;
    if (activity != Activity::NONE) make_parts();

    const auto icon = tool_icon(Activity::tool_item(activity));
    if (Sprite2D* head_icon = get_icon()) head_icon->set_texture(icon);
    // A stunned avatar shows the stars in place of the head icon, and without a texture the icon
    // stays hidden.
    if (Node2D* head = get_head_icon()) head->set_visible(icon && activity != Activity::STUNNED);
    if (Node2D* stars = get_stars()) stars->set_visible(activity == Activity::STUNNED);

    const Vector2 dir = Activity::dir_vector(facing);
    const int s = side();
    if (Sprite2D* tool = get_tool()) {
        tool->set_texture(icon);
        tool->flip_h = s < 0;
        tool->position = Vector2(12.0 * s, -18.0);
        // The left offset mirrors the right one for a picture 32 px wide: -6 to 26 becomes -26 to
        // 6. The node's origin thus falls on the same point of the flipped picture, and rotation
        // turns about it on both sides.
        tool->offset = s < 0 ? Vector2(-26.0, -26.0) : Vector2(-6.0, -26.0);
        tool->set_visible(icon && swings(activity));
    }
    if (Node2D* fx = get_target_fx()) fx->position = dir * TARGET_REACH + Vector2(0.0, -TARGET_RAISE);
    // Facing straight up or down keeps the flip the body already had.
    if (activity != Activity::NONE && std::abs(dir.x) > 0.1) {
        if (Node2D* body = _body.get()) flip_body(body, dir.x < 0.0);
    }
    if (activity == Activity::NONE) {
        put_body_back();
    } else if (start) {
        _cycle = CYCLE_SEC;  // the first swing plays on the next frame
    }
}

void ActivityFx::_process(double delta) {
    if (_activity == Activity::NONE) return;
    _icon_clock += delta;
    // Bobs the icon 2 px either way, about once every 2.1 s (2 * pi / 3).
    if (Node2D* head = get_head_icon()) head->position.y = HEAD_ICON_Y + 2.0 * std::sin(3.0 * _icon_clock);
    if (Node2D* stars = get_stars(); stars && stars->is_visible()) {
        stars->rotation += STARS_TURN * delta;
        // Returning here keeps the swing clock still while the avatar is stunned. A swing already
        // under when the stun began is run by its tween and still finishes.
        return;
    }
    _cycle += delta;
    if (_cycle >= CYCLE_SEC) {
        // Resets to 0 instead of subtracting the cycle, so one very long frame gives a single
        // swing and not several in a row.
        _cycle = 0.0;
        swing();
    }
}

void ActivityFx::swing() {
    // Only one swing may drive the body and tool at a time; a leftover tween would pull them
    // towards its own targets.
    if (_swing) _swing->kill();
    ++_swings;
    const Vector2 dir = Activity::dir_vector(_facing);
    const int s = side();
    // The lambdas hold a copy of the reference and check it at each use, because the body may be
    // gone before the tween ends.
    const NodeRef<Node2D> body = _body;
    Sprite2D* tool = get_tool();
    const bool tool_swings = tool && tool->is_visible();
    const Vector2 rest = _rest;
    const auto body_pos = [body] { return body.get() ? body->position : Vector2(); };
    const auto set_body_pos = [body](const Vector2& p) {
        if (Node2D* b = body.get()) b->position = p;
    };
    const auto body_scale = [body] { return body.get() ? body->scale : Vector2(1.0, 1.0); };
    const auto set_body_scale = [body](const Vector2& v) {
        if (Node2D* b = body.get()) b->scale = v;
    };
    const auto tool_rot = [tool] { return tool->rotation; };
    const auto set_tool_rot = [tool](const double& r) { tool->rotation = r; };

    _swing = create_tween();
    _swing->set_parallel(true);
    _swing->tween_property<Vector2>(body_pos, set_body_pos, rest + dir * LEAN_PX, 0.12);
    _swing->tween_property<Vector2>(body_scale, set_body_scale, Vector2(1.06, 0.94), 0.12);
    if (tool_swings) {
        // The tool jumps to its raised angle, then strikes. Multiplying by the side mirrors the
        // stroke: on the right it goes from -1.0 to 0.55 and back to -0.6, on the left from 1.0 to
        // -0.55 and back to 0.6.
        tool->rotation = -1.0 * s;
        _swing->tween_property<double>(tool_rot, set_tool_rot, 0.55 * s, 0.14)
            .set_trans(Tween::Trans::BACK)
            .set_ease(Tween::Ease::OUT);
    }
    // Makes what follows wait for the whole stroke, 0.14 s with a tool or 0.12 s without, so the
    // burst comes as the blow lands.
    _swing->chain();
    // Read when the swing starts, so a change of activity halfway does not change this swing's
    // burst. The view does not copy the text, which must outlive the tween.
    const std::string_view fx = Activity::target_fx(_activity);
    _swing->tween_callback([this, fx] {
        if (CpuParticles2D* e = get_emitter(fx)) e->restart();
    });
    _swing->set_parallel(true);
    _swing->tween_property<Vector2>(body_pos, set_body_pos, rest, 0.2);
    _swing->tween_property<Vector2>(body_scale, set_body_scale, Vector2(1.0, 1.0), 0.2);
    if (tool_swings) _swing->tween_property<double>(tool_rot, set_tool_rot, -0.6 * s, 0.24);
}

// Stops the tween first, or it would go on moving the body after the reset. Position and scale are
// then set outright, as the swing may have been cut off at any point of its lean and squash.
void ActivityFx::put_body_back() {
    if (_swing) _swing->kill();
    _swing.reset();
    if (Node2D* body = _body.get()) {
        body->position = _rest;
        body->scale = Vector2(1.0, 1.0);
    }
    if (Sprite2D* tool = get_tool()) tool->rotation = 0.0;
}
