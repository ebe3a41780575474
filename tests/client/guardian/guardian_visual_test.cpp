// The guardian wisp: following the avatar, each reaction's timing and end state, reactions that
// overlap, and the glow as it lands on screen.
#include "client/guardian/guardian_visual.h"

#include <gtest/gtest.h>

#include <functional>

#include "../ui/account_fixture.h"
#include "client/vfx/wisp_orb.h"
#include "platform/core/rng.h"
#include "platform/render/cpu_particles_2d.h"
#include "platform/render/sprite_2d.h"
#include "render/render_fixture.h"

namespace {

class GuardianTest : public AccountScreenTest {
protected:
    GuardianTest() {
        avatar = add(std::make_unique<Sprite2D>("Avatar"));
        avatar->position = Vector2(100.0, 100.0);
        auto g = std::make_unique<GuardianVisual>();
        g->get_orb()->set_rng(&rng);
        guardian = add(std::move(g));
        guardian->setup(avatar);
    }
    double glow() const { return guardian->get_orb()->get_glow(); }
    Color color() const { return guardian->get_orb()->color; }
    // Steps the clock in small frames up to `seconds` from now.
    void run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.01) frame(std::min(0.01, seconds - t));
    }
    static bool near(Color a, Color b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    }
    ScriptedRng rng;
    Sprite2D* avatar = nullptr;
    GuardianVisual* guardian = nullptr;
};

}  // namespace

TEST_F(GuardianTest, FollowsTheAvatarAndStaysWhereItStoodOnceTheAvatarIsFreed) {
    EXPECT_EQ(color(), GuardianVisual::BASE_COLOR);
    EXPECT_DOUBLE_EQ(glow(), 1.0);
    frame();
    EXPECT_EQ(guardian->position, Vector2(124.0, 88.0));
    avatar->position = Vector2(300.0, 40.0);
    frame();
    EXPECT_EQ(guardian->position, Vector2(324.0, 28.0));
    avatar->queue_free();
    frame();
    frame();
    EXPECT_EQ(guardian->position, Vector2(324.0, 28.0));
}

