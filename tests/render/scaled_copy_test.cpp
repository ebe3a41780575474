// Large textures drawn scaled at one size frame after frame are scaled once and then copied:
// the pixels stay those of the scaled drawing, and only a size that is kept earns a copy.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/sprite_2d.h"
#include "render_fixture.h"

namespace {

// Stripes and a gradient, so a copy scaled differently would show.
Image patterned(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.set_pixel(x, y,
                          Color(static_cast<float>(x) / w, (x / 3 + y / 5) % 2 ? 0.8f : 0.2f,
                                static_cast<float>(y) / h, 1));
    return img;
}

}  // namespace

TEST(ScaledCopy, AKeptSizeIsScaledOnceAndDrawsTheSamePixels) {
    Offscreen off({320, 240});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto* s = root.add_child(std::make_unique<Sprite2D>("Backdrop"));
    const auto tex = Texture::from_image(patterned(200, 150), "backdrop");
    s->set_texture(tex);
    s->centered = false;
    s->position = Vector2(-7.25, 3.5);
    s->scale = Vector2(1.5, 1.5);

    const Image direct = off.frame(&root);
    EXPECT_FALSE(off.canvas.get_scaled_copy(tex.get()));  // one frame at a size is no reason to copy
    off.frame(&root);
    const Texture* copy = off.canvas.get_scaled_copy(tex.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->get_size(), Vector2i(300, 225));
    const Image copied = off.frame(&root);
    EXPECT_EQ(off.canvas.get_scaled_copy(tex.get()), copy);  // made once
    ASSERT_EQ(copied.get_size(), direct.get_size());
    int differing = 0;
    for (int y = 0; y < direct.get_height(); ++y)
        for (int x = 0; x < direct.get_width(); ++x)
            if (!near_color(copied.get_pixel(x, y), direct.get_pixel(x, y), 1)) ++differing;
    EXPECT_EQ(differing, 0);
}

TEST(ScaledCopy, OnlyLargeWholeTexturesAtAKeptSizeAreCopied) {
    const struct {
        const char* name;
        Vector2i size;
        std::vector<double> scales;  // one a frame
        bool region;
        bool copied;
    } cases[] = {
        {"kept size", {200, 150}, {1.5, 1.5, 1.5}, false, true},
        {"zooming", {200, 150}, {1.5, 1.6, 1.7, 1.8}, false, false},
        {"small", {100, 100}, {2.0, 2.0, 2.0}, false, false},
        {"unscaled", {400, 300}, {1.0, 1.0, 1.0}, false, false},
        {"a region of a sheet", {400, 300}, {1.5, 1.5, 1.5}, true, false},
    };
    for (const auto& c : cases) {
        Offscreen off({320, 240});
        ASSERT_TRUE(off.ok);
        Node root("Root");
        auto* s = root.add_child(std::make_unique<Sprite2D>("S"));
        const auto tex = Texture::from_image(Image(c.size.x, c.size.y, Color(0.3f, 0.6f, 0.9f, 1)), c.name);
        s->set_texture(tex);
        s->centered = false;
        if (c.region) s->set_region(true, Rect2(0, 0, c.size.x / 2.0, c.size.y));
        for (double k : c.scales) {
            s->scale = Vector2(k, k);
            off.frame(&root);
        }
        EXPECT_EQ(off.canvas.get_scaled_copy(tex.get()) != nullptr, c.copied) << c.name;
    }
}

TEST(ScaledCopy, ABackgroundNoLongerDrawnGivesItsCopyBack) {
    Offscreen off({320, 240});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto* s = root.add_child(std::make_unique<Sprite2D>("Backdrop"));
    const auto tex = Texture::from_image(patterned(200, 150), "backdrop");
    s->set_texture(tex);
    s->centered = false;
    s->scale = Vector2(1.5, 1.5);
    for (int i = 0; i < 3; ++i) off.frame(&root);
    ASSERT_TRUE(off.canvas.get_scaled_copy(tex.get()));
    s->hide();
    for (uint64_t i = 0; i < Canvas::SCALED_COPY_KEEP_FRAMES; ++i) off.frame(&root);
    EXPECT_TRUE(off.canvas.get_scaled_copy(tex.get()));  // a short absence keeps it
    off.frame(&root);
    off.frame(&root);
    EXPECT_FALSE(off.canvas.get_scaled_copy(tex.get()));
}

TEST(ScaledCopy, ACopyGoesWithItsTextureWithoutAnotherFrameDrawn) {
    Offscreen off({320, 240});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto* s = root.add_child(std::make_unique<Sprite2D>("Backdrop"));
    auto tex = Texture::from_image(patterned(200, 150), "backdrop");
    s->set_texture(tex);
    s->centered = false;
    s->scale = Vector2(1.5, 1.5);
    for (int i = 0; i < 3; ++i) off.frame(&root);
    ASSERT_EQ(off.canvas.get_scaled_copy_count(), 1u);
    off.canvas.release_copies_of_freed_textures();
    EXPECT_EQ(off.canvas.get_scaled_copy_count(), 1u);  // still there: kept
    s->set_texture(nullptr);
    tex.reset();
    off.canvas.release_copies_of_freed_textures();
    EXPECT_EQ(off.canvas.get_scaled_copy_count(), 0u);
}

TEST(ScaledCopy, AMovingTextureKeepsItsOneCopyAndMeetsItsNeighbour) {
    // Two large textures side by side under a zoom of 1.1 (281.6 pixels each) while the view
    // moves by fractions of a pixel: their whole-pixel widths change from frame to frame, yet each
    // keeps the copy it made, and no column between them is left undrawn.
    Offscreen off({640, 320});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    const auto tex = Texture::from_image(Image(256, 256, Color(0, 1, 0, 1)), "chunk");
    Sprite2D* halves[2];
    for (int i = 0; i < 2; ++i) {
        halves[i] = root.add_child(std::make_unique<Sprite2D>(i ? "Right" : "Left"));
        halves[i]->set_texture(tex);
        halves[i]->centered = false;
        halves[i]->scale = Vector2(1.1, 1.1);
    }
    std::vector<const Texture*> copies;
    for (int f = 0; f < 12; ++f) {
        const double x = 20 + f * 0.37;
        halves[0]->position = Vector2(x, 10.25);
        halves[1]->position = Vector2(x + 256 * 1.1, 10.25);
        const Image img = off.frame(&root);
        if (f >= 2) copies.push_back(off.canvas.get_scaled_copy(tex.get()));
        for (int px = static_cast<int>(x) + 2; px < static_cast<int>(x + 2 * 281.6) - 2; ++px)
            ASSERT_GT(img.get_pixel(px, 100).g, 0.5f) << "frame " << f << " column " << px;
    }
    ASSERT_TRUE(copies.front());
    for (const Texture* c : copies) EXPECT_EQ(c, copies.front());  // never made again
}
