// The day clock, the world tint and the sun-shadow values.
#include "client/world/day_night.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "platform/core/input_event.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/core/tween.h"

namespace {

// A server clock behind the local one gives negative times; fmod alone would leave the cycle
// negative.
double wrap01(double x) {
    // For example, -0.25 stays -0.25 after fmod and becomes 0.75 here.
    double r = std::fmod(x, 1.0);
    if (r < 0.0) r += 1.0;
    // A tiny negative remainder plus 1 can round to exactly 1.0, which would fall outside [0, 1).
    return r >= 1.0 ? 0.0 : r;
}

double luminance(const Color& c) {
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

double default_local_time() {
    if (SceneTree* tree = SceneTree::current()) return tree->get_unix_time();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

DayNight::Clock g_clock;
double g_offset = 0.0;
// The noon shadow, which readers get until the first apply.
Vector2 g_sun_shadow{0.0, -DayNight::SHADOW_UP_NOON};
double g_sun_shadow_alpha = DayNight::SHADOW_ALPHA;

}  // namespace

DayNight::DayNight(String name) : CanvasModulate(std::move(name)), day_gradient(default_day_gradient()) {
    set_process_unhandled_input(true);
}

void DayNight::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<DayNight>(); });
}

DayNight* DayNight::find(const SceneTree* tree) {
    return tree ? dynamic_cast<DayNight*>(tree->get_first_node_in_group(GROUP)) : nullptr;
}

DayNight* DayNight::find(const SceneTree* tree, NodeRef<DayNight>& kept, uint64_t& searched_at) {
    // The group count is stored before the search, so a failed search is not repeated until the
    // group changes. A caller must start searched_at at a count the group won't have, as
    // NightLight does with all bits set; otherwise the first search is skipped.
    if (DayNight* found = kept.get()) return found;
    if (!tree || tree->get_group_changes() == searched_at) return nullptr;
    searched_at = tree->get_group_changes();
    kept = NodeRef<DayNight>(find(tree));
    return kept.get();
}

DayNight::~DayNight() {
    // The tween's callbacks capture this, so they must not outlive the node.
    stop_animation();
}

Gradient DayNight::default_day_gradient() {
    return Gradient{
        {0.0, Color(0.22f, 0.25f, 0.42f)}, {0.18, Color(0.3f, 0.31f, 0.5f)},
        {0.25, Color(0.86f, 0.66f, 0.6f)}, {0.33, Color(1.0f, 0.94f, 0.88f)},
        {0.5, Color(1.0f, 1.0f, 1.0f)},    {0.67, Color(1.0f, 0.93f, 0.85f)},
        {0.75, Color(0.9f, 0.58f, 0.48f)}, {0.82, Color(0.34f, 0.32f, 0.52f)},
        {1.0, Color(0.22f, 0.25f, 0.42f)},
    };
}

void DayNight::set_clock(Clock clock) {
    g_clock = std::move(clock);
}

double DayNight::local_time() {
    return g_clock ? g_clock() : default_local_time();
}

void DayNight::sync_clock(double server_unix) {
    // A NaN or infinity kept in the offset would spoil every later day_time.
    if (!std::isfinite(server_unix)) {
        log_warning("DayNight", "Ignoring a world time that is not a finite number");
        return;
    }
    g_offset = server_unix - local_time();
}

double DayNight::clock_offset() {
    return g_offset;
}

double DayNight::day_time() const {
    if (_held >= 0.0) return _held;
    const double now = local_time() + g_offset + _ff_seconds;
    // Cycle 0 is dawn, not midnight: a clock at 9000 s is 1.25 cycles, wraps to 0.25 and gives a
    // sun time of about 0.42, still before noon.
    return sun_time(wrap01(now / DAY_LENGTH_SEC));
}

double DayNight::sun_time(double cycle) {
    const double day_share = 1.0 - NIGHT_SHARE;
    cycle = wrap01(cycle);
    if (cycle < day_share) return DAWN + cycle / day_share * (DUSK - DAWN);
    // Night covers half of the sun's circle in a quarter of the cycle: cycle 0.875 gives 0.75 +
    // 0.5 * 0.5 = 1.0, which wraps to 0, midnight.
    return wrap01(DUSK + (cycle - day_share) / NIGHT_SHARE * 0.5);
}

Vector2 DayNight::sun_reach(double t) {
    // Between dusk and dawn the position is clamped to the nearer end of the day. The shadow runs
    // from (-0.6, -0.22) at dawn through (0, -0.45) at noon to (0.6, -0.22) at dusk.
    const double along = std::clamp((t - DAWN) / (DUSK - DAWN), 0.0, 1.0);
    const double high = std::sin(std::numbers::pi * along);
    return {-SHADOW_REACH * std::cos(std::numbers::pi * along),
            -(SHADOW_UP_LOW + (SHADOW_UP_NOON - SHADOW_UP_LOW) * high)};
}

