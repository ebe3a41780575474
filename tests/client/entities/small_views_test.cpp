// The small entity views with the clock stepped: the axe's hops, the orb's bob and absorption,
// both homing projectiles (also with the target freed in flight), the ground item and the puff.
#include <gtest/gtest.h>

#include <cmath>

#include "../ui/account_fixture.h"
#include "client/entities/energy_axe.h"
#include "client/entities/energy_orb.h"
#include "client/entities/fireball_projectile.h"
#include "client/entities/ground_item.h"
#include "client/entities/smoke_puff.h"
#include "client/entities/spell_projectile.h"
#include "platform/render/cpu_particles_2d.h"
#include "platform/render/label_2d.h"
#include "platform/render/point_light_2d.h"
#include "platform/render/sprite_2d.h"
#include "platform/ui/hit_area_2d.h"

namespace {

// Puts each small view into the test tree, steps the clock by chosen amounts and compares
// positions, scales and signals with values worked out by hand. Most of these views free
// themselves when done, so view() pairs the raw pointer with a NodeRef that turns null at that
// moment, and the raw pointer must not be used afterwards. run() is for stretches where many
// frames matter, while a single frame() call checks an exact point on a path.
class SmallViewsTest : public AccountScreenTest {
protected:
    // Steps the clock in frames of `dt` for `seconds`.
    void run(double seconds, double dt = 1.0 / 60.0) {
        // The last frame is cut to what remains, so run(0.25, 0.1) steps 0.1, 0.1 and 0.05. The
        // small margin stops rounding from adding another frame.
        for (double t = 0.0; t < seconds - 1e-9; t += dt) frame(std::min(dt, seconds - t));
    }
    // The tree owns the view after add(); ref can be passed again for a second view and then
    // follows that one.
    template <typename T>
    T* view(std::unique_ptr<T> v, NodeRef<T>& ref) {
        T* raw = add(std::move(v));
        ref = raw;
        return raw;
    }
    Sprite2D* target_at(Vector2 p) {
        auto* s = add(std::make_unique<Sprite2D>("Target"));
        s->position = p;
        return s;
    }
};

}  // namespace

TEST_F(SmallViewsTest, TheAxeHopsFromTreeToTreeInOrderAndFreesItselfAfterTheLast) {
    NodeRef<EnergyAxe> ref;
    EnergyAxe* axe = view(std::make_unique<EnergyAxe>(), ref);
    std::vector<String> hits;
    // Connected before run() so that no hit can be missed.
    axe->tree_hit.connect([&hits](const String& id) { hits.push_back(id); });
    axe->run(Vector2(100, 100), {{"town:1:1", Vector2(132, 100), 0.0},
                                 {"town:2:5", Vector2(132, 164), 1.0},
                                 {"town:0:0", Vector2(68, 68), 2.0}});
    EXPECT_EQ(axe->position, Vector2(100, 100));
    // A hop takes 0.16 s whatever its length, so 0.08 s is the middle of the way from x = 100 to
    // 132.
    frame(0.08);
    EXPECT_NEAR(axe->position.x, 116.0, 1e-9);  // half way on a symmetric sine curve
    EXPECT_TRUE(hits.empty());
    frame(0.08);
    EXPECT_EQ(hits, std::vector<String>{"town:1:1"});
    EXPECT_EQ(axe->position, Vector2(132, 100));
    // The blade turns at 14 radians a second, and 0.16 s have passed.
    EXPECT_NEAR(axe->get_sprite()->rotation, 14.0 * 0.16, 1e-6);
    frame(0.16);
    EXPECT_EQ(hits, (std::vector<String>{"town:1:1", "town:2:5"}));
    frame(0.16);
    EXPECT_EQ(hits, (std::vector<String>{"town:1:1", "town:2:5", "town:0:0"}));
    // The last hit and the freeing are separate: one more frame passes before the axe is gone.
    frame();
    EXPECT_FALSE(ref.get());

    // With no trees it goes at once and strikes nothing.
    axe = view(std::make_unique<EnergyAxe>(), ref);
    axe->tree_hit.connect([&hits](const String& id) { hits.push_back(id); });
    axe->run(Vector2(10, 10), {});
    frame();
    EXPECT_FALSE(ref.get());
    // hits still holds the three from the first axe, so an unchanged size means the second struck
    // nothing.
    EXPECT_EQ(hits.size(), 3u);
}

