// The day clock, tint, darkness and shadow values from the server's time.
#include "client/world/day_night.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "client/world/night_light.h"
#include "client/world/sun_light.h"
#include "platform/core/input_event.h"
#include "platform/core/rng.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "support/log_capture.h"

namespace {

// Checks the chain from server time to light: sync_clock fixes an offset to the local clock, the
// resulting cycle (0 to 1 through a day) becomes a sun time, and that gives darkness, shadow and
// tint. The fixture replaces the local clock with a plain variable, so time moves only when a test
// changes it or fast-forwards. Offset and shadow values are static and shared by the tests, while
// tint and darkness are read from the node. Later tests put overrides, underground light, a held
// time and fast-forward on top of the clock, then follow the darkness into lamps and sun.
constexpr double LOCAL = 1'000'000'000.0;
constexpr double DAY = DayNight::DAY_LENGTH_SEC;

// Compares red, green and blue only; a difference in alpha goes unnoticed.
void expect_color_near(const Color& got, const Color& want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-4) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4) << what;
}

class DayNightTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock reads the member at call time, so a test passes time by adding to local. It is
        // installed before the node is created, because the node already tints itself on entry.
        DayNight::set_clock([this] { return local; });
        night = tree.get_root()->add_child(std::make_unique<DayNight>());
    }
    void TearDown() override {
        // The installed clock captures this fixture and must not outlive it. Syncing to the local
        // time afterwards keeps one test's offset from reaching the next.
        DayNight::set_clock({});
        DayNight::sync_clock(DayNight::local_time());
    }
    // A server clock whose cycle is `cycle`, many whole days after the local one.
    void server_at_cycle(double cycle) { DayNight::sync_clock(DAY * 300'000.0 + cycle * DAY); }

    double local = LOCAL;
    SceneTree tree;
    // Owned by the tree; this is only a borrowed pointer.
    DayNight* night = nullptr;
};

TEST_F(DayNightTest, CycleGivesSunTimeDarknessShadowAndTint) {
    struct Case {
        double cycle, sun_time, darkness, alpha, shadow_x, shadow_y;
    };
    // Darkness is 1 - sin(pi x sun time), and shadow alpha is 0.32 x (1 - 1.6 x darkness), held at
    // 0 or above. At dawn, 1 - sin(pi / 4) = 0.292893 and 0.32 x 0.531371 = 0.170039. At midnight
    // the bracket is -0.6, so alpha is 0. In the last row it is still just positive, leaving about
    // 0.0039.
    const Case cases[] = {
        {0.0, 0.25, 0.292893, 0.170039, -0.6, -0.22},  // dawn
        {0.375, 0.5, 0.0, 0.32, 0.0, -0.45},           // noon
        {0.75, 0.75, 0.292893, 0.170039, 0.6, -0.22},  // dusk
        {0.875, 0.0, 1.0, 0.0, -0.6, -0.22},           // midnight: before dawn, dawn's vector
        {0.9375, 0.125, 1.0 - std::sin(std::numbers::pi * 0.125),
         0.32 * (1.0 - 1.6 * (1.0 - std::sin(std::numbers::pi * 0.125))), -0.6, -0.22},
    };
    const Gradient gradient = DayNight::default_day_gradient();
    for (const Case& c : cases) {
        server_at_cycle(c.cycle);
        // The global shadow values are read after a refresh, so that they belong to this row's
        // hour and not to the previous one.
        night->refresh();
        SCOPED_TRACE(c.cycle);
        EXPECT_NEAR(night->day_time(), c.sun_time, 1e-6);
        EXPECT_NEAR(night->get_darkness(), c.darkness, 1e-5);
        EXPECT_NEAR(DayNight::sun_shadow_alpha_global(), c.alpha, 1e-5);
        EXPECT_NEAR(DayNight::sun_shadow_global().x, c.shadow_x, 1e-6);
        EXPECT_NEAR(DayNight::sun_shadow_global().y, c.shadow_y, 1e-6);
        expect_color_near(night->color, gradient.sample(c.sun_time), "tint");
    }
}

TEST(DayNightStatic, SunTimeRunsDawnToDuskByDayAndDuskToDawnByNight) {
    // The day takes three quarters of the cycle and the night one quarter, so the sun runs at 2/3
    // speed by day and double speed by night. Cycle 0.5 gives 0.25 + 0.5 x 2/3 = 0.5833; cycle
    // 0.8125 gives 0.75 + 0.0625 x 2 = 0.875.
    const std::pair<double, double> cases[] = {
        {0.0, 0.25},     {0.375, 0.5}, {0.5, 0.5833333}, {0.75, 0.75},
        {0.8125, 0.875}, {0.875, 0.0}, {0.9375, 0.125},
    };
    for (const auto& [cycle, want] : cases) EXPECT_NEAR(DayNight::sun_time(cycle), want, 1e-6) << cycle;
    // The largest cycle below 1 is where rounding could push the result out of the half-open range
    // from 0 to 1.
    const double late = DayNight::sun_time(std::nextafter(1.0, 0.0));
    EXPECT_GE(late, 0.0);
    EXPECT_LT(late, 1.0);
}

TEST(DayNightStatic, SunReachLeansFromDawnThroughNoonToDuskAndHoldsOutsideTheDay) {
    struct Case {
        double t, x, y;
    };
    // Between dawn and dusk the angle is a = pi x (t - 0.25) / 0.5, with x = -0.6 cos a and y =
    // -(0.22 + 0.23 sin a). For t = 0.375, a is 45 degrees, giving -0.424264 and -0.382635. Before
    // 0.25 and after 0.75 the end values hold.
    const Case cases[] = {
        {0.0, -0.6, -0.22},  {0.1, -0.6, -0.22},           {0.25, -0.6, -0.22}, {0.375, -0.424264, -0.382635},
        {0.5, 0.0, -0.45},   {0.625, 0.424264, -0.382635}, {0.75, 0.6, -0.22},  {0.9, 0.6, -0.22},
        {0.999, 0.6, -0.22},
    };
    for (const Case& c : cases) {
        const Vector2 v = DayNight::sun_reach(c.t);
        EXPECT_NEAR(v.x, c.x, 1e-6) << c.t;
        EXPECT_NEAR(v.y, c.y, 1e-6) << c.t;
    }
}

TEST_F(DayNightTest, ServerClockEarlierThanLocalStillGivesACycleInTheDay) {
    // The numbers fit a day of 7200 s: 2700 / 7200 = 0.375, which is noon, and 6300 / 7200 =
    // 0.875, which is midnight. The whole days subtracted make the time negative without changing
    // the cycle.
    const std::pair<double, double> cases[] = {
        {2700.0 - 5 * DAY, 0.5},  // negative Unix time at noon
        {6300.0 - 3 * DAY, 0.0},  // negative at midnight
        {DAY * 100000.0, 0.25},   // behind the local clock, not negative
    };
    for (const auto& [server, want] : cases) {
        DayNight::sync_clock(server);
        EXPECT_LT(DayNight::clock_offset(), 0.0);
        EXPECT_NEAR(night->day_time(), want, 1e-6) << server;
    }
    // A plain fmod keeps the sign of a negative time and would leave the range, so the cycle has
    // to wrap upwards.
    for (double server : {-1.0, -1e-9, -0.5 * DAY, -123456.789}) {
        DayNight::sync_clock(server);
        const double t = night->day_time();
        EXPECT_GE(t, 0.0) << server;
        EXPECT_LT(t, 1.0) << server;
    }
}

TEST_F(DayNightTest, WorldTimeThatIsNotANumberIsIgnored) {
    server_at_cycle(0.375);
    const double offset = DayNight::clock_offset();
    LogCapture log;
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        DayNight::sync_clock(bad);
        // Exact equality is meant: a rejected value leaves the stored offset as it was. Had a NaN
        // got in, it would spread to the cycle, tint and shadow.
        EXPECT_EQ(DayNight::clock_offset(), offset);
    }
    night->refresh();
    EXPECT_NEAR(night->day_time(), 0.5, 1e-6);
    EXPECT_TRUE(std::isfinite(DayNight::sun_shadow_alpha_global()));
    // One warning for each of the three rejected values.
    EXPECT_EQ(log.count(LogLevel::WARNING), 3u);
}

