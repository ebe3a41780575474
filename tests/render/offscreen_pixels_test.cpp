// Pixels of the software renderer: sprites (plain, tinted, flipped, framed), shapes and text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/render/animated_sprite_2d.h"
#include "platform/render/camera_2d.h"
#include "platform/render/canvas_modulate.h"
#include "platform/render/gradient.h"
#include "platform/render/label_2d.h"
#include "platform/render/line_2d.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/text_renderer.h"
#include "render_fixture.h"

namespace {

// Left half red, right half green.
std::shared_ptr<Texture> two_tone(int w, int h) {
    // Starts all red, then paints the columns from w / 2 on green, so a pixel's colour tells which
    // side of the texture it came from.
    Image img(w, h, Color(1, 0, 0, 1));
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) img.set_pixel(x, y, Color(0, 1, 0, 1));
    return Texture::from_image(img, "two_tone");
}

// A blue square, a yellow disc and a clipped magenta rectangle, placed apart so that each can be
// sampled alone.
class Shapes : public Node2D, public CanvasDrawable {
public:
    using Node2D::Node2D;
    void _draw(Canvas& c) override {
        c.draw_rect(Rect2(2, 2, 10, 10), Color(0, 0, 1, 1));
        c.draw_circle(Vector2(40, 10), 6, Color(1, 1, 0, 1));
        // Keeps rows 30 to 33 and columns 0 to 19 of the much larger rectangle drawn next. The pop
        // below must match it, or the clip would stay in force for later drawing.
        c.push_clip_rect(Rect2(0, 30, 20, 4));
        c.draw_rect(Rect2(0, 20, 64, 30), Color(1, 0, 1, 1));
        c.pop_clip_rect();
    }
};

}  // namespace

TEST(OffscreenPixels, SpriteLandsCentredFlippedAndFramed) {
    Offscreen off({64, 64});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto* s = root.add_child(std::make_unique<Sprite2D>("S"));
    s->set_texture(two_tone(16, 16));
    // Centred, the 16 px sprite covers 24 to 39: red up to 31, green from 32. Pixel 20 lies
    // outside and shows the background.
    s->position = Vector2(32, 32);
    Image img = off.frame(&root);
    EXPECT_TRUE(near_color(img.get_pixel(26, 32), Color(1, 0, 0, 1)));
    EXPECT_TRUE(near_color(img.get_pixel(37, 32), Color(0, 1, 0, 1)));
    EXPECT_TRUE(near_color(img.get_pixel(20, 32), Color(0, 0, 0, 1)));
    // The sprite stays where it is and its halves change sides, so the pixel that was red turns
    // green.
    s->flip_h = true;
    img = off.frame(&root);
    EXPECT_TRUE(near_color(img.get_pixel(26, 32), Color(0, 1, 0, 1)));
    // Undone before framing, so that the next check depends on the frame alone.
    s->flip_h = false;
    s->set_hframes(2);  // frame 1 is the green half, 8 px wide
    s->set_frame(1);
    img = off.frame(&root);
    EXPECT_TRUE(near_color(img.get_pixel(30, 32), Color(0, 1, 0, 1)));
    // The 8 px frame is centred by its own width and covers 28 to 35. Pixel 26, covered by the
    // whole texture before, is now background.
    EXPECT_TRUE(near_color(img.get_pixel(26, 32), Color(0, 0, 0, 1)));
}

TEST(OffscreenPixels, TintedAndTranslucentSprites) {
    Offscreen off({32, 32});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto* s = root.add_child(std::make_unique<Sprite2D>("S"));
    s->centered = false;
    s->set_texture(Texture::from_image(Image(32, 32, Color(1, 1, 1, 1))));
    s->modulate = Color(0.5f, 0.25f, 1.0f, 1);
    // The texture is white, so the pixel shows the modulate itself.
    EXPECT_TRUE(near_color(off.frame(&root).get_pixel(5, 5), Color(0.5f, 0.25f, 1, 1)));
    auto* tint = root.add_child(std::make_unique<CanvasModulate>("Night"));
    tint->color = Color(0.5f, 0.5f, 0.5f, 1);
    // The sprite's modulate and the world tint multiply: 0.5 x 0.5 = 0.25, 0.25 x 0.5 = 0.125, 1 x
    // 0.5 = 0.5.
    EXPECT_TRUE(near_color(off.frame(&root).get_pixel(5, 5), Color(0.25f, 0.125f, 0.5f, 1)));
    // The default colour is neutral and takes the tint out again, leaving only the alpha to be
    // tested.
    tint->color = Color();
    s->modulate = Color(1, 1, 1, 0.5f);
    EXPECT_TRUE(near_color(off.frame(&root, Color(0, 0, 0, 1)).get_pixel(5, 5), Color(0.5f, 0.5f, 0.5f, 1)));
}

