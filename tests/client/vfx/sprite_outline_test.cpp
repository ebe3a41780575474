// The click outline: the ring made from a frame's alpha, its cache, following the source's look
// and life, and the ring and its glow as the software renderer draws them.
#include "client/vfx/sprite_outline.h"

#include <gtest/gtest.h>

#include "../ui/account_fixture.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/sprite_frames.h"
#include "render/render_fixture.h"

namespace {

// A 16 x 8 sheet of two 8 x 8 frames: a 4 x 4 opaque square in the middle of each.
Image two_frame_sheet() {
    Image img(16, 8);
    for (int f = 0; f < 2; ++f)
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 6; ++x) img.set_pixel(f * 8 + x, y, Color(1, 0, 0, 1));
    return img;
}

class OutlineTest : public AccountScreenTest {
protected:
    OutlineTest() { SpriteOutline::clear_cache(); }
    ~OutlineTest() override { SpriteOutline::clear_cache(); }
    void run(double seconds) {
        const int n = static_cast<int>(std::lround(seconds / 0.01));
        for (int i = 0; i < n; ++i) frame(0.01);
    }
};

}  // namespace

TEST(SpriteOutlineRing, TheRingSurroundsTheFrameOnlyAndStaysOutOfIt) {
    const Image ring = SpriteOutline::make_ring(two_frame_sheet(), Rect2i(0, 0, 8, 8));
    ASSERT_EQ(ring.get_size(), Vector2i(12, 12));  // grown by 2 px on every side
    // In ring coordinates the square covers 4..7.
    struct Probe {
        int x, y;
        uint8_t alpha;
    };
    const Probe probes[] = {
        {5, 5, 0},    // inside the sprite
        {3, 5, 255},  // one px left of it
        {2, 5, 255},  // two px
        {1, 5, 0},    // three px: beyond the width
        {2, 2, 0},    // diagonal corner beyond the radius
        {3, 3, 255},  // diagonal within it
        {11, 5, 0},   // where the next frame's square would bleed in: it does not
    };
    for (const Probe& p : probes) EXPECT_EQ(ring.get_alpha8(p.x, p.y), p.alpha) << p.x << "," << p.y;
}

TEST_F(OutlineTest, RingsAreCachedPerTextureAndFrameAndAnUnreadableTextureDrawsNone) {
    write_png("assets/sheet.png", two_frame_sheet());
    const auto sheet = TextureCache::get("assets/sheet.png");
    const auto a = SpriteOutline::ring_for(sheet, Rect2i(0, 0, 8, 8));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->get_size(), Vector2i(12, 12));
    EXPECT_EQ(SpriteOutline::ring_for(sheet, Rect2i(0, 0, 8, 8)), a);
    EXPECT_NE(SpriteOutline::ring_for(sheet, Rect2i(8, 0, 8, 8)), a);
    EXPECT_EQ(SpriteOutline::cache_size(), 2u);
    const auto made = Texture::from_image(Image(8, 8, Color(1, 1, 1, 1)), "made in memory");
    EXPECT_EQ(SpriteOutline::ring_for(made, Rect2i(0, 0, 8, 8)), nullptr);
    EXPECT_EQ(SpriteOutline::ring_for(made, Rect2i(0, 0, 8, 8)), nullptr);
    EXPECT_EQ(logs.count_containing("[SpriteOutline] No pixels to outline in 'made in memory'"), 1u);
}