TEST_F(DayNightTest, LocalClockMovesTheDayOn) {
    server_at_cycle(0.0);
    local += 0.375 * DAY;
    EXPECT_NEAR(night->day_time(), 0.5, 1e-6);
}

TEST_F(DayNightTest, JoinsItsGroupAndTintsOnEntry) {
    EXPECT_EQ(tree.get_first_node_in_group(DayNight::GROUP), night);
    server_at_cycle(0.875);
    auto fresh = std::make_unique<DayNight>("Second");
    DayNight* second = tree.get_root()->add_child(std::move(fresh));
    // The second node is never refreshed here, so its midnight tint can only come from entering
    // the tree.
    expect_color_near(second->color, DayNight::default_day_gradient().sample(0.0), "midnight tint on entry");
}

TEST_F(DayNightTest, UndergroundWinsOverTimeAndOverride) {
    server_at_cycle(0.375);
    night->set_override(Color(1.0f, 0.2f, 0.2f), 1.5);  // still animating when the player goes down
    tree.step(0.5);
    night->set_underground(true);
    // These four steps bring the time since set_override to 2.5 s, past its 1.5 s. The animation
    // therefore ends while underground, and its frames must not show through.
    for (int i = 0; i < 4; ++i) {
        tree.step(0.5);
        expect_color_near(night->color, DayNight::UNDERGROUND_LIGHT, "underground during override");
        EXPECT_EQ(night->get_darkness(), 1.0);
        EXPECT_EQ(DayNight::sun_shadow_alpha_global(), 0.0);
    }
    night->set_underground(false);
    // Checked without a step or refresh: leaving the underground has to apply the override's final
    // colour itself.
    expect_color_near(night->color, Color(1.0f, 0.2f, 0.2f), "override back above ground");
}