TEST(OffscreenPixels, ShapesAndClipping) {
    Offscreen off({64, 64});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    root.add_child(std::make_unique<Shapes>("Shapes"));
    const Image img = off.frame(&root);
    EXPECT_TRUE(near_color(img.get_pixel(6, 6), Color(0, 0, 1, 1)));
    EXPECT_TRUE(near_color(img.get_pixel(40, 10), Color(1, 1, 0, 1)));
    // The disc is centred on row 10 with radius 6 and ends at 16, so row 18 is clear of it.
    EXPECT_TRUE(near_color(img.get_pixel(40, 18), Color(0, 0, 0, 1)));
    EXPECT_TRUE(near_color(img.get_pixel(10, 31), Color(1, 0, 1, 1)));
    EXPECT_TRUE(near_color(img.get_pixel(30, 31), Color(0, 0, 0, 1)));  // outside the clip
    // Row 40 is inside the rectangle, which runs from 20 to 49, but below the clip.
    EXPECT_TRUE(near_color(img.get_pixel(10, 40), Color(0, 0, 0, 1)));
}

TEST(OffscreenPixels, PolylineBlendsPerVertexColours) {
    Offscreen off({64, 16});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto* line = root.add_child(std::make_unique<Line2D>("Beam"));
    line->points = {Vector2(0, 8), Vector2(64, 8)};
    // One colour per point; the pixels between two points blend by distance along the line.
    line->point_colors = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
    line->width = 6;
    const Image img = off.frame(&root);
    // Near the end but not on it: 1.5 px along 64 is already about 2% towards blue, hence the
    // wider tolerance.
    EXPECT_TRUE(near_color(img.get_pixel(1, 8), Color(1, 0, 0, 1), 10));
    EXPECT_TRUE(near_color(img.get_pixel(62, 8), Color(0, 0, 1, 1), 10));
    const Color mid = img.get_pixel(32, 8);
    EXPECT_NEAR(mid.r, 0.5, 0.06);
    EXPECT_NEAR(mid.b, 0.5, 0.06);
}

TEST(OffscreenPixels, TextDrawsInItsColourWithAnOutline) {
    Offscreen off({96, 32});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto* label = root.add_child(std::make_unique<Label2D>("Name"));
    // Wide letters with long strokes give plenty of pixels in the pure text colour and in the pure
    // outline colour.
    label->text = "WWW";
    label->font_size = 20;
    label->font_color = Color(1, 1, 0, 1);
    label->outline_size = 2;
    label->outline_color = Color(0, 0, 1, 1);
    // The box starts at 4 and the outline reaches 2 px further left, so column 0 must stay black.
    label->position = Vector2(4, 2);
    const Image img = off.frame(&root);
    int yellow = 0, blue = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 96; ++x) {
            const Color c = img.get_pixel(x, y);
            // The thresholds accept nearly pure colours, so smoothed edge pixels, which mix text,
            // outline and background, mostly count for neither.
            if (c.r > 0.9f && c.g > 0.9f && c.b < 0.1f) ++yellow;
            if (c.b > 0.9f && c.r < 0.1f && c.g < 0.1f) ++blue;
        }
    EXPECT_GT(yellow, 40);
    EXPECT_GT(blue, 40);
    // Nothing lands left of the label's box (less the outline).
    for (int y = 0; y < 32; ++y) EXPECT_TRUE(near_color(img.get_pixel(0, y), Color(0, 0, 0, 1)));
}

