// CPU particles on the stepped clock: emission over the lifetime, motion, one-shot finish.
#include "platform/render/cpu_particles_2d.h"

#include <gtest/gtest.h>

#include "platform/core/rng.h"
#include "platform/core/scene_tree.h"
#include "render_fixture.h"

namespace {
// Every draw in the middle of its range: no spread, mid speed.
class HalfRng : public Rng {
public:
    double randf() override { return 0.5; }
    int64_t randi_range(int64_t lo, int64_t) override { return lo; }
};
}  // namespace

TEST(CpuParticles2D, EmitsOverItsLifetimeAndRecyclesParticles) {
    SceneTree tree;
    HalfRng rng;
    auto* p = tree.get_root()->add_child(std::make_unique<CpuParticles2D>("Sparks"));
    p->rng = &rng;
    p->set_amount(10);
    p->lifetime = 1.0;
    p->gravity = Vector2();
    p->restart();
    tree.step(0.05);
    EXPECT_EQ(p->get_alive_count(), 1);
    tree.step(0.5);
    EXPECT_EQ(p->get_alive_count(), 6);
    for (int i = 0; i < 20; ++i) tree.step(0.1);
    EXPECT_EQ(p->get_alive_count(), 10);  // steady state: one dies as one is born
}

TEST(CpuParticles2D, ParticlesMoveInWorldSpaceAndFallWithGravity) {
    SceneTree tree;
    HalfRng rng;
    auto* p = tree.get_root()->add_child(std::make_unique<CpuParticles2D>("Dust"));
    p->rng = &rng;
    p->set_amount(1);
    p->explosiveness = 1.0;
    p->lifetime = 10.0;
    p->direction = Vector2(0, -1);
    p->initial_velocity_min = p->initial_velocity_max = 100.0;
    p->gravity = Vector2(0, 100);
    p->scale_amount = 2.0;
    p->position = Vector2(50, 50);
    p->restart();
    tree.step(0.01);                  // born this step
    p->position = Vector2(500, 500);  // moving the emitter leaves the particle behind
    for (int i = 0; i < 50; ++i) tree.step(0.01);
    Recorder rec({1000, 1000});
    const auto& cmds = rec.draw(tree.get_root());
    ASSERT_EQ(cmds.size(), 1u);
    // Up at 100 px/s slowing by 100 px/s^2 for about 0.5 s: roughly 37 px above the start.
    EXPECT_NEAR(cmds[0].rect.get_center().x, 50, 1e-6);
    EXPECT_NEAR(cmds[0].rect.get_center().y, 50 - 37.5, 2.0);
    EXPECT_LT(cmds[0].color.a, 1.0f);  // fading with age
}

TEST(CpuParticles2D, OneShotFinishesOnceItsLastParticleDies) {
    SceneTree tree;
    auto* p = tree.get_root()->add_child(std::make_unique<CpuParticles2D>("Puff"));
    p->set_amount(5);
    p->lifetime = 0.5;
    p->one_shot = true;
    p->explosiveness = 1.0;
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    p->restart();
    tree.step(0.1);
    EXPECT_EQ(p->get_alive_count(), 5);
    for (int i = 0; i < 20; ++i) tree.step(0.1);
    EXPECT_EQ(p->get_alive_count(), 0);
    EXPECT_FALSE(p->is_emitting());
    EXPECT_EQ(finished, 1);
}