TEST_F(DayNightTest, DarknessDuringOverrideFollowsTheTintsLuminance) {
    server_at_cycle(0.375);  // noon would be darkness 0
    struct Case {
        Color tint;
        double darkness;
    };
    // Darkness here is 1 - 1.1 x luminance, clamped to 0 and 1. Mid grey gives 1 - 0.55 = 0.45.
    // Pure blue has a luminance of only 0.0722, so it counts as nearly dark at about 0.92.
    const Case cases[] = {
        {Color(1, 1, 1), 0.0},  // 1 - 1.1 clamps to 0
        {Color(0, 0, 0), 1.0},
        {Color(0.5f, 0.5f, 0.5f), 0.45},
        {Color(0.0f, 0.0f, 1.0f), 1.0 - 1.1 * 0.0722},
    };
    for (const Case& c : cases) {
        // A duration of 0 sets the colour without animating; the refresh after it must not bring
        // the noon tint back.
        night->set_override(c.tint, 0.0);
        night->refresh();
        EXPECT_NEAR(night->get_darkness(), c.darkness, 1e-5);
        EXPECT_NEAR(DayNight::sun_shadow_alpha_global(), 0.32 * std::clamp(1.0 - 1.6 * c.darkness, 0.0, 1.0),
                    1e-5);
        expect_color_near(night->color, c.tint, "override holds through refresh");
    }
}