TEST(OffscreenPixels, RotatedSpritesAndTransposedTilesTurnTheirPixels) {
    Offscreen off({64, 64});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto* s = root.add_child(std::make_unique<Sprite2D>("Axe"));
    s->set_texture(two_tone(16, 16));  // red left, green right
    s->position = Vector2(32, 32);
    s->rotation = M_PI / 2;  // a quarter turn clockwise: red on top, green below
    Image img = off.frame(&root);
    // The turn is about the sprite's centre, so it still covers rows 24 to 39: row 26 is in the
    // red half and row 37 in the green one.
    EXPECT_TRUE(near_color(img.get_pixel(32, 26), Color(1, 0, 0, 1), 8));
    EXPECT_TRUE(near_color(img.get_pixel(32, 37), Color(0, 1, 0, 1), 8));
    // Hidden so that the next frame holds the transposed tile alone.
    s->hide();

    // Draws one tile at (8, 8) with the transposing flag set and no flips, so column and row are
    // swapped: the pixel at (x, y) of the tile comes from (y, x) of the texture.
    class Transposed : public Node2D, public CanvasDrawable {
    public:
        // The node keeps the texture alive and hands the canvas a plain pointer to it. It has to
        // be set before the first frame.
        std::shared_ptr<Texture> tex;
        using Node2D::Node2D;
        void _draw(Canvas& c) override {
            c.draw_texture_rect_region(tex.get(), Rect2(8, 8, 16, 16), Rect2(0, 0, 16, 16), Color(), false,
                                       false, true);
        }
    };
    auto* t = root.add_child(std::make_unique<Transposed>("T"));
    t->tex = two_tone(16, 16);
    img = off.frame(&root);
    // Transposed: the left (red) column becomes the top row.
    EXPECT_TRUE(near_color(img.get_pixel(16, 10), Color(1, 0, 0, 1), 8));
    // Row 21 is 13 rows into the tile and so comes from column 13 of the texture, in the green
    // half.
    EXPECT_TRUE(near_color(img.get_pixel(16, 21), Color(0, 1, 0, 1), 8));
}

// White text of `font_size` under a parent scaled by `scale`, its top left at (8, 4) on screen.
static Image scaled_label_frame(Offscreen& off, const char* text, int font_size, double scale) {
    // Built afresh for each call, so no label or scale carries over from one frame to the next.
    Node root("Root");
    auto* holder = root.add_child(std::make_unique<Node2D>("Holder"));
    holder->scale = {scale, scale};
    auto* label = holder->add_child(std::make_unique<Label2D>("Name"));
    label->text = text;
    label->font_size = font_size;
    label->font_color = Color(1, 1, 1, 1);
    // Dividing by the scale cancels the parent's: at scale 2 the label sits at (4, 2), which lands
    // on (8, 4) again. Frames of different scales can then be compared pixel by pixel.
    label->position = Vector2(8, 4) / scale;
    return off.frame(&root);
}

TEST(OffscreenPixels, EnlargedTextIsRenderedAtTheSizeItCovers) {
    // Text at 16 under a scale of 2 (the interface at twice its design size) looks the same as
    // text at 32 drawn unscaled, not like a blurred stretch of the small rendering.
    Offscreen off({160, 48});
    ASSERT_TRUE(off.ok);
    auto frame_of = [&](int font_size, double scale) {
        return scaled_label_frame(off, "Wisp 42", font_size, scale);
    };
    // Both frames cover the same 32 px size: 32 x 1 and 16 x 2.
    const Image native = frame_of(32, 1.0);
    const Image scaled = frame_of(16, 2.0);
    int lit = 0, differing = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 160; ++x) {
            const Color a = native.get_pixel(x, y), b = scaled.get_pixel(x, y);
            if (a.r > 0.5f) ++lit;
            // The text is white on black, so one channel is enough. A difference of up to 24 of
            // 255 is allowed for smoothing at the edges.
            if (std::abs(a.r8() - b.r8()) > 24) ++differing;
        }
    // Without a font nothing is lit and the limit below would be zero, which no count can be
    // under, so the test is skipped instead of failing.
    if (lit == 0) GTEST_SKIP() << "no font installed";
    // The limit is a twentieth of the lit pixels: with 400 lit, fewer than 20 may differ.
    EXPECT_LT(differing, lit / 20) << differing << " of " << lit << " lit pixels differ";
}

