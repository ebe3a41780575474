// Timers and tweens on the stepped clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/node_2d.h"
#include "platform/core/scene_tree.h"
#include "platform/core/timer.h"
#include "platform/core/tween.h"

// Drives timers and tweens by calling SceneTree::step with a chosen delta, so elapsed time can be
// summed by hand and no test waits for the real clock. Callbacks write into locals that are
// checked between steps. Apart from a single 0.1, the step lengths are values that binary floating
// point holds exactly, so sums meet their deadlines without rounding.
TEST(Timer, OneShotAndRepeating) {
    SceneTree tree;
    auto* once = tree.get_root()->add_child(std::make_unique<Timer>());
    once->one_shot = true;
    int once_fired = 0;
    once->timeout.connect([&] { ++once_fired; });
    once->start(1.0);
    auto* rep = tree.get_root()->add_child(std::make_unique<Timer>());
    rep->wait_time = 0.5;
    int rep_fired = 0;
    rep->timeout.connect([&] { ++rep_fired; });
    rep->start();
    // The one-shot expires at 1.0 s and stays stopped, while the repeating timer fires at 0.5,
    // 1.0, 1.5, 2.0 and 2.5 s.
    for (int i = 0; i < 10; ++i) tree.step(0.25);  // 2.5 s
    EXPECT_EQ(once_fired, 1);
    EXPECT_TRUE(once->is_stopped());
    EXPECT_EQ(rep_fired, 5);
}

TEST(Timer, NeverFiresAfterOwnerIsFreed) {
    SceneTree tree;
    Node* owner = tree.get_root()->add_child(std::make_unique<Node>("owner"));
    auto* child_timer = owner->add_child(std::make_unique<Timer>());
    int fired = 0;
    child_timer->timeout.connect([&] { ++fired; });
    child_timer->start(0.5);
    // Passing owner ties this tree timer to the node, so it must die with it. The one created
    // below has no such tie and still fires.
    tree.create_timer(
        0.5, [&] { ++fired; }, owner);
    int unbound = 0;
    tree.create_timer(0.5, [&] { ++unbound; });
    owner->queue_free();
    // Stops short of the 0.5 s deadline, so the queued free takes effect before a timer is due.
    // The next step passes the deadline.
    tree.step(0.1);
    tree.step(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(unbound, 1);
}

TEST(Tween, CurveValuesAtSamplePoints) {
    using T = Tween::Trans;
    using E = Tween::Ease;
    struct Case {
        T trans;
        E ease;
        double t, expected;
    };
    // The values follow from the curves' formulas: QUAD IN_OUT at 0.25 is 2 * 0.25^2 = 0.125, and
    // CUBIC IN_OUT at 0.75 is 1 - 4 * 0.25^3 = 0.9375. BACK and ELASTIC overshoot, so results must
    // not be clamped to 0..1.
    const Case cases[] = {
        {T::LINEAR, E::IN, 0.3, 0.3},
        {T::SINE, E::IN, 0.5, 1.0 - 0.7071067811865476},
        {T::SINE, E::OUT, 0.5, 0.7071067811865476},
        {T::SINE, E::IN_OUT, 0.25, 0.14644660940672624},
        {T::QUAD, E::IN, 0.5, 0.25},
        {T::QUAD, E::OUT, 0.5, 0.75},
        {T::QUAD, E::IN_OUT, 0.25, 0.125},
        {T::CUBIC, E::IN, 0.5, 0.125},
        {T::CUBIC, E::OUT, 0.5, 0.875},
        {T::CUBIC, E::IN_OUT, 0.75, 0.9375},
        {T::BACK, E::IN, 0.5, -0.0876975},
        {T::BACK, E::OUT, 0.5, 1.0876975},
        {T::ELASTIC, E::OUT, 0.5, 1.015625},
        {T::ELASTIC, E::IN, 0.5, -0.015625},
        {T::ELASTIC, E::OUT, 1.0, 1.0},
        {T::BACK, E::IN_OUT, 0.0, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Tween::interpolate(c.trans, c.ease, c.t), c.expected, 1e-6)
            << static_cast<int>(c.trans) << "/" << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Tween, SequenceThenParallelThenCallback) {
    SceneTree tree;
    auto* n = tree.get_root()->add_child(std::make_unique<Node2D>());
    double a = 0, b = 0;
    std::vector<double> at_callback;
    auto tw = n->create_tween();
    tw->tween_method([&](double v) { a = v; }, 0, 10, 1.0);
    tw->tween_method([&](double v) { b = v; }, 0, 4, 1.0);
    // parallel() puts this tweener in the same step as b's, so both start at 1.0 s. Without it the
    // position would wait for b to end.
    tw->parallel().tween_property<Vector2>([&] { return n->position; },
                                           [&](const Vector2& p) { n->position = p; }, Vector2{8, 0}, 0.5);
    tw->tween_callback([&] { at_callback = {a, b, n->position.x}; });
    bool finished = false;
    tw->finished.connect([&] { finished = true; });
    tree.step(0.5);
    EXPECT_DOUBLE_EQ(a, 5);
    EXPECT_DOUBLE_EQ(b, 0);
    // The step crosses the end of the first tweener and must carry the rest over: b = 4 * 0.25 =
    // 1, and x = 8 * 0.25 / 0.5 = 4.
    tree.step(0.75);  // 0.25 into the second step
    EXPECT_DOUBLE_EQ(a, 10);
    EXPECT_DOUBLE_EQ(b, 1);
    EXPECT_DOUBLE_EQ(n->position.x, 4);
    EXPECT_FALSE(finished);
    // Runs past 2.0 s, where b, the longer of the pair, ends. The callback must see the final
    // values, not those of the step before.
    tree.step(1.0);
    EXPECT_EQ(at_callback, (std::vector<double>{10, 4, 8}));
    EXPECT_TRUE(finished);
    EXPECT_FALSE(tw->is_valid());
}

TEST(Tween, KillStopsAndBoundNodeFreeKills) {
    SceneTree tree;
    auto* n = tree.get_root()->add_child(std::make_unique<Node>());
    double v = 0;
    auto tw = n->create_tween();
    tw->tween_method([&](double x) { v = x; }, 0, 1, 1.0);
    tree.step(0.5);
    tw->kill();
    // Would bring v to 1 if the killed tween still ran.
    tree.step(0.5);
    EXPECT_DOUBLE_EQ(v, 0.5);

    double w = 0;
    auto tw2 = n->create_tween();
    tw2->tween_method([&](double x) { w = x; }, 0, 1, 1.0);
    tree.step(0.25);
    n->queue_free();
    // A zero step lets the queued free happen without moving the tween on, so w stays at 0.25.
    tree.step(0.0);
    tree.step(0.5);
    EXPECT_DOUBLE_EQ(w, 0.25);
    EXPECT_FALSE(tw2->is_valid());
}

TEST(Tween, LoopsRepeatAndIntervalsDelay) {
    SceneTree tree;
    int calls = 0;
    auto tw = tree.create_tween();
    tw->set_loops(3);
    tw->tween_interval(0.5);
    tw->tween_callback([&] { ++calls; });
    // One pass takes 0.5 s, so three loops end at 1.5 s. Running on to 2.5 s would give five calls
    // if the loop count were ignored.
    for (int i = 0; i < 10; ++i) tree.step(0.25);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(tw->is_valid());
}
