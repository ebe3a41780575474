// The login backdrop: fitting and drifting the panorama, and the rising wisps.
#include "client/ui/login_backdrop.h"

#include <gtest/gtest.h>

#include "account_fixture.h"
#include "client/vfx/wisp_orb.h"
#include "platform/core/rng.h"
#include "platform/render/sprite_2d.h"

namespace {

class BackdropTest : public AccountScreenTest {
protected:
    // The generator goes in before the backdrop is added, because the wisps are already placed
    // when add returns and must have drawn from the script.
    LoginBackdrop* make_backdrop() {
        auto backdrop = std::make_unique<LoginBackdrop>();
        backdrop->set_rng(&rng);
        return add(std::move(backdrop));
    }
    std::vector<WispOrb*> wisps(LoginBackdrop* b) const {
        std::vector<WispOrb*> out;
        for (const auto& c : b->get_wisps()->get_children()) out.push_back(dynamic_cast<WispOrb*>(c.get()));
        return out;
    }
    ScriptedRng rng;
};

}  // namespace

TEST_F(BackdropTest, WithoutPanoramaOnlyLogsAndTheWispsStillFloat) {
    LoginBackdrop* b = make_backdrop();
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[LoginBackdrop] No panorama texture"));
    EXPECT_FALSE(b->is_drifting());
    const auto orbs = wisps(b);
    ASSERT_EQ(orbs.size(), 5u);
    for (size_t i = 0; i < orbs.size(); ++i) {
        ASSERT_NE(orbs[i], nullptr);
        // Five wisps take the three colours in turn: 0, 1, 2, 0, 1.
        EXPECT_EQ(orbs[i]->color, LoginBackdrop::WISP_COLORS[i % 3]);
        EXPECT_DOUBLE_EQ(orbs[i]->scale.x, 1.6);
    }
    // The scripted generator gives 0: placed anywhere means x = -0.1 w, y = 0.1 h.
    EXPECT_DOUBLE_EQ(orbs[0]->position.x, -128.0);
    EXPECT_DOUBLE_EQ(orbs[0]->position.y, 72.0);
    // In half a second the wisp goes 11 right and 17 up, so 22 and 34 pixels a second when the
    // generator gives 0.
    frame(0.5);
    EXPECT_NEAR(orbs[0]->position.x, -128.0 + 11.0, 1e-9);
    EXPECT_NEAR(orbs[0]->position.y, 72.0 - 17.0, 1e-9);
}

TEST_F(BackdropTest, AWispPastTheTopIsPlacedAgainBelowTheScreen) {
    LoginBackdrop* b = make_backdrop();
    WispOrb* orb = wisps(b)[0];
    // Rising 34 pixels a second, the wisp goes from -39 to -42.4 in the next tenth of a second,
    // which takes it past the top limit.
    orb->position = Vector2(100.0, -39.0);
    rng.push_real(0.5);  // x
    rng.push_real(0.5);  // y: 20 + 0.5 x 220 below the bottom edge
    frame(0.1);
    EXPECT_DOUBLE_EQ(orb->position.x, 0.4 * 1280.0);
    EXPECT_DOUBLE_EQ(orb->position.y, 720.0 + 130.0);

    orb->position = Vector2(1320.5, 300.0);  // past the right edge
    // Both scripted values are used up, so the generator gives 0 again and the wisp lands at 720 +
    // 20 = 740.
    frame(0.1);
    EXPECT_GE(orb->position.y, 740.0);
}