TEST(OffscreenPixels, ShrunkTextIsRenderedAtTheSizeItCovers) {
    // Text under a shrinking scale (the interface fitted to a window smaller than its design
    // size) looks the same as text of the size it covers drawn unscaled, not like a large
    // rendering shrunk by dropping whole rows and columns of its strokes.
    struct Case {
        int font_size;
        double scale;
        // The size at which the scaled text is expected to be rendered: font_size x scale, taken
        // to the nearest whole number.
        int covered_size;
    };
    // 20, 15 and 22 scale to whole sizes. 11 x 0.8 = 8.8 goes up to 9 and 13 x 0.8 = 10.4 goes
    // down to 10, so both directions of rounding are tried.
    const Case cases[] = {{20, 0.8, 16}, {15, 0.8, 12}, {22, 0.5, 11}, {11, 0.8, 9}, {13, 0.8, 10}};
    Offscreen off({160, 48});
    ASSERT_TRUE(off.ok);
    auto frame_of = [&](int font_size, double scale) {
        return scaled_label_frame(off, "Hands 42", font_size, scale);
    };
    for (const Case& c : cases) {
        const Image native = frame_of(c.covered_size, 1.0);
        const Image shrunk = frame_of(c.font_size, c.scale);
        int lit = 0, differing = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 160; ++x) {
                const Color a = native.get_pixel(x, y), b = shrunk.get_pixel(x, y);
                if (a.r > 0.5f) ++lit;
                if (std::abs(a.r8() - b.r8()) > 24) ++differing;
            }
        // The skip leaves the whole test, not just this case; with no font the other cases could
        // show nothing either.
        if (lit == 0) GTEST_SKIP() << "no font installed";
        EXPECT_LT(differing, lit / 20)
            << c.font_size << " at " << c.scale << ": " << differing << " of " << lit << " lit pixels differ";
    }
}

TEST(OffscreenPixels, AGradientLineFadesFromItsFirstPointToItsLast) {
    Offscreen off({64, 16});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto* line = root.add_child(std::make_unique<Line2D>("Trail"));
    // Three points: the middle one takes the gradient's middle, not a blend of the ends' colours.
    line->points = {Vector2(0, 8), Vector2(32, 8), Vector2(64, 8)};
    // The points lie at 0, 0.5 and 1 of the line's length and so meet the three stops exactly.
    // Blending the two end colours would make the middle a dull green and red mix instead of full
    // red.
    line->gradient = std::make_shared<Gradient>(
        Gradient{{0.0, Color(0, 1, 0, 1)}, {0.5, Color(1, 0, 0, 1)}, {1.0, Color(1, 0, 0, 0)}});
    line->width = 6;
    const Image img = off.frame(&root);
    EXPECT_TRUE(near_color(img.get_pixel(1, 8), Color(0, 1, 0, 1), 12));
    EXPECT_TRUE(near_color(img.get_pixel(32, 8), Color(1, 0, 0, 1), 12));
    // At 62.5 of 64 px the line is about 95% of the way from the middle stop to the clear one, so
    // under 5% of the red is left.
    EXPECT_LT(img.get_pixel(62, 8).r, 0.1f);  // faded out over black
}