TEST_F(DayNightTest, OverrideAnimatesToItsColourAndClearAnimatesBackToTheDay) {
    server_at_cycle(0.375);
    night->refresh();
    night->set_override(Color(0, 0, 0), 1.0);
    tree.step(0.5);
    EXPECT_GT(night->color.r, 0.1f);
    EXPECT_LT(night->color.r, 0.9f);
    // Brings the total to 1.1 s, just past the 1 s duration.
    tree.step(0.6);
    expect_color_near(night->color, Color(0, 0, 0), "override reached");

    night->clear_override(3.0);
    tree.step(1.5);
    // The override still counts as present while it fades out; it is gone only once the 3 s have
    // passed, here at 3.1 s.
    EXPECT_TRUE(night->has_override());
    tree.step(1.6);
    EXPECT_FALSE(night->has_override());
    server_at_cycle(0.875);
    night->refresh();
    expect_color_near(night->color, DayNight::default_day_gradient().sample(0.0),
                      "follows the gradient again");
}

TEST_F(DayNightTest, ClearOverrideWithoutOneDoesNothing) {
    server_at_cycle(0.375);
    night->refresh();
    const Color noon = night->color;
    // Syncing alone does not change the colour, so a shift away from noon below would come from
    // clear_override.
    server_at_cycle(0.875);  // not applied yet: a clear must not reapply either
    night->clear_override(0.0);
    night->clear_override();
    tree.step(4.0);
    EXPECT_FALSE(night->has_override());
    expect_color_near(night->color, noon, "untouched");
}

TEST_F(DayNightTest, HoldTimeFreezesTheSunAndANegativeTimeReleasesIt) {
    server_at_cycle(0.875);
    night->hold_time(0.5);
    EXPECT_EQ(night->day_time(), 0.5);
    // Full noon alpha although the server is at midnight, and without a refresh call: hold_time
    // applies itself.
    EXPECT_NEAR(DayNight::sun_shadow_alpha_global(), 0.32, 1e-6);
    local += 1000.0;
    EXPECT_EQ(night->day_time(), 0.5);
    night->hold_time(-1.0);
    // 1000 s is about 0.139 of a day, so the cycle reaches 1.0139 and wraps to 0.0139. That is
    // just after dawn, at a sun time of about 0.259. The local clock kept running during the hold.
    EXPECT_NEAR(night->day_time(), DayNight::sun_time(0.875 + 1000.0 / DAY), 1e-6);
    EXPECT_NEAR(night->get_darkness(), 1.0 - std::sin(std::numbers::pi * night->day_time()), 1e-9);
}

TEST_F(DayNightTest, WithoutAGradientLogsAndLeavesTheWorldAlone) {
    server_at_cycle(0.375);
    night->refresh();
    const Color before = night->color;
    const double alpha = DayNight::sun_shadow_alpha_global();
    night->day_gradient.reset();
    // Midnight would give a shadow alpha of 0 instead of noon's 0.32, so a partial update would
    // show. The refresh must give up before it writes either the colour or the shared shadow
    // values.
    server_at_cycle(0.875);
    LogCapture log;
    night->refresh();
    EXPECT_TRUE(log.has(LogLevel::ERROR, "[DayNight] No day_gradient assigned — cannot tint the world."));
    expect_color_near(night->color, before, "untouched");
    EXPECT_EQ(DayNight::sun_shadow_alpha_global(), alpha);
}