TEST_F(BackdropTest, PanoramaCoversTheScreenAndDriftsThenRestartsOnResize) {
    write_png(String(LoginBackdrop::PANORAMA_PATH), Image(400, 100, Color(0.2f, 0.3f, 0.4f)));
    LoginBackdrop* b = make_backdrop();
    EXPECT_EQ(logs.count_containing("No panorama texture"), 0u);
    Sprite2D* pano = b->get_panorama();
    // max(1280 / 400, 720 / 100) x 1.08
    const double scale = 7.2 * 1.08;
    // The height decides, as 7.2 beats 3.2, and the scale comes to 7.776. The picture is then
    // 3110.4 by 777.6, so it sits at y = -28.8 and its travel is 1280 - 3110.4 = -1830.4, negative
    // because it moves left.
    EXPECT_NEAR(pano->scale.x, scale, 1e-9);
    EXPECT_NEAR(pano->position.y, (720.0 - 100.0 * scale) / 2.0, 1e-9);
    EXPECT_NEAR(b->get_travel(), 1280.0 - 400.0 * scale, 1e-9);
    EXPECT_TRUE(b->is_drifting());
    EXPECT_DOUBLE_EQ(pano->position.x, 0.0);

    // One way takes 70 seconds, so 105 is half way back and 140 completes the round.
    for (int i = 0; i < 70; ++i) frame(1.0);
    EXPECT_NEAR(pano->position.x, b->get_travel(), 1e-6);
    for (int i = 0; i < 35; ++i) frame(1.0);
    EXPECT_NEAR(pano->position.x, b->get_travel() / 2.0, 1e-6);  // half way back on the sine curve
    for (int i = 0; i < 35; ++i) frame(1.0);
    EXPECT_NEAR(pano->position.x, 0.0, 1e-6);
    frame(10.0);
    EXPECT_LT(pano->position.x, 0.0);  // for ever

    gui->set_viewport_size({640, 720});
    Gui::flush_layouts();
    // The resize comes in the middle of a drift and sends the picture back to its start, with a
    // new travel of 640 - 3110.4 = -2470.4.
    EXPECT_DOUBLE_EQ(pano->position.x, 0.0);
    EXPECT_NEAR(pano->scale.x, scale, 1e-9);  // the height still decides
    EXPECT_NEAR(b->get_travel(), 640.0 - 400.0 * scale, 1e-9);
    frame(1.0);
    EXPECT_LT(pano->position.x, 0.0);
}

TEST_F(BackdropTest, ThePanoramaIsLetGoWhenTheBackdropGoes) {
    write_png(String(LoginBackdrop::PANORAMA_PATH), Image(400, 100, Color(0.2f, 0.3f, 0.4f)));
    LoginBackdrop* b = make_backdrop();
    // A weak reference does not keep the texture alive, so it expires only when no other owner is
    // left. It has to be taken before the backdrop is freed, since `b` may not be used after that.
    std::weak_ptr<Texture> panorama = b->get_panorama()->get_texture();
    ASSERT_FALSE(panorama.expired());
    b->queue_free();
    frame(0.1);
    EXPECT_TRUE(panorama.expired());
}

TEST(WispOrb, HoversAboutItsPositionAndGlowsInItsColour) {
    SceneTree tree;
    ScriptedRng rng{0.0};
    auto orb = std::make_unique<WispOrb>();
    orb->set_rng(&rng);
    WispOrb* o = tree.get_root()->add_child(std::move(orb));
    EXPECT_EQ(o->get_body_offset(), Vector2(0.0, 0.0));
    tree.step(0.5);
    // With a phase of 0 the angles are 0.5 x 1.3 = 0.65 and 0.5 x 2.1 = 1.05, and rounding to
    // whole pixels gives (6, 5).
    EXPECT_EQ(o->get_body_offset(),
              Vector2(std::round(std::sin(0.65) * 10.0), std::round(std::sin(1.05) * 6.0)));
    o->set_color(Color(0.0f, 0.0f, 1.0f));
    // The core is the colour moved 0.55 of the way to white: red rises from 0 to 0.55, while blue
    // is already full.
    EXPECT_NEAR(o->get_core_color().r, 0.55f, 1e-6);
    EXPECT_NEAR(o->get_core_color().b, 1.0f, 1e-6);
    o->set_glow(-2.0);
    EXPECT_DOUBLE_EQ(o->get_glow(), 0.0);
}