TEST_F(OutlineTest, AnOutlineHoldsFadesAndFollowsAnAnimatedSourcesFrame) {
    write_png("assets/sheet.png", two_frame_sheet());
    const auto sheet = TextureCache::get("assets/sheet.png");
    auto* body = add(std::make_unique<AnimatedSprite2D>("Body"));
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_animation("walk");
    frames->set_animation_speed("walk", 10.0);
    frames->add_frame("walk", sheet, 1.0, -1, Rect2(0, 0, 8, 8));
    frames->add_frame("walk", sheet, 1.0, -1, Rect2(8, 0, 8, 8));
    body->set_sprite_frames(frames);
    body->play("walk");
    body->flip_h = true;
    body->offset = Vector2(0, -4);
    NodeRef<SpriteOutline> ref;
    ref = body->add_child(std::make_unique<SpriteOutline>());
    ref->follow(body, Color(1, 1, 0));
    EXPECT_EQ(ref->get_texture(), sheet);
    EXPECT_EQ(ref->get_region_rect(), Rect2(0, 0, 8, 8));
    EXPECT_TRUE(ref->flip_h);
    EXPECT_EQ(ref->offset, Vector2(0, -4));
    run(0.12);
    EXPECT_EQ(ref->get_region_rect(), Rect2(8, 0, 8, 8));  // the next frame, copied again
    EXPECT_FLOAT_EQ(ref->self_modulate.a, 1.0f);
    run(0.68);
    EXPECT_NEAR(ref->self_modulate.a, 0.5f, 0.03f);
    run(0.19);
    EXPECT_TRUE(ref.get());
    run(0.02);
    EXPECT_FALSE(ref.get());

    // A source whose animation is missing gives nothing to copy.
    body->set_animation("swim");
    ref = add(std::make_unique<SpriteOutline>());
    ref->follow(body, Color(1, 1, 0));
    EXPECT_EQ(ref->get_texture(), nullptr);
}

TEST_F(OutlineTest, AnOutlineWhoseSourceIsFreedGoesOnTheNextFrame) {
    auto* plain = add(std::make_unique<Sprite2D>("Sign"));
    plain->set_texture(Texture::from_image(Image(32, 16), "sign"));
    plain->set_hframes(2);
    plain->set_frame(1);
    NodeRef<SpriteOutline> ref;
    ref = add(std::make_unique<SpriteOutline>());
    ref->follow(plain, Color(0, 1, 0));
    EXPECT_EQ(ref->get_hframes(), 2);
    EXPECT_EQ(ref->get_frame(), 1);
    plain->queue_free();
    frame();
    frame();
    EXPECT_FALSE(ref.get());
}

TEST(SpriteOutlinePixels, TheRingIsDrawnTintedAroundTheSpriteAndGlowsAboveOne) {
    TempContent content;
    SpriteOutline::clear_cache();
    Image square(8, 8, Color(1, 0, 0, 1));
    content.write_png("assets/crate.png", square);
    Offscreen off({64, 64});
    ASSERT_TRUE(off.ok);
    SceneTree tree;
    auto* crate = tree.get_root()->add_child(std::make_unique<Sprite2D>("Crate"));
    crate->set_texture(TextureCache::get("assets/crate.png"));
    crate->position = Vector2(32, 32);
    crate->scale = Vector2(2, 2);  // 16 px on screen, a 4 px ring
    auto* outline = crate->add_child(std::make_unique<SpriteOutline>());
    outline->follow(crate, Color(1, 1, 0));
    Image img = off.frame(tree.get_root());
    EXPECT_TRUE(near_color(img.get_pixel(32, 32), Color(1, 0, 0, 1)));  // the crate itself
    EXPECT_TRUE(near_color(img.get_pixel(22, 32), Color(1, 1, 0, 1)));  // 2 px left of its edge
    EXPECT_TRUE(near_color(img.get_pixel(32, 42), Color(1, 1, 0, 1)));  // 2 px below
    EXPECT_TRUE(near_color(img.get_pixel(18, 32), Color(0, 0, 0, 1)));  // beyond the ring
    // Half opaque, with red at 1.6: clamped alone 0.5, the excess adds 0.3.
    outline->outline_color = Color(1.6f, 0.8f, 0.0f, 0.5f);
    img = off.frame(tree.get_root());
    EXPECT_TRUE(near_color(img.get_pixel(22, 32), Color(0.8f, 0.4f, 0.0f, 1), 4));
    SpriteOutline::clear_cache();
}
