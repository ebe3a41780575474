// The world's day: tints everything drawn in the world from the server's clock (dawn, noon,
// dusk, night), dims it underground, lets scenes override the tint, and publishes the sun's
// shadow direction and strength for the shadow drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/color.h"
#include "platform/core/vector2.h"
#include "platform/render/canvas_modulate.h"
#include "platform/render/gradient.h"

class SceneTree;
class Tween;

class DayNight : public CanvasModulate {
public:
    static constexpr double DAY_LENGTH_SEC = 7200.0;                     // one day and night in real seconds
    static constexpr double NIGHT_SHARE = 0.25;                          // 1800 s of night, 5400 s of day
    static constexpr double FF_SECONDS_PER_SEC = DAY_LENGTH_SEC / 10.0;  // a day in 10 s
    static constexpr Color UNDERGROUND_LIGHT{0.32f, 0.3f, 0.38f};
    static constexpr double SHADOW_REACH = 0.6;
    static constexpr double SHADOW_UP_NOON = 0.45;
    static constexpr double SHADOW_UP_LOW = 0.22;
    static constexpr double SHADOW_ALPHA = 0.32;
    static constexpr double DAWN = 0.25;
    static constexpr double DUSK = 0.75;
    static constexpr const char* GROUP = "day_night";
    static constexpr const char* SCENE = "client/world/DayNight";
    static void register_scene();
    // The tree's day-night node (the first of its group), or null.
    static DayNight* find(const SceneTree* tree);
    // The same through a kept handle, for what asks every frame (the lamps, the sun): while the
    // handle is empty the group is searched again only once it changed since the last search
    // (`searched_at` keeps the tree's group count of that search).
    static DayNight* find(const SceneTree* tree, NodeRef<DayNight>& kept, uint64_t& searched_at);

    // Local Unix seconds. The default reads the running tree's clock (the wall clock without one).
    using Clock = std::function<double()>;

    explicit DayNight(String name = "DayNight");
    ~DayNight() override;

    // Sampled at the sun time (0 midnight, 0.25 dawn, 0.5 noon, 0.75 dusk).
    std::optional<Gradient> day_gradient;
    // Night blues through a warm dawn to a white noon and back through a red dusk.
    static Gradient default_day_gradient();

    // Process-wide: every DayNight reads the same clock and offset.
    static void set_clock(Clock clock);  // an empty function restores the default
    static double local_time();
    // Keeps server time minus local time; a time that is not a finite number is ignored.
    static void sync_clock(double server_unix);
    static double clock_offset();

    // The sun time in [0, 1): the held time, else that of the current cycle.
    double day_time() const;
    static double sun_time(double cycle);
    static Vector2 sun_reach(double t);
    double get_darkness() const;

    void set_override(Color colour, double seconds = 1.5);
    void clear_override(double seconds = 3.0);
    bool has_override() const { return _override; }
    void set_underground(bool on);
    bool is_underground() const { return _underground; }
    void refresh() { apply(); }
    // Freezes the sun time at t; a negative t releases it.
    void hold_time(double t);
    // While F6 is held the day runs at FF_SECONDS_PER_SEC; on release the clock is the
    // server's again.
    bool is_fast_forwarding() const { return _fast_forward; }
    double get_fast_forward_seconds() const { return _ff_seconds; }

    // The values the sun-shadow drawing reads, set on every apply.
    static Vector2 sun_shadow_global();
    static double sun_shadow_alpha_global();

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _unhandled_input(const InputEvent& event) override;

private:
    void apply();
    void set_override_tint(const Color& c);
    Color gradient_tint() const;
    void stop_animation();

    void set_fast_forward(bool on);

    double _held = -1.0;
    double _ff_seconds = 0.0;
    bool _fast_forward = false;
    bool _underground = false;
    bool _override = false;
    Color _override_tint;  // the override's current colour; underground still wins
    std::shared_ptr<Tween> _animation;
};