TEST_F(GuardianTest, GlowReactionsRiseAndSettleOnTime) {
    struct Probe {
        double at;
        double glow;
    };
    struct Case {
        const char* name;
        std::function<void(GuardianVisual&)> react;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"absorb",
         [](GuardianVisual& g) { g.absorb_sparkle(); },
         {{0.1, 2.0}, {0.25, 1.5}, {0.4, 1.0}, {1.0, 1.0}}},
        {"altar", [](GuardianVisual& g) { g.altar_restore_flash(); }, {{0.05, 2.5}, {0.45, 1.0}}},
        {"will",
         &GuardianVisual::will_empty_flicker,
         {{0.15, 0.35}, {0.3, 1.0}, {0.45, 0.35}, {0.75, 0.35}, {0.9, 1.0}, {2.0, 1.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        guardian->set_dampened(false);
        c.react(*guardian);
        double now = 0.0;
        for (const Probe& p : c.probes) {
            run(p.at - now);
            now = p.at;
            EXPECT_NEAR(glow(), p.glow, 1e-6) << "at " << p.at;
        }
    }
    // The empty-Will colour stays after the flicker; the altar gives the base colour back.
    EXPECT_EQ(color(), GuardianVisual::EMPTY_WILL_COLOR);
    guardian->altar_restore_flash();
    EXPECT_EQ(color(), GuardianVisual::BASE_COLOR);
}

TEST_F(GuardianTest, BuffColoursStayAndDampeningHoldsTheGlowLow) {
    guardian->buff_glow(0);
    EXPECT_EQ(color(), GuardianVisual::buff_color(0));
    run(5.0);
    EXPECT_EQ(color(), Color(1.0f, 0.85f, 0.2f));
    guardian->set_dampened(true);
    EXPECT_DOUBLE_EQ(glow(), 0.35);
    EXPECT_EQ(color(), Color(0.55f, 0.58f, 0.62f));
    guardian->buff_glow(1);
    EXPECT_EQ(color(), Color(0.3f, 1.0f, 0.4f));
    EXPECT_DOUBLE_EQ(glow(), 0.35);
    guardian->buff_glow(2);
    EXPECT_EQ(color(), Color(0.3f, 0.6f, 1.0f));
    guardian->buff_glow(7);
    EXPECT_EQ(color(), GuardianVisual::BASE_COLOR);
    guardian->buff_glow(2);
    guardian->buff_glow_reset();
    EXPECT_EQ(color(), GuardianVisual::BASE_COLOR);
    // An animated reaction lifts the dampened glow; turning the dampener off restores it.
    guardian->absorb_sparkle();
    run(0.5);
    EXPECT_NEAR(glow(), 1.0, 1e-6);
    guardian->set_dampened(true);
    guardian->set_dampened(false);
    EXPECT_DOUBLE_EQ(glow(), 1.0);
    EXPECT_EQ(color(), GuardianVisual::BASE_COLOR);
}

TEST_F(GuardianTest, AShudderShakesTheOrbInsideTheFollowingWispAndFlashesWhite) {
    frame();
    guardian->damage_shudder();
    WispOrb* orb = guardian->get_orb();
    run(0.05);
    EXPECT_NEAR(orb->position.x, 4.0, 1e-6);
    EXPECT_TRUE(near(color(), Color(1, 1, 1)));
    run(0.05);
    EXPECT_NEAR(orb->position.x, -4.0, 1e-6);
    EXPECT_EQ(guardian->position, Vector2(124.0, 88.0));  // the follow holds the wisp itself
    // A second shock mid-shake starts over from rest.
    guardian->damage_shudder();
    EXPECT_DOUBLE_EQ(orb->position.x, 0.0);
    run(0.15);
    EXPECT_NEAR(orb->position.x, 0.0, 1e-6);
    run(0.1);
    EXPECT_TRUE(near(color(), GuardianVisual::BASE_COLOR));
}

TEST_F(GuardianTest, OverlappingReactionsLeaveTheLatestInCharge) {
    guardian->spell_pulse("bolt");
    EXPECT_EQ(color(), GuardianVisual::SPELL_COLOR);
    EXPECT_DOUBLE_EQ(glow(), 1.8);
    run(0.1);
    // A buff mid-pulse keeps its colour; the pulse's glow still settles.
    guardian->buff_glow(0);
    run(0.5);
    EXPECT_EQ(color(), GuardianVisual::buff_color(0));
    EXPECT_NEAR(glow(), 1.0, 1e-6);
    // A sparkle during the flicker takes the glow over and ends it at 1.
    guardian->will_empty_flicker();
    run(0.1);
    guardian->absorb_sparkle();
    run(0.1);
    EXPECT_NEAR(glow(), 2.0, 1e-6);
    run(1.0);
    EXPECT_NEAR(glow(), 1.0, 1e-6);
    EXPECT_EQ(color(), GuardianVisual::EMPTY_WILL_COLOR);
}

// The glow reaches the screen: past 1 the orb's soft edge brightens beyond its clamped colour.
TEST(GuardianPixels, AFlashBrightensTheOrbAdditively) {
    Offscreen off({64, 64});
    ASSERT_TRUE(off.ok);
    TextureCache::clear();
    SceneTree tree;
    ScriptedRng rng;
    auto g = std::make_unique<GuardianVisual>();
    g->get_orb()->set_rng(&rng);
    g->get_orb()->hover = Vector2();
    GuardianVisual* guardian = tree.get_root()->add_child(std::move(g));
    guardian->setup(nullptr);
    guardian->position = Vector2(32.0, 32.0);
    tree.step(0.0);
    guardian->get_orb()->get_motes()->set_emitting(false);
    // 6 px from the centre, where the soft disc is about a quarter opaque.
    const float soft_red = off.frame(tree.get_root()).get_pixel(38, 32).r;
    const float core_red = 0.4f + 0.6f * 0.55f;  // the base colour whitened 55 %
    const float alpha = soft_red / core_red;
    EXPECT_GT(alpha, 0.15f);
    EXPECT_LT(alpha, 0.3f);
    guardian->get_orb()->set_glow(2.5);
    const float lit = off.frame(tree.get_root()).get_pixel(38, 32).r;
    // Clamped at 1 alone it would be `alpha`; the excess over 1 is added at the same alpha.
    EXPECT_NEAR(lit, alpha * 2.5f * core_red, 0.03f);
    EXPECT_GT(lit, alpha + 0.1f);
    TextureCache::clear();
}