// Discs and lines modulated above 1 add their excess, as sprites do: a translucent glow
// brightens what is under it beyond what its colour clamped at 1 would.
TEST(OffscreenPixels, OverbrightDiscsAndLinesAddTheirExcess) {
    // A disc and a line, both translucent and both below 1 until the node's modulate lifts them,
    // so the same shapes serve for the plain and the overbright frame.
    class Glow : public Node2D, public CanvasDrawable {
    public:
        using Node2D::Node2D;
        void _draw(Canvas& c) override {
            c.draw_circle(Vector2(16, 16), 8, Color(0.4f, 0.4f, 0.4f, 0.5f));
            const Vector2 pts[2] = {Vector2(32, 40), Vector2(64, 40)};
            // A single colour for two points: it applies to the whole line.
            const Color col[1] = {Color(0.3f, 0.0f, 0.3f, 0.5f)};
            c.draw_polyline(pts, col, 6);
        }
    };
    Offscreen off({64, 64});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto* g = root.add_child(std::make_unique<Glow>("Glow"));
    Image img = off.frame(&root);
    // Unmodulated there is no excess, just plain blending over black: 0.4 x 0.5 = 0.2.
    EXPECT_TRUE(near_color(img.get_pixel(16, 16), Color(0.2f, 0.2f, 0.2f, 1), 4));
    // Disc 2.0 at half opacity: 1 x 0.5 blended, then the excess 1 x 0.5 added.
    // Line 1.5: 0.5 blended, then 0.5 x 0.5 added.
    g->modulate = Color(5, 5, 5, 1);
    img = off.frame(&root);
    EXPECT_TRUE(near_color(img.get_pixel(16, 16), Color(1, 1, 1, 1), 4));
    // Blending alone, with the colour clamped at 1, would stop at 0.5. Green is 0 in the line's
    // colour and has no excess to add.
    EXPECT_TRUE(near_color(img.get_pixel(48, 40), Color(0.75f, 0, 0.75f, 1), 4));
    // A pixel away from both shapes shows that the added light stays within them.
    EXPECT_TRUE(near_color(img.get_pixel(5, 60), Color(0, 0, 0, 1), 1));
}

