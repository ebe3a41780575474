// A felled tree's sun shadow as the software renderer draws it: in the low sun the shadow of
// the stump reaches out from the stump's foot, not from where the tree's crown stood, and the
// regrown tree casts from its trunk again.
#include <gtest/gtest.h>

#include "../../window_test_support.h"
#include "client/world/day_night.h"
#include "client/world/props/resource_node.h"
#include "client/world/sun_shadow.h"
#include "platform/core/scene_tree.h"
#include "render/render_fixture.h"

namespace {

constexpr Color GROUND(0.55f, 0.8f, 0.55f, 1.0f);
constexpr Vector2 FOOT(120, 150);  // the prop's position: the middle of its bottom edge

// Pixels of the box clearly darker than the bare ground at the frame's corner: the shadow.
int shadow_pixels(const Image& frame, Rect2 box) {
    const Color ground = frame.get_pixel(2, 2);
    return window_test::count_in(frame, box, [&](int x, int y) {
        const Color c = frame.get_pixel(x, y);
        return c.r < ground.r - 0.05f && c.g < ground.g - 0.05f && c.b < ground.b - 0.05f;
    });
}

}  // namespace

TEST(StumpShadowFrame, TheStumpsShadowStartsAtItsFootAndTheRegrownTreesAtItsTrunk) {
    TempContent content;
    SunShadow::clear_base_rows();
    // A 32 x 96 tree (trunk at the bottom) and a 32 x 16 stump, both solid down to their last row.
    Image tree(32, 96, Color(0.1f, 0.45f, 0.15f, 1.0f));
    content.write_png("assets/tree.png", tree);
    content.write_png("assets/stump.png", Image(32, 16, Color(0.45f, 0.3f, 0.15f, 1.0f)));
    Offscreen view({240, 200});
    ASSERT_TRUE(view.ok);
    SceneTree scene;
    // Early morning: the shadow leans well to the left of its caster.
    auto* day = scene.get_root()->add_child(std::make_unique<DayNight>());
    day->hold_time(0.3);
    ASSERT_LT(DayNight::sun_shadow_global().x, -0.4);
    Node2D* zone = scene.get_root()->add_child(std::make_unique<Node2D>("TownZone"));
    auto oak = std::make_unique<ResourceNode>("Oak");
    oak->position = FOOT;
    oak->kind = "oak_tree";
    oak->set_texture("assets/tree.png");
    oak->depleted_texture = "assets/stump.png";
    ResourceNode* node = zone->add_child(std::move(oak));
    scene.step(0.0);
    ASSERT_TRUE(node->has_sun_shadow());

    // Beside the foot, left of the caster's own image: where a shadow from the foot shows.
    const Rect2 by_the_foot(FOOT + Vector2(-30, -6), Vector2(13, 6));
    // The same strip as high as the tree stood over the stump's foot: where it floated before.
    const Rect2 crown_high = Rect2(by_the_foot.position - Vector2(0, 80), by_the_foot.size);

    Image frame = view.frame(scene.get_root(), GROUND);
    EXPECT_GT(shadow_pixels(frame, by_the_foot), 10) << "the tree's shadow starts at its trunk";

    node->set_depleted(true);
    frame = view.frame(scene.get_root(), GROUND);
    EXPECT_GT(shadow_pixels(frame, by_the_foot), 10) << "the stump's shadow starts at its foot";
    EXPECT_EQ(shadow_pixels(frame, crown_high), 0) << "no shadow floating where the crown was";

    node->set_depleted(false);
    frame = view.frame(scene.get_root(), GROUND);
    EXPECT_GT(shadow_pixels(frame, by_the_foot), 10) << "the regrown tree's shadow starts at its trunk";
}