TEST_F(SmallViewsTest, EnergyOrbsTakeTheirTierColourAndBobUntilAbsorbed) {
    const std::pair<int, Color> tiers[] = {
        {1, {1.0f, 1.0f, 1.0f}}, {2, {0.0f, 0.9f, 0.9f}}, {3, {0.2f, 0.9f, 0.2f}}, {4, {1.0f, 0.8f, 0.0f}},
        {5, {0.7f, 0.2f, 1.0f}}, {7, {1.0f, 1.0f, 1.0f}}, {0, {1.0f, 1.0f, 1.0f}},
    };
    // Tiers outside the table, here 0 and 7, fall back to white.
    for (const auto& [tier, colour] : tiers) EXPECT_EQ(EnergyOrb::tier_color(tier), colour) << tier;

    NodeRef<EnergyOrb> ref;
    EnergyOrb* orb = view(std::make_unique<EnergyOrb>(), ref);
    orb->setup(42, Vector2i(2, 3), 4);
    EXPECT_EQ(orb->get_orb_id(), 42);
    // The centre of tile (2, 3): 2 x 32 + 16 = 80 and 3 x 32 + 16 = 112.
    EXPECT_EQ(orb->position, Vector2(80, 112));
    PointLight2D* light = orb->get_light();
    EXPECT_EQ(light->color, Color(1.0f, 0.8f, 0.0f));
    ASSERT_TRUE(light->texture);
    EXPECT_EQ(light->texture->get_size(), Vector2i(64, 64));
    EXPECT_EQ(orb->get_particles()->color, Color(1.0f, 0.8f, 0.0f, 0.55f));
    frame(0.5);
    // After 0.5 s the bob, 4 px high at 2.5 radians a second, stands at sin(1.25); the light
    // pulses at its own rate of 3 radians a second.
    EXPECT_NEAR(orb->position.y, 112.0 + 4.0 * std::sin(1.25), 1e-9);
    EXPECT_NEAR(light->energy, 1.0 + 0.3 * std::sin(1.5), 1e-9);

    int arrived = 0;
    orb->play_absorb(Vector2(200, 112), [&arrived] { ++arrived; });
    // If this call took effect, the orb would turn towards x = 0 and the checks below would fail.
    orb->play_absorb(Vector2(0, 0), [&arrived] { ++arrived; });  // already on its way: ignored
    EXPECT_FALSE(orb->get_particles()->is_emitting());
    run(0.15, 0.01);
    EXPECT_GT(orb->position.x, 80.0);
    EXPECT_LT(orb->position.x, 200.0);
    EXPECT_EQ(arrived, 0);
    run(0.16, 0.01);
    EXPECT_EQ(arrived, 1);
    frame();
    EXPECT_FALSE(ref.get());
}

