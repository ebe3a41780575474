// The wisp orb: its trail of past body positions, colour through core, motes and trail, and glow.
#include "client/vfx/wisp_orb.h"

#include <gtest/gtest.h>

#include "../ui/account_fixture.h"
#include "platform/core/rng.h"
#include "platform/render/cpu_particles_2d.h"
#include "platform/render/gradient.h"
#include "platform/render/line_2d.h"
#include "platform/render/sprite_2d.h"

namespace {

class WispOrbTest : public AccountScreenTest {
protected:
    WispOrb* make(Vector2 at = {100.0, 100.0}) {
        auto orb = std::make_unique<WispOrb>();
        orb->set_rng(&rng);
        orb->position = at;
        return add(std::move(orb));
    }
    ScriptedRng rng;
};

}  // namespace

TEST_F(WispOrbTest, TheTrailRecordsTheBodyEveryStepNewestFirstAndStaysInTheWorld) {
    WispOrb* orb = make();
    orb->hover = Vector2(0.0, 0.0);  // the body rests on the orb
    EXPECT_TRUE(orb->get_trail_points().empty());
    frame(0.02);
    EXPECT_TRUE(orb->get_trail_points().empty());
    frame(0.02);  // 0.04 s: one step
    ASSERT_EQ(orb->get_trail_points().size(), 1u);
    orb->position = Vector2(140.4, 100.0);
    frame(0.03);
    ASSERT_EQ(orb->get_trail_points().size(), 2u);
    EXPECT_EQ(orb->get_trail_points()[0], Vector2(140.0, 100.0));  // rounded
    EXPECT_EQ(orb->get_trail_points()[1], Vector2(100.0, 100.0));
    // The line is drawn in the orb's space: the old point lies 40 px behind the moved orb.
    const Line2D* trail = orb->get_trail();
    ASSERT_EQ(trail->points.size(), 2u);
    EXPECT_NEAR(trail->points[1].x, -40.4, 1e-9);
    for (int i = 0; i < 60; ++i) frame(0.03);
    EXPECT_EQ(orb->get_trail_points().size(), static_cast<size_t>(WispOrb::TRAIL_POINTS));
    orb->clear_trail();
    EXPECT_TRUE(orb->get_trail_points().empty());
    EXPECT_TRUE(orb->get_trail()->points.empty());
}

TEST_F(WispOrbTest, ColourTintsCoreMotesAndTrailOfEachOrbAlone) {
    WispOrb* a = make();
    WispOrb* b = make();
    a->set_color(Color(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(a->get_core()->modulate, Color(0.55f, 0.55f, 1.0f));
    EXPECT_NEAR(a->get_motes()->color.r, 0.3f, 1e-6);
    const auto& gradient = a->get_trail()->gradient;
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->sample(0.0), Color(0.0f, 0.0f, 1.0f, 0.9f));
    EXPECT_EQ(gradient->sample(1.0), Color(0.0f, 0.0f, 1.0f, 0.0f));
    // Each orb tints a gradient of its own.
    EXPECT_NE(b->get_trail()->gradient, gradient);
    EXPECT_EQ(b->get_trail()->gradient->sample(0.0), Color(0.55f, 0.88f, 1.0f, 0.9f));
}

TEST_F(WispOrbTest, GlowMultipliesBodyAndTrailAndATrailWithoutGradientIsLogged) {
    auto made = std::make_unique<WispOrb>();
    made->set_rng(&rng);
    made->get_trail()->gradient.reset();
    made->set_glow(1.8);  // before it is ready: applied on entering
    WispOrb* orb = add(std::move(made));
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[WispOrb] Trail has no Gradient — the trail won't fade or tint"));
    EXPECT_EQ(orb->get_body()->modulate, Color(1.8f, 1.8f, 1.8f, 1.0f));
    EXPECT_EQ(orb->get_trail()->modulate, Color(1.8f, 1.8f, 1.8f, 1.0f));
    orb->set_color(Color(1, 0, 0));  // no gradient to tint: nothing breaks
    orb->set_glow(-1.0);
    EXPECT_EQ(orb->get_body()->modulate, Color(0.0f, 0.0f, 0.0f, 1.0f));
}