TEST_F(DayNightTest, HoldingF6RunsAWholeDayInTenSecondsAndReleaseSnapsBack) {
    server_at_cycle(0.0);
    night->refresh();
    const double start = night->day_time();
    tree.push_input(InputEvent::key_event(Key::F6, true));
    tree.push_input(InputEvent::key_event(Key::F6, true, true));  // a repeat changes nothing
    ASSERT_TRUE(night->is_fast_forwarding());
    std::vector<double> seen;
    // 100 steps of 0.1 s make the ten seconds. The local variable is not touched, so the movement
    // comes from fast-forward alone.
    for (int i = 0; i < 100; ++i) {
        tree.step(0.1);
        seen.push_back(night->day_time());
    }
    EXPECT_NEAR(night->get_fast_forward_seconds(), DAY, 1e-6);
    EXPECT_NEAR(night->day_time(), start, 1e-6) << "a whole day has gone round";
    // On the way it went through noon, dusk and midnight, and the tint followed every frame.
    EXPECT_NEAR(seen[37], DayNight::sun_time(0.38), 1e-6);
    EXPECT_NEAR(night->get_darkness(), 1.0 - std::sin(std::numbers::pi * start), 1e-6);
    // Half a step more moves the sun off its starting point, so the tint cannot match merely by
    // being left over from the start.
    tree.step(0.05);
    expect_color_near(night->color, DayNight::default_day_gradient().sample(night->day_time()),
                      "tinted every frame");

    tree.push_input(InputEvent::key_event(Key::F6, false));
    EXPECT_FALSE(night->is_fast_forwarding());
    EXPECT_EQ(night->get_fast_forward_seconds(), 0.0);
    // Release drops the accumulated seconds instead of keeping them as an offset, and retints
    // without waiting for a frame.
    EXPECT_NEAR(night->day_time(), start, 1e-6) << "back on the server's clock";
    expect_color_near(night->color, DayNight::default_day_gradient().sample(start), "applied on release");
    tree.step(1.0);
    EXPECT_NEAR(night->day_time(), start, 1e-6) << "no fast-forward after release";
}

TEST_F(DayNightTest, SceneIsRegisteredAndFindsTheGroupMember) {
    DayNight::register_scene();
    SunLight::register_scene();
    EXPECT_NE(dynamic_cast<DayNight*>(SceneRegistry::instantiate(DayNight::SCENE).get()), nullptr);
    EXPECT_NE(dynamic_cast<SunLight*>(SceneRegistry::instantiate(SunLight::SCENE).get()), nullptr);
    EXPECT_EQ(DayNight::find(&tree), night);
    EXPECT_EQ(DayNight::find(nullptr), nullptr);
}

TEST_F(DayNightTest, NightLightsGrowWithTheDarknessAndTheSunFadesWithIt) {
    auto* lamp = tree.get_root()->add_child(std::make_unique<NightLight>());
    lamp->night_energy = 2.0;
    auto* sun = tree.get_root()->add_child(std::make_unique<SunLight>());
    EXPECT_NE(lamp->texture, nullptr) << "a lamp without a texture gets the soft disc";
    struct Case {
        const char* what;
        double cycle;
        bool underground;
        double lamp, sun;
    };
    // About 0.2929, so at dawn the lamp has 2 x 0.2929 = 0.586 and the sun 0.4 x 0.7071 = 0.283.
    const double dawn_dark = 1.0 - std::sin(std::numbers::pi * 0.25);
    const Case cases[] = {
        {"noon", 0.375, false, 0.0, 0.4},
        {"dawn", 0.0, false, 2.0 * dawn_dark, 0.4 * (1.0 - dawn_dark)},
        {"midnight", 0.875, false, 2.0, 0.0},
        {"underground at noon", 0.375, true, 2.0, 0.0},
    };
    for (const Case& c : cases) {
        server_at_cycle(c.cycle);
        night->set_underground(c.underground);
        // The lights take up the darkness during a frame, so the step must follow the change of
        // hour.
        tree.step(0.016);
        EXPECT_NEAR(lamp->energy, c.lamp, 1e-5) << c.what;
        EXPECT_NEAR(sun->energy, c.sun, 1e-5) << c.what;
    }
    // Without a day-night node lamps burn at full night energy and the sun at full day energy.
    night->set_underground(false);
    // At noon a lamp still following the node would be at 0, so the 2.0 below proves that the
    // fallback is used.
    server_at_cycle(0.375);
    night->queue_free();
    // Two frames, so that the queued removal is done and the lights have run without the node.
    // From here on the night pointer dangles and must not be used.
    tree.step(0.016);
    tree.step(0.016);
    EXPECT_NEAR(lamp->energy, 2.0, 1e-9);
    EXPECT_NEAR(sun->energy, 0.4, 1e-9);
    // A day-night node that comes later (a new world entry) is found again: noon darkens nothing.
    tree.get_root()->add_child(std::make_unique<DayNight>());
    tree.step(0.016);
    EXPECT_NEAR(lamp->energy, 0.0, 1e-5);
    EXPECT_NEAR(sun->energy, 0.4, 1e-5);
}