TEST_F(SmallViewsTest, ASpellProjectileHomesOnAMovingTargetAndLeavesWhenTheTargetGoes) {
    Sprite2D* target = target_at(Vector2(100, 0));
    NodeRef<SpellProjectile> ref;
    SpellProjectile* bolt = view(std::make_unique<SpellProjectile>(), ref);
    bolt->launch(Vector2(0, 0), target);
    Vector2 landed_at(-1, -1);
    // The bolt is gone by the time the test looks, so its last position is copied while it is
    // leaving the tree. The start value (-1, -1) would show that this never ran.
    bolt->tree_exiting.connect([bolt, &landed_at] { landed_at = bolt->position; });
    frame(0.25);
    // 200 px a second for 0.25 s.
    EXPECT_NEAR(bolt->position.x, 50.0, 1e-9);
    target->position = Vector2(50, 100);  // it turns after the target
    frame(0.25);
    EXPECT_NEAR(bolt->position.y, 50.0, 1e-9);
    frame(0.25);  // the last step lands it on the target, and it goes at the frame's end
    EXPECT_FALSE(ref.get());
    EXPECT_EQ(landed_at, Vector2(50, 100));

    target = target_at(Vector2(300, 0));
    bolt = view(std::make_unique<SpellProjectile>(), ref);
    bolt->launch(Vector2(0, 0), target);
    frame(0.1);
    target->queue_free();
    // About 280 px are left, or 1.4 s of flight, so a bolt gone within 0.5 s cannot have landed;
    // it left because its target did.
    run(0.5);
    EXPECT_FALSE(ref.get());
    EXPECT_EQ(logs.count_containing("[SpellProjectile] target freed before projectile arrived — cleaning up"),
              1u);
}

TEST_F(SmallViewsTest, AFireballGrowsFliesAndBurstsAtItsTargetsLastPlace) {
    Sprite2D* target = target_at(Vector2(100, 0));
    NodeRef<FireballProjectile> ref;
    FireballProjectile* ball = view(std::make_unique<FireballProjectile>(), ref);
    ball->launch(Vector2(0, 0), target);
    EXPECT_EQ(ball->get_phase(), FireballProjectile::CREATION);
    // Still forming after 0.09 s, with the core already past half of its final 0.8; by 0.19 s it
    // is travelling.
    run(0.09, 0.01);
    EXPECT_EQ(ball->position, Vector2(0, 0));  // no travel while it forms
    EXPECT_GT(ball->sprite("Core")->scale.x, 0.4);
    run(0.1, 0.01);
    EXPECT_EQ(ball->get_phase(), FireballProjectile::TRAVEL);
    EXPECT_FALSE(ball->sprite("CastFlash")->is_visible());
    EXPECT_NEAR(ball->sprite("Core")->scale.x, 0.8, 1e-9);
    EXPECT_NEAR(ball->sprite("InnerCore")->scale.x, 0.4, 1e-9);
    EXPECT_TRUE(ball->particles("EmberTrail")->is_emitting());
    run(0.2, 0.01);
    target->position = Vector2(100, 60);
    // One frame with the target still alive lets the ball note the new place. Freed before it, the
    // target would leave the ball with (100, 0).
    frame(0.01);
    target->queue_free();  // gone: it flies on to (100, 60)
    // Capped at 200 frames, 2 s, so that a ball which never arrives fails the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 200 && ball->get_phase() != FireballProjectile::IMPACT; ++i) frame(0.01);
    ASSERT_EQ(ball->get_phase(), FireballProjectile::IMPACT);
    EXPECT_EQ(ball->position, Vector2(100, 60));
    EXPECT_FALSE(ball->sprite("Core")->is_visible());
    EXPECT_FALSE(ball->particles("EmberTrail")->is_emitting());
    EXPECT_TRUE(ball->sprite("ImpactFlash")->is_visible());
    EXPECT_NEAR(ball->get_light()->energy, 2.5, 0.1);  // set to 2.5, already falling this frame
    run(0.3, 0.01);
    EXPECT_NEAR(ball->sprite("ImpactFlash")->scale.x, 2.2, 1e-9);
    EXPECT_NEAR(ball->get_light()->energy, 0.0, 1e-9);
    // After the flash the view waits for the longer-lived of its two emitters, so that embers in
    // the air are not cut off.
    const double linger =
        std::max(ball->particles("EmberTrail")->lifetime, ball->particles("ImpactEmbers")->lifetime);
    run(linger - 0.05, 0.01);
    EXPECT_TRUE(ref.get());
    run(0.1, 0.01);
    EXPECT_FALSE(ref.get());
}