double DayNight::get_darkness() const {
    if (_underground) return 1.0;
    // An override is judged by its brightness instead of the hour: luminance 0.5 gives 0.45, and
    // anything above about 0.91 counts as full day.
    if (_override) return std::clamp(1.0 - 1.1 * luminance(_override_tint), 0.0, 1.0);
    return std::clamp(1.0 - std::sin(std::numbers::pi * day_time()), 0.0, 1.0);
}

void DayNight::_enter_tree() {
    add_to_group(GROUP);
    apply();
}

Color DayNight::gradient_tint() const {
    return day_gradient ? day_gradient->sample(day_time()) : Color(1, 1, 1);
}

void DayNight::apply() {
    if (!day_gradient) {
        log_error("DayNight", "No day_gradient assigned — cannot tint the world.");
        return;
    }
    // The direction follows the sun time even under an override. The strength reaches zero at a
    // darkness of 0.625, so without an override the jump from the dusk side to the dawn side at
    // midnight is not seen.
    g_sun_shadow = sun_reach(day_time());
    g_sun_shadow_alpha = _underground ? 0.0 : SHADOW_ALPHA * std::clamp(1.0 - 1.6 * get_darkness(), 0.0, 1.0);
    if (_underground)
        color = UNDERGROUND_LIGHT;
    else if (_override)
        color = _override_tint;
    else
        color = gradient_tint();
}

void DayNight::set_override_tint(const Color& c) {
    // Stored even while underground, so coming back up shows the tint the fade has reached by
    // then.
    _override_tint = c;
    if (!_underground) color = c;
}

void DayNight::stop_animation() {
    if (_animation) _animation->kill();
    _animation.reset();
}

void DayNight::set_override(Color colour, double seconds) {
    // A first override fades from the colour on screen; a later one goes on from the current
    // override tint, so neither jumps.
    if (!_override) _override_tint = color;
    _override = true;
    stop_animation();
    if (!(seconds > 0.0)) {
        set_override_tint(colour);
        return;
    }
    _animation = create_tween();
    _animation->tween_property<Color>([this] { return _override_tint; },
                                      [this](const Color& c) { set_override_tint(c); }, colour, seconds);
}

void DayNight::clear_override(double seconds) {
    if (!_override) return;
    // The override flag stays set until the fade ends, so darkness follows the fading tint. A
    // set_override during the fade kills this tween with its callback, and the new override
    // stands.
    stop_animation();
    // Sampled once, so the day may move on during the fade; finish then applies the gradient at
    // the current time.
    const Color target = gradient_tint();
    auto finish = [this] {
        _override = false;
        apply();
    };
    if (!(seconds > 0.0)) {
        finish();
        return;
    }
    _animation = create_tween();
    _animation->tween_property<Color>([this] { return _override_tint; },
                                      [this](const Color& c) { set_override_tint(c); }, target, seconds);
    _animation->tween_callback(finish);
}

void DayNight::_unhandled_input(const InputEvent& event) {
    if (event.type != InputEvent::Type::KEY || event.key != Key::F6 || event.echo) return;
    set_fast_forward(event.pressed);
}

void DayNight::set_fast_forward(bool on) {
    if (on == _fast_forward) return;
    _fast_forward = on;
    set_process(on);
    if (!on) {
        _ff_seconds = 0.0;
        apply();
    }
}

void DayNight::_process(double delta) {
    // Outside fast-forward the node does not retint itself as time passes; the tint follows the
    // clock when something applies it, such as refresh().
    if (!_fast_forward) return;
    // Adds 720 s per real second, so holding the key for half a second skips 360 s, a twentieth of
    // the cycle.
    _ff_seconds += FF_SECONDS_PER_SEC * delta;
    apply();
}

void DayNight::set_underground(bool on) {
    if (on == _underground) return;
    _underground = on;
    apply();
}

void DayNight::hold_time(double t) {
    if (!std::isfinite(t)) return;
    // Wrapped times are never negative, which leaves -1 free to mean that nothing is held. A t of
    // 1.25 holds dawn, 0.25.
    _held = t < 0.0 ? -1.0 : wrap01(t);
    apply();
}

Vector2 DayNight::sun_shadow_global() {
    return g_sun_shadow;
}

double DayNight::sun_shadow_alpha_global() {
    return g_sun_shadow_alpha;
}