TEST(OffscreenPixels, ACachedFigureCopiesWhatItsShapesDraw) {
    Offscreen off({96, 64});
    ASSERT_TRUE(off.ok);
    int painted = 0;
    // Drawn around its own origin, so that the canvas transform alone decides where it lands. It
    // counts its runs, which tells a copy from a fresh painting.
    const auto figure = [&](Canvas& c) {
        ++painted;
        c.draw_rect(Rect2(-8, -20, 16, 14), Color(0.2f, 0.4f, 0.8f, 1));
        c.draw_rect(Rect2(-6, -6, 5, 10), Color(0.2f, 0.2f, 0.2f, 1));
        c.draw_circle(Vector2(0, -26), 7, Color(0.9f, 0.75f, 0.6f, 1));
    };
    // Has to enclose all the shapes, since the copy holds just this area. The disc reaches up to
    // -33 and the second rectangle down to 4, the very bottom of the bounds.
    const Rect2 bounds(-10, -34, 20, 38);
    struct Case {
        const char* what;
        Vector2 at;
        Color modulate;
        int paints;  // how many times the shapes are drawn for it
    };
    // The order matters: the second case expects no painting because the first has already made
    // the copy under the same name.
    const Case cases[] = {
        {"first draw makes the copy", Vector2(20, 40), Color(), 1},
        {"elsewhere, from the copy", Vector2(61, 37), Color(), 0},
        {"a coloured canvas draws the shapes", Vector2(40, 40), Color(0.5f, 1.0f, 0.5f, 1), 1},
        {"so does a translucent one", Vector2(40, 40), Color(1, 1, 1, 0.5f), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set on the canvas directly, with no scene tree between, so that modulate and transform
        // are exactly those of the case.
        off.canvas.set_modulate(c.modulate);
        off.canvas.set_transform(Transform2D(Vector2(1, 0), Vector2(0, 1), c.at));
        // A coloured background, so that a copy with wrong transparency at the disc's edge or
        // around the shapes would differ from the direct drawing.
        off.window.begin_frame(Color(0.1f, 0.3f, 0.1f, 1));
        painted = 0;
        off.canvas.draw_cached("test figure", bounds, figure);
        // Checked before the direct drawing below, which runs the same function and raises the
        // count again.
        EXPECT_EQ(painted, c.paints);
        const Image cached = off.window.capture_frame();
        off.window.begin_frame(Color(0.1f, 0.3f, 0.1f, 1));
        // The reference: the same shapes under the same transform and modulate, on a frame cleared
        // to the same colour.
        figure(off.canvas);
        const Image direct = off.window.capture_frame();
        int differing = 0;
        for (int y = 0; y < direct.get_height(); ++y)
            for (int x = 0; x < direct.get_width(); ++x)
                differing += !near_color(cached.get_pixel(x, y), direct.get_pixel(x, y), 1);
        // The whole frame is compared, not just the figure's area, so a stray pixel outside the
        // bounds would be found too.
        EXPECT_EQ(differing, 0);
    }
    off.canvas.set_modulate(Color());
    off.canvas.set_transform(Transform2D());
    // Headless the shapes are recorded as they are.
    Canvas headless;
    // This canvas has no window behind it, only a size and a list to record into.
    headless.set_viewport_size({96, 64});
    std::vector<DrawCommand> rec;
    headless.set_recording(&rec);
    headless.set_transform(Transform2D(Vector2(1, 0), Vector2(0, 1), Vector2(20, 40)));
    headless.draw_cached("test figure", bounds, figure);
    // One command for each of the three shapes, not a single draw of a texture.
    EXPECT_EQ(rec.size(), 3u);
}

TEST(OffscreenPixels, ACachedFigureNotDrawnForAWhileGivesItsTextureBack) {
    Offscreen off({96, 64});
    ASSERT_TRUE(off.ok);
    int painted = 0;
    const auto figure = [&](Canvas& c) {
        ++painted;
        c.draw_rect(Rect2(0, 0, 8, 8), Color(0.9f, 0.2f, 0.2f, 1));
    };
    const Rect2 bounds(0, 0, 8, 8);
    // Taken from the canvas, so that the frame numbers below follow the limit when it changes.
    const uint64_t keep = Canvas::CACHED_FIGURE_KEEP_FRAMES;
    // The age of a copy is measured in the frame numbers set here, so the test can pass many
    // frames without showing any.
    off.canvas.set_frame(1);
    off.canvas.draw_cached("kept", bounds, figure);
    off.canvas.draw_cached("left", bounds, figure);
    EXPECT_EQ(off.canvas.get_cached_figure_count(), 2u);
    // "kept" is drawn every frame, "left" never again.
    for (uint64_t f = 2; f <= keep + 1; ++f) {
        off.canvas.set_frame(f);
        off.canvas.draw_cached("kept", bounds, figure);
    }
    // "left" was drawn in frame 1 and the current frame is keep + 1, so it is exactly `keep`
    // frames old, the last age at which it stays.
    EXPECT_EQ(off.canvas.get_cached_figure_count(), 2u) << "still within its frames";
    off.canvas.set_frame(keep + 2);
    // Nothing is drawn between the new frame number and this count, so moving to the next frame is
    // itself what drops the old copy.
    EXPECT_EQ(off.canvas.get_cached_figure_count(), 1u);
    painted = 0;
    off.canvas.draw_cached("kept", bounds, figure);
    EXPECT_EQ(painted, 0) << "the figure in use stays";
    off.canvas.draw_cached("left", bounds, figure);
    EXPECT_EQ(painted, 1) << "the one given back is painted afresh";
}

TEST(OffscreenPixels, WholePixelEdgesMeetBetweenNeighboursAndKeepThinShapes) {
    // Both edges are rounded and the size is what lies between them. From 10.4, a width of 35.2
    // ends at 45.6, giving 10 to 46 and so 36 px; from 20.6 the same size ends at 55.8, giving 21
    // to 56 and so 35. An edge exactly on a half goes down: 10.5 becomes 10.
    const struct {
        Rect2 screen;
        Rect2 pixels;
    } cases[] = {
        {Rect2(10, 20, 32, 16), Rect2(10, 20, 32, 16)},  // whole already
        {Rect2(10.4, 20.6, 35.2, 35.2), Rect2(10, 21, 36, 35)},
        {Rect2(10.5, 20.5, 4, 4), Rect2(10, 20, 4, 4)},   // a centre on an edge is inside
        {Rect2(-0.6, -7.25, 8, 8), Rect2(-1, -7, 8, 8)},  // left of and above the view alike
        {Rect2(3.2, 4.7, 0.3, 0.1), Rect2(3, 5, 1, 1)},   // a thin line stays a pixel
        {Rect2(3.2, 4.7, 0, 5), Rect2(3, 5, 0, 5)},       // nothing stays nothing
    };
    for (const auto& c : cases) EXPECT_EQ(Canvas::whole_pixels(c.screen), c.pixels) << c.screen.position.x;
    // Neighbours at any fraction and size share their edge pixel for pixel.
    for (double x = -3; x < 3; x += 0.0625)
        for (double w : {8.0, 35.2, 281.6, 230.4, 0.7}) {
            // The second rectangle starts at the very sum that ends the first, so both round the
            // same number. The positions move by sixteenths, which are exact in binary, so edges
            // exactly on a half are tried as well.
            const Rect2 a = Canvas::whole_pixels(Rect2(x, 0, w, 1)),
                        b = Canvas::whole_pixels(Rect2(x + w, 0, w, 1));
            // A shape thinner than a pixel may be widened and then overlap its neighbour. With x =
            // 0.625 and w = 0.7 both edges round to 1, the first is stretched to end at 2, and the
            // second still starts at 1.
            if (w >= 1) {
                EXPECT_EQ(a.end().x, b.position.x) << x << " " << w;
            }
            // Rounding both edges changes a width by at most one pixel: 35.2 comes out as 35 or
            // 36, depending on where it starts.
            EXPECT_LE(std::abs(a.size.x - w), 1.0) << x << " " << w;
        }

    // Fills of fractional sizes (a checker of 7.3 px cells) leave no pixel between them.
    class Checker : public Node2D, public CanvasDrawable {
    public:
        using Node2D::Node2D;
        // Nine cells of 7.3 px make 65.7, enough to cover the 64 px view past the scanned area.
        void _draw(Canvas& c) override {
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x)
                    c.draw_rect(Rect2(x * 7.3, y * 7.3, 7.3, 7.3),
                                (x + y) % 2 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
        }
    };
    Offscreen off({64, 64});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto* checker = root.add_child(std::make_unique<Checker>("Checker"));
    // A different fraction on each axis, so that the columns and the rows round at different
    // places.
    checker->position = Vector2(0.45, 0.8);
    const Image img = off.frame(&root);
    int uncovered = 0;
    // Starts at 2 and stops before 60 to keep clear of the checker's outer edge, where background
    // may rightly show.
    for (int y = 2; y < 60; ++y)
        for (int x = 2; x < 60; ++x) {
            const Color p = img.get_pixel(x, y);
            // A covered pixel is full red or full green, so one with neither is background showing
            // through a gap.
            uncovered += p.r < 0.5f && p.g < 0.5f;
        }
    EXPECT_EQ(uncovered, 0);
}

TEST(OffscreenPixels, ACentredLabelKeepsItsPlaceOverItsSpriteAsTheCameraMoves) {
    // A name centred over a figure: as the view moves by fractions of a pixel (a walk), the label
    // and the figure must land on whole pixels together, or the name shivers over the head.
    std::string odd, even;
    // Widths depend on the font in use, so names are measured and one of each parity is kept. An
    // odd width is the critical one: half of 31 is 15.5, which puts the label's left edge half a
    // pixel off that of the body, whose width is even.
    for (const char* name : {"Mara", "Elder", "Tobin", "Crier", "Banker", "Farmer", "Rowan", "Wanderer"}) {
        const int w = TextRenderer::measure(name, 13).x;
        (w % 2 ? odd : even) = name;
    }
    ASSERT_FALSE(odd.empty()) << "no name of an odd width to try";
    for (const std::string& name : {odd, even}) {
        // An even width is a welcome extra but not required, so its absence does not fail the
        // test.
        if (name.empty()) continue;
        Offscreen off({320, 240});
        ASSERT_TRUE(off.ok);
        std::vector<DrawCommand> commands;
        // Recorded while drawing to the window, so the rectangles of both items can be read before
        // they are snapped to pixels.
        off.canvas.set_recording(&commands);
        Node root("Root");
        auto* figure = root.add_child(std::make_unique<Node2D>("Figure"));
        figure->position = Vector2(400, 300);
        auto* body = figure->add_child(std::make_unique<Sprite2D>("Body"));
        body->set_texture(two_tone(24, 32));
        auto* label = figure->add_child(std::make_unique<Label2D>("Name"));
        label->text = name;
        label->font_size = 13;
        label->horizontal_alignment = Label2D::Align::CENTER;
        label->position = Vector2(0, -30);
        auto* cam = root.add_child(std::make_unique<Camera2D>());
        // Holds the distinct distances between label and body; a steady label leaves exactly one.
        std::set<double> gaps;
        for (int f = 0; f < 20; ++f) {
            // Steps of 0.13 px over 20 frames move the view by about 2.5 px, so the edges pass the
            // rounding point several times.
            cam->position = Vector2(380 + f * 0.13, 290);
            // Emptied so that the scan below reads this frame's commands and not those of earlier
            // positions.
            commands.clear();
            off.frame(&root);
            double body_x = 0, label_x = 0;
            for (const DrawCommand& c : commands) {
                // Both rectangles go through whole_pixels, the same rounding that puts fills on
                // the screen, so the gap is measured in screen pixels.
                if (c.item == body && c.kind == DrawCommand::Kind::TEXTURE)
                    body_x = Canvas::whole_pixels(c.rect).position.x;
                if (c.item == label && c.kind == DrawCommand::Kind::TEXT)
                    label_x = Canvas::whole_pixels(c.rect).position.x;
            }
            gaps.insert(label_x - body_x);
        }
        EXPECT_EQ(gaps.size(), 1u) << name << ": the label moves against its figure";
    }
}

TEST(OffscreenPixels, ACentredSpriteOfAnySizeKeepsItsPlaceOnTheGroundAsTheCameraMoves) {
    // A figure stands still on the ground while the view moves by fractions of a pixel (a walk).
    // Half of an odd frame size would put its edges half a pixel off the ground's, so the two
    // would snap to whole pixels apart and the figure would shiver against the ground under it.
    struct Case {
        int w, h;
        bool animated;
    };
    // Odd and even sizes, for a still sprite and for an animated one, since the two are different
    // classes and each has to place its frame rightly. For 25 px the half is 12.5, the case that
    // could drift.
    for (const Case& c : {Case{25, 27, false}, Case{25, 27, true}, Case{31, 48, false}, Case{24, 32, false},
                          Case{48, 48, true}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << (c.animated ? " animated" : " still"));
        Offscreen off({320, 240});
        ASSERT_TRUE(off.ok);
        Node root("Root");
        auto* ground = root.add_child(std::make_unique<Sprite2D>("Ground"));
        ground->centered = false;
        // The ground starts at a whole position and is not centred, so its edges share the
        // camera's fraction and nothing else. Its 200 x 160 px fit inside the view, which lets its
        // real edges be found in every frame.
        ground->position = Vector2(100, 100);
        ground->set_texture(Texture::from_image(Image(200, 160, Color(0, 1, 0, 1)), "ground"));
        const auto figure_art = Texture::from_image(Image(c.w, c.h, Color(0, 0, 1, 1)), "figure");
        // Both kinds of sprite are handled through their common base from here on, as only the
        // position matters.
        Node2D* figure = nullptr;
        if (c.animated) {
            // A single frame is enough: the test is about where it is placed, not about its
            // timing.
            auto frames = std::make_shared<SpriteFrames>();
            frames->add_animation("idle");
            frames->add_frame("idle", figure_art);
            auto* a = root.add_child(std::make_unique<AnimatedSprite2D>("Figure"));
            a->set_sprite_frames(frames);
            a->play("idle");
            figure = a;
        } else {
            auto* s = root.add_child(std::make_unique<Sprite2D>("Figure"));
            s->set_texture(figure_art);
            figure = s;
        }
        figure->position = Vector2(200, 180);
        auto* cam = root.add_child(std::make_unique<Camera2D>());
        // Pairs, so that a shift on either axis adds a second entry.
        std::set<std::pair<int, int>> gaps;
        for (int f = 0; f < 24; ++f) {
            // The two axes move by different fractions and so cross the rounding point in
            // different frames.
            cam->position = Vector2(200 + f * 0.13, 180 + f * 0.17);
            const Image img = off.frame(&root);
            // Found by colour in the finished picture. The blue figure covers the middle of the
            // green ground and hides none of its outer edges, so the ground's bounds stay true.
            const auto figure = bounds_of(img, [](Color p) { return p.b > 0.5f; });
            const auto land = bounds_of(img, [](Color p) { return p.g > 0.5f; });
            // The figure keeps its whole size in pixels.
            EXPECT_EQ(figure[2] - figure[0] + 1, c.w);
            EXPECT_EQ(figure[3] - figure[1] + 1, c.h);
            gaps.insert({figure[0] - land[0], figure[1] - land[1]});
        }
        EXPECT_EQ(gaps.size(), 1u) << "the figure moves against the ground";
    }
}
