// Following the avatar and the reactions, each a short tween on the orb's glow, colour or offset.
#include "client/guardian/guardian_visual.h"

#include "client/vfx/wisp_orb.h"
#include "platform/core/scene_registry.h"
#include "platform/core/tween.h"

namespace {

// Keeps the wisp at a fixed offset from its target and plays reactions on the child orb. Glow,
// colour and shake have one tween slot each, so a reaction can replace one effect while the others
// run on. A slot's old tween is killed before a new one starts or a value is set for good;
// otherwise the old tween would keep writing over it. Reactions that animate return early when the
// orb is gone.
constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void GuardianVisual::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<GuardianVisual>(); });
}

GuardianVisual::GuardianVisual(String name) : Node2D(std::move(name)) {
    add_child(std::make_unique<WispOrb>("Orb"));
    set_process(true);
}

WispOrb* GuardianVisual::get_orb() const {
    return get_node_as<WispOrb>("Orb");
}

Color GuardianVisual::buff_color(int category) {
    switch (category) {
        case 0:
            return {1.0f, 0.85f, 0.2f, 1.0f};
        case 1:
            return {0.3f, 1.0f, 0.4f, 1.0f};
        case 2:
            return {0.3f, 0.6f, 1.0f, 1.0f};
        default:
            return BASE_COLOR;
    }
}

void GuardianVisual::setup(Node2D* target) {
    _target = target;
    set_color_now(BASE_COLOR);
    set_glow_now(1.0);
    // Placed at once, so the wisp need not wait for the next frame to reach the avatar; a null
    // target leaves the position alone.
    if (target) set_global_position(target->get_global_position() + FOLLOW_OFFSET);
}

void GuardianVisual::_process(double /*delta*/) {
    // A freed avatar leaves the wisp where it last stood.
    if (Node2D* target = _target.get()) set_global_position(target->get_global_position() + FOLLOW_OFFSET);
}

void GuardianVisual::set_color_now(Color c) {
    if (WispOrb* orb = get_orb()) orb->set_color(c);
}

void GuardianVisual::set_glow_now(double g) {
    if (WispOrb* orb = get_orb()) orb->set_glow(g);
}

std::shared_ptr<Tween> GuardianVisual::restart_glow() {
    // Two live tweens on one glow would both write it each frame, so the old one goes first.
    if (_glow_tween) _glow_tween->kill();
    _glow_tween = create_tween();
    return _glow_tween;
}

std::shared_ptr<Tween> GuardianVisual::restart_color() {
    if (_color_tween) _color_tween->kill();
    _color_tween = create_tween();
    return _color_tween;
}

namespace {

// The start value is read from the orb through the getter, so a step continues from the glow shown
// at that moment.
Tween::Tweener& tween_glow(Tween& t, WispOrb* orb, double to, double seconds) {
    return t.tween_property<double>([orb] { return orb->get_glow(); },
                                    [orb](const double& g) { orb->set_glow(g); }, to, seconds);
}

Tween::Tweener& tween_color(Tween& t, WispOrb* orb, Color to, double seconds) {
    return t.tween_property<Color>([orb] { return orb->color; }, [orb](const Color& c) { orb->set_color(c); },
                                   to, seconds);
}

}  // namespace

void GuardianVisual::absorb_sparkle() {
    WispOrb* orb = get_orb();
    if (!orb) return;
    // Up to 2.0 in 0.1 s, then down to 1.0 in 0.3 s: 0.4 s in all.
    auto t = restart_glow();
    tween_glow(*t, orb, 2.0, 0.1);
    tween_glow(*t, orb, 1.0, 0.3);
}

void GuardianVisual::buff_glow(int category) {
    // A colour fade still running would end on its own target and wipe out the buff colour.
    if (_color_tween) _color_tween->kill();
    set_color_now(buff_color(category));
}

void GuardianVisual::buff_glow_reset() {
    if (_color_tween) _color_tween->kill();
    set_color_now(BASE_COLOR);
}

void GuardianVisual::set_dampened(bool on) {
    _dampened = on;
    // Both tweens are stopped first, since a running one would pull the orb back to its normal
    // look after the values below are set.
    if (_glow_tween) _glow_tween->kill();
    if (_color_tween) _color_tween->kill();
    set_glow_now(on ? DAMPENED_GLOW : 1.0);
    set_color_now(on ? DAMPENED_COLOR : BASE_COLOR);
}

void GuardianVisual::spell_pulse(std::string_view /*technique*/) {
    WispOrb* orb = get_orb();
    if (!orb) return;
    // The orb jumps to the spell look first, so the two tweens below fade from it back to glow 1
    // and the base colour, side by side.
    set_color_now(SPELL_COLOR);
    set_glow_now(1.8);
    tween_glow(*restart_glow(), orb, 1.0, 0.35);
    tween_color(*restart_color(), orb, BASE_COLOR, 0.35);
}

void GuardianVisual::damage_shudder() {
    WispOrb* orb = get_orb();
    if (!orb) return;
    // The follow sets this node's position every frame, so the shake moves the orb inside it;
    // a shudder during a shudder starts from rest rather than from mid-jerk.
    if (_shake_tween) _shake_tween->kill();
    orb->position = Vector2();
    _shake_tween = create_tween();
    const auto get_x = [orb] { return orb->position.x; };
    const auto set_x = [orb](const double& x) { orb->position.x = x; };
    // Right by 4 px, left to -4 px, then back to 0, at 0.05 s a step: the orb ends at rest after
    // 0.15 s.
    _shake_tween->tween_property<double>(get_x, set_x, SHUDDER_PX, 0.05);
    _shake_tween->tween_property<double>(get_x, set_x, -SHUDDER_PX, 0.05);
    _shake_tween->tween_property<double>(get_x, set_x, 0.0, 0.05);
    // Restarting kills the old colour tween before the base colour is set, so the white flash
    // starts from a known colour.
    auto c = restart_color();
    set_color_now(BASE_COLOR);
    tween_color(*c, orb, WHITE, 0.05);
    tween_color(*c, orb, BASE_COLOR, 0.15);
}

void GuardianVisual::will_empty_flicker() {
    WispOrb* orb = get_orb();
    if (!orb) return;
    if (_color_tween) _color_tween->kill();
    // No colour tween follows, so this tint outlasts the flicker until something else sets the
    // colour.
    set_color_now(EMPTY_WILL_COLOR);
    auto t = restart_glow();
    // Three dips of 0.15 s down and 0.15 s up take 0.9 s and end at glow 1.
    for (int i = 0; i < 3; ++i) {
        tween_glow(*t, orb, DAMPENED_GLOW, 0.15);
        tween_glow(*t, orb, 1.0, 0.15);
    }
}

void GuardianVisual::altar_restore_flash() {
    WispOrb* orb = get_orb();
    if (!orb) return;
    if (_color_tween) _color_tween->kill();
    // Also clears a tint left by will_empty_flicker() or buff_glow().
    set_color_now(BASE_COLOR);
    auto t = restart_glow();
    tween_glow(*t, orb, 2.5, 0.05);
    tween_glow(*t, orb, 1.0, 0.4);
}