TEST(DayNightFind, AKeptHandleSearchesAgainOnlyAfterTheGroupsChanged) {
    SceneTree tree;
    NodeRef<DayNight> kept;
    // A value the change counter does not hold at the start, so the first call is sure to search.
    uint64_t searched_at = ~uint64_t{0};
    EXPECT_EQ(DayNight::find(&tree, kept, searched_at), nullptr);
    EXPECT_EQ(searched_at, tree.get_group_changes()) << "searched once";
    auto* other = tree.get_root()->add_child(std::make_unique<Node>("Other"));
    const uint64_t before = tree.get_group_changes();
    EXPECT_EQ(DayNight::find(&tree, kept, searched_at), nullptr);
    EXPECT_EQ(searched_at, before) << "no group changed: nothing to search";
    other->add_to_group("elsewhere");
    EXPECT_NE(tree.get_group_changes(), before);
    auto* night = tree.get_root()->add_child(std::make_unique<DayNight>());
    EXPECT_EQ(DayNight::find(&tree, kept, searched_at), night);
    EXPECT_EQ(kept.get(), night);
    // No tree is needed while the kept handle is alive; compare the null result without a handle.
    EXPECT_EQ(DayNight::find(nullptr, kept, searched_at), night) << "the handle answers while it holds";
}

TEST_F(DayNightTest, FlickerStaysInItsBoundsAndLampsStartApart) {
    ScriptedRng rng{0.25, 0.75};
    // The lamps draw their starting flicker time from the global generator: 0.25 and 0.75 become
    // 25 and 75. The generator is local to this test, so the global pointer is cleared before it
    // can dangle.
    Rng::set_global(&rng);
    auto* a = tree.get_root()->add_child(std::make_unique<NightLight>("A"));
    auto* b = tree.get_root()->add_child(std::make_unique<NightLight>("B"));
    Rng::set_global(nullptr);
    EXPECT_DOUBLE_EQ(a->get_flicker_time(), 25.0);
    EXPECT_DOUBLE_EQ(b->get_flicker_time(), 75.0);
    server_at_cycle(0.875);
    struct Case {
        double flicker, lo, hi;
    };
    // The factor is 1 + (sin 11t + sin 23t) / 2 x flicker, so within 1 +- flicker; never below 0.
    const Case cases[] = {{0.0, 1.0, 1.0}, {0.2, 0.8, 1.2}, {1.5, 0.0, 2.5}};
    for (const Case& c : cases) {
        a->flicker = c.flicker;
        double lo = 10.0, hi = -10.0;
        // Six seconds of small steps sample both sine waves over many periods, enough to come near
        // the extremes.
        for (int i = 0; i < 600; ++i) {
            tree.step(0.01);
            lo = std::min(lo, a->energy);
            hi = std::max(hi, a->energy);
        }
        EXPECT_GE(lo, c.lo - 1e-9) << c.flicker;
        EXPECT_LE(hi, c.hi + 1e-9) << c.flicker;
        if (c.flicker > 0.0) {
            // The full span is twice the flicker, so more than half of it must be seen; a lamp
            // stuck at 1 would pass the bounds alone.
            EXPECT_GT(hi - lo, c.flicker) << "it does flicker";
        }
    }
    EXPECT_NE(a->energy, b->energy) << "b is steady, a flickers";
    EXPECT_DOUBLE_EQ(b->get_flicker_time(), 75.0) << "a steady light's flicker clock stands still";
}

}  // namespace
