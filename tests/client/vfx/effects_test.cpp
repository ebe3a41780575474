// One-shot effects with the clock stepped: the click marker's frames, the beam's hold, fade and
// sweep, the eye orb's hover and flight, and the item popup's rise.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../ui/account_fixture.h"
#include "client/vfx/click_marker.h"
#include "client/vfx/enemy_beam.h"
#include "client/vfx/eye_orb.h"
#include "client/vfx/item_popup.h"
#include "client/vfx/turnable.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/label_2d.h"
#include "platform/render/line_2d.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture.h"

namespace {

class EffectsTest : public AccountScreenTest {
protected:
    void run(double seconds, double dt = 0.01) {
        const int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i) frame(dt);
    }
    template <typename T>
    T* make(NodeRef<T>& ref) {
        T* raw = add(std::make_unique<T>());
        ref = raw;
        return raw;
    }
};

// A stand-in enemy view that records where it was told to face.
class FakeEnemy : public Node2D, public Turnable {
public:
    FakeEnemy() : Node2D("Enemy") {}
    void turn_to(Vector2 p) override { faced.push_back(p); }
    std::vector<Vector2> faced;
};

constexpr double TAU = 2.0 * std::numbers::pi;

}  // namespace

TEST_F(EffectsTest, AClickMarkerPlaysItsSheetOnceThenGoes) {
    NodeRef<ClickMarker> ref;
    ClickMarker* marker = make(ref);
    marker->walk_texture = Texture::from_image(Image(64, 16), "walk");
    marker->action_texture = Texture::from_image(Image(96, 16), "action");
    marker->setup(Vector2(50, 60), true);
    EXPECT_EQ(marker->position, Vector2(50, 60));
    EXPECT_EQ(marker->get_texture(), marker->action_texture);
    EXPECT_EQ(marker->get_hframes(), 6);
    frame(0.05);
    EXPECT_EQ(marker->get_frame(), 0);
    frame(0.1);
    EXPECT_EQ(marker->get_frame(), 1);
    run(0.4);
    EXPECT_EQ(marker->get_frame(), 5);
    EXPECT_TRUE(ref.get());
    run(0.1);
    frame();
    EXPECT_FALSE(ref.get());

    marker = make(ref);
    marker->walk_texture = Texture::from_image(Image(64, 16), "walk");
    marker->setup(Vector2(), false);
    EXPECT_EQ(marker->get_hframes(), 4);
    run(0.41);
    EXPECT_FALSE(ref.get());
}

TEST_F(EffectsTest, AStraightBeamHoldsItsLoopThenFadesAndGoes) {
    NodeRef<EnemyBeam> ref;
    EnemyBeam* beam = make(ref);
    beam->setup(Vector2(100, 100), Vector2(200, 150));
    EXPECT_EQ(beam->position, Vector2(100, 100));
    EXPECT_EQ(beam->get_line()->points, (std::vector<Vector2>{Vector2(), Vector2(100, 50)}));
    EXPECT_EQ(beam->get_impact()->position, Vector2(100, 50));
    EXPECT_EQ(beam->get_impact()->get_animation(), "loop");
    EXPECT_TRUE(logs.has("[TextureCache] Texture not found: assets/vfx/beam_0.png"));
    EXPECT_TRUE(logs.has("[TextureCache] Texture not found: assets/vfx/beam_fade_3.png"));
    const std::pair<double, int> loop[] = {{0.05, 0}, {0.07, 1}, {0.13, 2}, {0.19, 3}, {0.26, 0}};
    double now = 0.0;
    for (const auto& [at, index] : loop) {
        run(at - now);
        now = at;
        EXPECT_EQ(beam->get_texture_index(), index) << at;
    }
    run(0.45 - now);  // the hold is over
    EXPECT_TRUE(beam->is_fading());
    EXPECT_EQ(beam->get_impact()->get_animation(), "fade");
    run(0.2);
    EXPECT_EQ(beam->get_texture_index(), 2);
    run(0.11);
    frame();
    EXPECT_FALSE(ref.get());
}