TEST_F(SmallViewsTest, AGroundItemIsLabelledByNameAndCountAndAsksToBeLootedOncePerPress) {
    struct Case {
        const char* item;
        int quantity;
        const char* label;
    };
    const Case cases[] = {
        {"bronze_sword", 1, "Bronze Sword"},
        {"bronze_sword", 5, "Bronze Sword×5"},
        {"mystery_thing", 2, "mystery_thing×2"},
        {"bronze_sword", 0, "Bronze Sword"},
    };
    // The count shows from 2 up, so 0 and 1 both give the bare name, and an id without a catalogue
    // entry stands in for its own name.
    for (const Case& c : cases) EXPECT_EQ(GroundItem::label_for(c.item, c.quantity), c.label);

    GroundItem* item = add(std::make_unique<GroundItem>());
    item->setup(7, "bronze_sword", 5, Vector2i(2, 1));
    EXPECT_EQ(item->position, Vector2(72, 40));  // 8 px into the tile, not its centre
    EXPECT_EQ(item->get_label()->text, "Bronze Sword×5");
    EXPECT_EQ(item->item_id, "bronze_sword");
    EXPECT_EQ(item->quantity, 5);
    std::vector<int> asked;
    item->loot_requested.connect([&asked](int id) { asked.push_back(id); });
    const Vector2 centre = item->get_click_area()->get_global_position();
    // The click area sits 8 px further in than the item itself, which brings it to the middle of
    // the tile.
    EXPECT_EQ(centre, Vector2(80, 48));
    tree.push_input(InputEvent::mouse_button(centre, MouseButton::LEFT, true));
    EXPECT_TRUE(tree.is_input_handled());
    // The release, the right button and a press 40 px away must add nothing, leaving the one
    // request from the first press.
    tree.push_input(InputEvent::mouse_button(centre, MouseButton::LEFT, false));
    tree.push_input(InputEvent::mouse_button(centre, MouseButton::RIGHT, true));
    tree.push_input(InputEvent::mouse_button(centre, MouseButton::RIGHT, false));
    tree.push_input(InputEvent::mouse_button(centre + Vector2(40, 0), MouseButton::LEFT, true));
    EXPECT_EQ(asked, std::vector<int>{7});
}

TEST_F(SmallViewsTest, AnItemIdOutsideTheCatalogueNeverBecomesAPath) {
    GroundItem* item = add(std::make_unique<GroundItem>());
    item->setup(1, "../../secrets", 1, Vector2i(0, 0));
    EXPECT_EQ(item->get_label()->text, "../../secrets");
    ASSERT_TRUE(item->get_icon()->get_texture());
    // The id still serves as the label, but the icon goes straight to the placeholder; the log
    // check below shows that no such file was even looked for.
    EXPECT_TRUE(item->get_icon()->get_texture()->is_placeholder());
    EXPECT_EQ(logs.count_containing("secrets.png"), 0u);
    // A catalogue id whose icon file is missing is looked up under its own name.
    item->setup(2, "bronze_sword", 1, Vector2i(0, 0));
    EXPECT_TRUE(logs.has("[TextureCache] Texture not found: assets/items/bronze_sword.png"));
}

TEST_F(SmallViewsTest, ASmokePuffGoesItsLifetimeAndAFifthOfASecondAfterEnteringTheTree) {
    NodeRef<SmokePuff> ref;
    SmokePuff* puff = view(std::make_unique<SmokePuff>(), ref);
    EXPECT_TRUE(puff->one_shot);
    // Checked on both sides of lifetime + 0.2 s: still there at 0.15 s past the lifetime, gone at
    // 0.25 s.
    run(puff->lifetime + 0.15, 0.01);
    EXPECT_TRUE(ref.get());
    run(0.1, 0.01);
    EXPECT_FALSE(ref.get());
}