TEST_F(EffectsTest, ASweepTurnsOnceRoundEndingAtTheNearestEndPoint) {
    auto* enemy = add(std::make_unique<FakeEnemy>());
    enemy->position = Vector2(320, 320);
    const Vector2 centre(320, 298);  // the mouth is 22 px above the enemy
    // 16 ends, each 100 px out from the centre at its angle, except the one straight below at 40.
    std::vector<Vector2> ends;
    for (int i = 0; i < 16; ++i) {
        const double a = TAU * i / 16;
        const double reach = i == 4 ? 40.0 : 100.0;
        ends.push_back(centre + Vector2(std::cos(a), std::sin(a)) * reach);
    }
    NodeRef<EnemyBeam> ref;
    EnemyBeam* beam = make(ref);
    beam->sweep(enemy, 0.0, 1, 4.8, ends);
    EXPECT_DOUBLE_EQ(beam->get_hold(), 4.8);
    EXPECT_NEAR(beam->position.x, 336.0, 1e-9);  // 16 px out along angle 0
    EXPECT_NEAR(beam->get_line()->points[1].x, 84.0, 1e-9);
    ASSERT_EQ(enemy->faced.size(), 1u);
    EXPECT_NEAR(enemy->faced[0].x, 384.0, 1e-9);
    EXPECT_EQ(beam->z_index, EnemyBeam::LAYER_FRONT);

    // A quarter turn clockwise (1.2 s) points straight down, at the short end.
    run(1.2);
    EXPECT_NEAR(beam->get_angle(), TAU / 4.0, 0.02);
    EXPECT_NEAR(beam->get_line()->points[1].length(), 24.0, 0.5);
    // Between two ends the nearer one counts: at 1/32 of a turn past the short one it still rules.
    run(0.14);
    EXPECT_NEAR(beam->get_line()->points[1].length(), 24.0, 0.5);
    run(0.06);
    EXPECT_NEAR(beam->get_line()->points[1].length(), 84.0, 0.5);
    // Pointing up the screen the beam goes behind the enemy.
    run(2.2);
    EXPECT_NEAR(beam->get_angle(), TAU * 0.75, 0.02);
    EXPECT_EQ(beam->z_index, EnemyBeam::LAYER_BEHIND);
    run(1.21);
    EXPECT_NEAR(beam->get_angle(), TAU, 0.02);
    EXPECT_TRUE(beam->is_fading());
    run(0.31);
    EXPECT_FALSE(ref.get());

    // Counter-clockwise for a negative direction; a sweep too short is held 0.1 s.
    beam = make(ref);
    beam->sweep(enemy, 1.0, -1, 0.02, ends);
    EXPECT_DOUBLE_EQ(beam->get_hold(), 0.1);
    run(0.05);
    EXPECT_NEAR(beam->get_angle(), 1.0 - TAU * 0.5, 1e-9);
    // The enemy leaves: the beam keeps its last aim and still ends on time.
    enemy->queue_free();
    frame(0.01);
    const double last = beam->get_angle();
    run(0.03);
    EXPECT_DOUBLE_EQ(beam->get_angle(), last);
    run(0.35);
    EXPECT_FALSE(ref.get());
}

TEST_F(EffectsTest, AHoveringEyeOrbFadesAtTheEndOfItsLifeAndAFlyingOneBurstsOnArrival) {
    NodeRef<EyeOrb> ref;
    EyeOrb* orb = make(ref);
    orb->hover(Vector2(10, 10), 0.05);  // at least 0.1 s
    EXPECT_DOUBLE_EQ(orb->get_life(), 0.1);
    EXPECT_EQ(orb->get_sprite()->get_animation(), "spawn");
    run(0.05);
    EXPECT_NEAR(orb->modulate.a, 0.25, 1e-6);
    run(0.04);
    EXPECT_TRUE(ref.get());
    run(0.02);
    EXPECT_FALSE(ref.get());

    orb = make(ref);
    orb->hover(Vector2(10, 10), 2.0);
    run(0.3);  // spawn (3 frames at 12 fps) is over
    EXPECT_EQ(orb->get_sprite()->get_animation(), "loop");
    EXPECT_FLOAT_EQ(orb->modulate.a, 1.0f);

    orb = make(ref);
    orb->fly(Vector2(0, 0), Vector2(0, 130));
    EXPECT_EQ(orb->get_sprite()->get_animation(), "loop");
    run(0.25);
    EXPECT_NEAR(orb->position.y, 65.0, 1e-6);
    run(0.26);
    EXPECT_TRUE(orb->has_landed());
    EXPECT_EQ(orb->position, Vector2(0, 130));
    EXPECT_EQ(orb->get_sprite()->get_animation(), "impact");
    EXPECT_TRUE(ref.get());
    run(0.3);
    EXPECT_FALSE(ref.get());
}

TEST_F(EffectsTest, AnItemPopupRisesFadesLateAndGoes) {
    NodeRef<ItemPopup> ref;
    ItemPopup* popup = make(ref);
    popup->position = Vector2(40, 100);
    popup->show_gain(nullptr, "+1 Logs");
    EXPECT_FALSE(popup->get_icon()->is_visible());
    EXPECT_EQ(popup->get_label()->text, "+1 Logs");
    run(0.65);
    EXPECT_LT(popup->position.y, 100.0 - 15.0);  // eased out: more than half the rise at half time
    EXPECT_FLOAT_EQ(popup->modulate.a, 1.0f);
    run(0.13);  // 0.78 s: the fade begins
    EXPECT_NEAR(popup->modulate.a, 1.0, 1e-3);
    run(0.26);
    EXPECT_NEAR(popup->modulate.a, 0.5, 0.03);
    run(0.25);
    EXPECT_NEAR(popup->position.y, 70.0, 0.01);
    EXPECT_LT(popup->modulate.a, 0.05f);
    run(0.02);
    EXPECT_FALSE(ref.get());

    popup = make(ref);
    popup->show_gain(Texture::from_image(Image(8, 8), "icon"), "+2 Ore");
    EXPECT_TRUE(popup->get_icon()->is_visible());
}
