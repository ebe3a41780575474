// The CPU light map: the stretched multiply against a plain reference, the sums of lights, walls'
// shadows, and the lit frame's pixels beside a wall on both routes to the screen.
#include "platform/render/light_map.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/render/canvas_modulate.h"
#include "platform/render/light_occluder_2d.h"
#include "platform/render/point_light_2d.h"
#include "platform/render/sprite_2d.h"
#include "render_fixture.h"

namespace {

// Tests LightMap alone first, then through rendered frames. A map is started with begin, which
// takes the view size and base light, is given its lights, and is closed with finish before its
// samples are read or multiply applies it to a pixel buffer. Samples lie four pixels apart, and a
// plainly written version of the multiply gives the bytes to compare with. The pixel tests draw
// small node scenes offscreen and check that the in-place route and the one through a texture
// agree.
LightMap::Texels white_disc(int size) {
    return LightMap::Texels::from(PointLight2D::make_radial_image(size));
}

// Unlike the disc it is fully bright up to its edge, so the expected light is simply the colour
// inside and nothing outside.
LightMap::Texels white_square(int size) {
    return LightMap::Texels::from(Image(size, size, Color(1, 1, 1, 1)));
}

// The multiply written out plainly: factors 1..256 per sample, blended 4 - k : k down and across.
std::vector<uint8_t> reference(const LightMap& map, std::vector<uint8_t> px, int pitch, Rect2i r,
                               bool red_first = false) {
    // No clipping is done here: the rectangle must already lie inside the view, or the reads and
    // writes below leave the buffer.
    for (int y = r.position.y; y < r.end().y; ++y)
        for (int x = r.position.x; x < r.end().x; ++x) {
            // The sample up and to the left, and how many pixels past it this one lies. Pixel x 5
            // is one step past sample 1, so it takes 3 parts of sample 1 and 1 part of sample 2.
            const int i = x / 4, k = x % 4, j = y / 4, wy = y % 4;
            const Color c[4] = {map.get_sample(i, j), map.get_sample(i + 1, j), map.get_sample(i, j + 1),
                                map.get_sample(i + 1, j + 1)};
            for (int ch = 0; ch < 3; ++ch) {
                const auto f = [&](const Color& s) {
                    const float first = red_first ? s.r : s.b, third = red_first ? s.b : s.r;
                    const float v = ch == 0   ? first
                                    : ch == 1 ? s.g
                                              : third;  // memory order B, G, R or R, G, B
                    // Light 0 to 1 becomes a factor of 1 to 256. With 256 the shift by 8 gives
                    // back the exact byte, and with 1 even 255 falls to 0.
                    return static_cast<int>(std::lround(v * 255.0f)) + 1;
                };
                const int top = f(c[0]) * (4 - k) + f(c[1]) * k, bottom = f(c[2]) * (4 - k) + f(c[3]) * k;
                // The weights add up to 16, which the shift by 4 takes out again. For half light
                // all four factors are 129, so the blend is 129 as well, and a byte of 200 becomes
                // 200 x 129 >> 8 = 100.
                const int fac = (top * (4 - wy) + bottom * wy) >> 4;
                // The pitch is in bytes and may be longer than a row of pixels. Channel 3 is never
                // reached, so the fourth byte keeps its value.
                uint8_t& p = px[static_cast<size_t>(y) * pitch + x * 4 + ch];
                p = static_cast<uint8_t>((p * fac) >> 8);
            }
        }
    return px;
}

}  // namespace

TEST(LightMap, MultiplyKeepsFullLightAndClearsNone) {
    struct Case {
        const char* what;
        Color base;
        uint8_t in, out_r, out_g, out_b;
    };
    const Case cases[] = {
        {"full light keeps the pixel", Color(1, 1, 1), 200, 200, 200, 200},
        {"no light clears it", Color(0, 0, 0), 255, 0, 0, 0},
        {"half light halves it", Color(0.5f, 0.5f, 0.5f), 200, 100, 100, 100},
        {"channels apart", Color(1, 0.5f, 0), 255, 255, 128, 0},
    };
    for (const Case& c : cases) {
        LightMap map;
        // With no lights added, the base alone decides every sample, and all pixels must come out
        // the same.
        map.begin({16, 8}, c.base);
        map.finish();
        std::vector<uint8_t> px(16 * 8 * 4, c.in);
        map.multiply(px.data(), 16 * 4, Rect2i(0, 0, 16, 8), false);
        // The first column, one that falls between two samples, and the last, whose right-hand
        // sample lies beyond the view.
        for (int x : {0, 5, 15}) {
            const uint8_t* p = px.data() + (3 * 16 + x) * 4;
            EXPECT_EQ(p[2], c.out_r) << c.what;
            EXPECT_EQ(p[1], c.out_g) << c.what;
            EXPECT_EQ(p[0], c.out_b) << c.what;
            EXPECT_EQ(p[3], c.in) << c.what << ": the fourth byte is left alone";
        }
        // Only inside the rectangle, from any column.
        std::vector<uint8_t> part(16 * 8 * 4, c.in);
        // The rectangle covers columns 3 to 12 of row 2 only. Columns 2 and 13 and the row below
        // must keep their bytes.
        map.multiply(part.data(), 16 * 4, Rect2i(3, 2, 10, 1), false);
        EXPECT_EQ(part[(2 * 16 + 2) * 4 + 2], c.in) << c.what;
        EXPECT_EQ(part[(2 * 16 + 3) * 4 + 2], c.out_r) << c.what;
        EXPECT_EQ(part[(2 * 16 + 12) * 4 + 2], c.out_r) << c.what;
        EXPECT_EQ(part[(2 * 16 + 13) * 4 + 2], c.in) << c.what;
        EXPECT_EQ(part[(3 * 16 + 5) * 4 + 2], c.in) << c.what;
        // Red first in memory: the same light lands on the other bytes.
        std::vector<uint8_t> rgb(16 * 8 * 4, c.in);
        map.multiply(rgb.data(), 16 * 4, Rect2i(0, 0, 16, 8), true);
        // Byte 0 now carries red and byte 2 blue. The case with a different light in each channel
        // would show a swap.
        EXPECT_EQ(rgb[0], c.out_r) << c.what;
        EXPECT_EQ(rgb[2], c.out_b) << c.what;
    }
}

TEST(LightMap, StretchedMultiplyMatchesThePlainSumsEverywhere) {
    // Random light on every sample, odd rectangles, so the wide steps, the four-pixel steps and the
    // single pixels at either end all run and must agree with the plain formula.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    LightMap map;
    // Neither side is a multiple of four, so the last column and row of pixels end partway between
    // samples.
    const Vector2i view(61, 23);
    map.begin(view, Color(0.1f, 0.2f, 0.3f));
    const LightMap::Texels square = white_square(4);
    for (int k = 0; k < 40; ++k) {
        // Positions start at -8 and sizes reach 24, so some lights hang over an edge of the view
        // and many overlap.
        const Rect2 at(unit(rng) * 60 - 8, unit(rng) * 22 - 8, 4 + unit(rng) * 20, 4 + unit(rng) * 20);
        map.add(square, at, Color(unit(rng), unit(rng), unit(rng), 1));
    }
    map.finish();
    // Twelve spare bytes end each row. They are compared along with the pixels, so writing past a
    // row's end would show up.
    const int pitch = view.x * 4 + 12;
    std::vector<uint8_t> px(static_cast<size_t>(pitch) * view.y);
    for (auto& b : px) b = static_cast<uint8_t>(rng());
    for (const Rect2i r :
         {Rect2i(0, 0, 61, 23), Rect2i(3, 1, 50, 9), Rect2i(7, 5, 1, 1), Rect2i(-5, -5, 100, 100)}) {
        for (const bool red_first : {false, true}) {
            // Each pass starts from the same untouched pixels, as multiply works in place and
            // would otherwise darken them twice.
            std::vector<uint8_t> got = px;
            map.multiply(got.data(), pitch, r, red_first);
            // multiply is handed the raw rectangle and has to clip it itself. The reference
            // cannot, so it gets the part inside the view.
            const Rect2i clipped = r.intersection(Rect2i(0, 0, view.x, view.y));
            EXPECT_EQ(got, reference(map, px, pitch, clipped, red_first))
                << r.position.x << "," << r.position.y << (red_first ? " red first" : "");
        }
    }
}

TEST(LightMap, LightsAddTheirTextureTimesColourAndEnergyOverTheBase) {
    LightMap map;
    map.begin({64, 64}, Color(0.1f, 0.1f, 0.1f));
    const LightMap::Texels disc = white_disc(32), square = white_square(8);
    // The disc covers pixels 16 to 48 on both axes. Its red of 2 passes full light at the centre,
    // and its blue of 0 must leave the base as it was.
    map.add(disc, Rect2(16, 16, 32, 32), Color(2.0f, 1.0f, 0.0f, 1));
    map.add(square, Rect2(0, 0, 8, 8), Color(0.25f, 0.25f, 0.25f, 0.5f));
    map.finish();
    // The disc's centre is sample (8, 8) on pixel (32, 32); a factor is on the nearest 255th.
    const float step = 0.5f / 255.0f;
    EXPECT_EQ(map.get_sample(8, 8).r, 1.0f) << "a sum past 1 clamped";
    EXPECT_NEAR(map.get_sample(8, 8).b, 0.1f, step) << "no blue in the colour";
    // Sample (10, 8) reads texel (24, 16): (1 - 8.51 / 16)^2 of the light, in green 1 x that.
    EXPECT_NEAR(map.get_sample(10, 8).g, 0.1f + 0.219f, 2 * step) << "the texel times the colour";
    EXPECT_GT(map.get_sample(10, 8).g, map.get_sample(11, 8).g) << "fading from the centre";
    // Sample (1, 1) is pixel (4, 4), inside the square. Alpha scales the colour: 0.25 x 0.5 =
    // 0.125 on top of the base.
    EXPECT_NEAR(map.get_sample(1, 1).r, 0.1f + 0.125f, step) << "colour x alpha";
    // This is pixel (56, 56), past the disc's end at 48 and the square's at 8.
    EXPECT_NEAR(map.get_sample(14, 14).r, 0.1f, step) << "outside every light";
}

// One map drawn frame after frame works out again only what changed: every frame must still
// match a map made fresh for it, sample for sample and pixel for pixel, as lamps move off, flicker,
// overlap, come in before others, change texture or walls, the light changes, the view resizes
// and the lamps go out.
TEST(LightMap, AMapKeptAcrossFramesMatchesOneMadeFreshEachFrame) {
    enum Look { DISC, SQUARE };
    struct Lamp {
        Rect2 screen;
        Color color;
        bool shadowed = false;
        Look look = DISC;
    };
    struct Frame {
        const char* what;
        Vector2i view;
        Color base;
        std::vector<Lamp> lamps;
        // Left edge of the one wall, which is 4 wide and spans y 40 to 56. Only lamps marked as
        // shadowed take it into account.
        double wall_x = 8;
    };
    const Color night(0.2f, 0.2f, 0.3f), dusk(0.5f, 0.4f, 0.4f);
    const Color warm(1.0f, 0.8f, 0.5f, 1.0f), dim(0.6f, 0.5f, 0.3f, 1.0f);
    // The order is part of the test: each entry is a change from the one before it, as the kept
    // map sees it. Moving or adding an entry changes what its neighbours check.
    const std::vector<Frame> frames = {
        {"two lamps", {96, 64}, night, {{Rect2(0, 0, 40, 40), warm}, {Rect2(50, 20, 40, 40), warm}}},
        {"one moved off, one stayed", {96, 64}, night, {{Rect2(50, 20, 40, 40), warm}}},
        {"a lamp far from the last", {96, 64}, night, {{Rect2(-10, 30, 30, 30), warm, true}}},
        {"its wall moved", {96, 64}, night, {{Rect2(-10, 30, 30, 30), warm, true}}, 14},
        {"none at all", {96, 64}, night, {}},
        {"lit again", {96, 64}, night, {{Rect2(20, 10, 60, 50), warm}}},
        {"the light changed", {96, 64}, dusk, {{Rect2(20, 10, 60, 50), warm}}},
        {"a brighter lamp, same place", {96, 64}, dusk, {{Rect2(20, 10, 60, 50), Color(2, 2, 2, 1)}}},
        {"another texture, same place",
         {96, 64},
         dusk,
         {{Rect2(20, 10, 60, 50), Color(2, 2, 2, 1), false, SQUARE}}},
        {"the view grew", {192, 80}, dusk, {{Rect2(90, 40, 40, 40), warm}}},
        {"two lamps far apart on the same rows",
         {192, 80},
         night,
         {{Rect2(0, 10, 40, 40), warm}, {Rect2(150, 20, 40, 40), warm}}},
        {"the far one flickers",
         {192, 80},
         night,
         {{Rect2(0, 10, 40, 40), warm}, {Rect2(150, 20, 40, 40), dim}}},
        {"and back", {192, 80}, night, {{Rect2(0, 10, 40, 40), warm}, {Rect2(150, 20, 40, 40), warm}}},
        {"two overlapping lamps",
         {192, 80},
         night,
         {{Rect2(40, 10, 50, 50), warm}, {Rect2(70, 20, 50, 50), warm}}},
        {"the first under the second flickers",
         {192, 80},
         night,
         {{Rect2(40, 10, 50, 50), dim}, {Rect2(70, 20, 50, 50), warm}}},
        {"the second moves a fraction",
         {192, 80},
         night,
         {{Rect2(40, 10, 50, 50), dim}, {Rect2(70.3, 20.6, 50, 50), warm}}},
        {"a lamp comes in before them",
         {192, 80},
         night,
         {{Rect2(60, 0, 40, 40), warm}, {Rect2(40, 10, 50, 50), dim}, {Rect2(70.3, 20.6, 50, 50), warm}}},
        {"out at the edge", {192, 80}, dusk, {{Rect2(170, 70, 40, 40), warm}}},
        {"gone from the view", {192, 80}, dusk, {{Rect2(300, 70, 40, 40), warm}}},
        {"none again", {192, 80}, dusk, {}},
    };
    // Made once and shared by all frames, so a lamp that did not change also keeps the same
    // texture object.
    const LightMap::Texels disc = white_disc(32), square = white_square(8);
    LightMap kept;
    for (const Frame& f : frames) {
        LightMap::Occluders walls;
        walls.add(
            std::vector<Vector2>{{f.wall_x, 40}, {f.wall_x + 4, 40}, {f.wall_x + 4, 56}, {f.wall_x, 56}});
        LightMap fresh;
        // Both maps get the same calls in the same order and differ only in their history, so any
        // difference comes from what the kept map carried over.
        for (LightMap* map : {&kept, &fresh}) {
            map->begin(f.view, f.base);
            for (const Lamp& l : f.lamps) {
                const LightMap::Texels& t = l.look == DISC ? disc : square;
                if (l.shadowed)
                    map->add_shadowed(t, l.screen, l.color, l.screen.get_center(), walls);
                else
                    map->add(t, l.screen, l.color);
            }
            map->finish();
        }
        ASSERT_EQ(kept.get_size(), fresh.get_size()) << f.what;
        // Counting gives one message per frame instead of one for each sample. The comparison is
        // exact, with no tolerance.
        int differing = 0;
        for (int j = 0; j < fresh.get_size().y; ++j)
            for (int i = 0; i < fresh.get_size().x; ++i)
                differing += kept.get_sample(i, j) != fresh.get_sample(i, j);
        EXPECT_EQ(differing, 0) << f.what;
        const int pitch = f.view.x * 4;
        // Both buffers start at the same even grey, so differing bytes can only come from the
        // maps.
        std::vector<uint8_t> a(static_cast<size_t>(pitch) * f.view.y, 200), b = a;
        kept.multiply(a.data(), pitch, Rect2i(0, 0, f.view.x, f.view.y), false);
        fresh.multiply(b.data(), pitch, Rect2i(0, 0, f.view.x, f.view.y), false);
        EXPECT_EQ(a, b) << f.what;
    }
}

// A light's reach is what a frame redraws when it flickers: every pixel it moves lies inside it,
// and a radial light's empty corners and the samples' far side stay out.
TEST(LightMap, ALightChangesPixelsOnlyWithinItsReach) {
    const Vector2i view(160, 120);
    const LightMap::Texels disc = white_disc(64), square = white_square(16);
    struct Case {
        const char* what;
        const LightMap::Texels* light;
        Rect2 screen;
        bool tight;  // full light to its edge, so the outermost pixels show it
    };
    const Case cases[] = {
        {"a disc on whole samples", &disc, Rect2(40, 20, 64, 64), false},
        {"a disc at a fraction, stretched", &disc, Rect2(33.7, 18.2, 90.5, 70.25), false},
        {"a square", &square, Rect2(10.5, 60.5, 33, 21), true},
        {"a square on whole samples", &square, Rect2(8, 8, 32, 32), true},
        {"past the view's corner", &disc, Rect2(130, 95, 64, 64), false},
        {"before it", &disc, Rect2(-30, -41, 64, 64), false},
    };
    for (const Case& c : cases) {
        const Rect2i reach = LightMap::reach(c.light, c.screen, view);
        // Without a texture, the reach has to allow for light anywhere in the rectangle. Knowing
        // the texture may only shrink that area.
        const Rect2i all = LightMap::reach(nullptr, c.screen, view);
        EXPECT_EQ(all.intersection(reach), reach) << c.what << ": within the light's unknown reach";
        std::vector<uint8_t> lit_px, dark_px;
        // The same light is drawn once black and once at 0.7 over the same base. The walk below
        // then finds exactly the pixels that the light can move.
        for (const float e : {0.0f, 0.7f}) {
            LightMap map;
            map.begin(view, Color(0.2f, 0.2f, 0.3f));
            map.add(*c.light, c.screen, Color(e, e, e, 1));
            map.finish();
            // White pixels turn a small change of light into the largest possible change of byte.
            std::vector<uint8_t> px(static_cast<size_t>(view.x) * view.y * 4, 255);
            map.multiply(px.data(), view.x * 4, Rect2i(0, 0, view.x, view.y), false);
            (e > 0 ? lit_px : dark_px) = std::move(px);
        }
        int outside = 0, inside = 0;
        // The bounds start inside out, so the first moved pixel sets all four of them.
        int x0 = view.x, y0 = view.y, x1 = -1, y1 = -1;  // the moved pixels' bounds
        for (int y = 0; y < view.y; ++y)
            for (int x = 0; x < view.x; ++x) {
                const size_t at = (static_cast<size_t>(y) * view.x + x) * 4;
                if (std::equal(&lit_px[at], &lit_px[at] + 4, &dark_px[at])) continue;
                const bool in = reach.has_point(Vector2i(x, y));
                outside += !in;
                inside += in;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        EXPECT_EQ(outside, 0) << c.what;
        EXPECT_GT(inside, 0) << c.what;
        // The pixels outside were already ruled out above. This also shows that the reach is not
        // too large, since a light that is bright to its edge must move pixels along every side. A
        // disc fades to nothing there, so its outermost pixels may not change at all.
        if (c.tight) {
            EXPECT_EQ(Rect2i(x0, y0, x1 - x0 + 1, y1 - y0 + 1),
                      reach.intersection(Rect2i(0, 0, view.x, view.y)))
                << c.what;
        }
    }
    const Rect2i disc_reach = LightMap::reach(&disc, Rect2(40, 20, 64, 64), view);
    const Rect2i disc_all = LightMap::reach(nullptr, Rect2(40, 20, 64, 64), view);
    EXPECT_LT(disc_reach.size.x, disc_all.size.x) << "the disc's empty rim is left out";
    // A light with no width touches nothing, so its reach is the empty rectangle.
    EXPECT_EQ(LightMap::reach(&disc, Rect2(40, 20, 0, 64), view), Rect2i()) << "no area";
}

TEST(LightMap, WallsCastShadowsAwayFromTheLightAndStayLitThemselves) {
    // The wall stands to the right of the light at (32, 32): x 40 to 44, y 24 to 40.
    const std::vector<Vector2> wall = {{40, 24}, {44, 24}, {44, 40}, {40, 40}};
    for (bool reversed : {false, true}) {
        LightMap::Occluders walls;
        std::vector<Vector2> poly = wall;
        // Reversing the corners turns the winding round, and the shadow must be the same either
        // way.
        if (reversed) std::reverse(poly.begin(), poly.end());
        walls.add(poly);
        LightMap map;
        map.begin({64, 64}, Color(0, 0, 0));
        const LightMap::Texels square = white_square(64);
        map.add_shadowed(square, Rect2(0, 0, 64, 64), Color(1, 1, 1, 1), Vector2(32, 32), walls);
        map.finish();
        // i and j are sample indices, so (12, 8) is pixel (48, 32), just behind the wall, and (10,
        // 8) is pixel (40, 32), right on its near face. The line from the light to (12, 2) crosses
        // x 40 at y 20, above the wall's top at 24, and so stays lit.
        struct Probe {
            int i, j;
            bool lit;
            const char* what;
        };
        const Probe probes[] = {
            {6, 8, true, "the light's own side"},
            {12, 8, false, "straight behind the wall"},
            {15, 10, false, "behind it, further out along the shadow"},
            {10, 8, true, "the wall's face"},
            {12, 2, true, "beside the shadow"},
            {8, 14, true, "below the light"},
        };
        for (const Probe& p : probes)
            EXPECT_EQ(map.get_sample(p.i, p.j).r > 0.5f, p.lit) << p.what << (reversed ? " (reversed)" : "");
    }
}

TEST(LightMap, ALightInsideAWallIsNotBlockedByIt) {
    LightMap::Occluders walls;
    // This square runs from 24 to 40 on both axes and so encloses the light at (32, 32).
    const std::vector<Vector2> around = {{24, 24}, {40, 24}, {40, 40}, {24, 40}};
    walls.add(around);
    walls.add(std::vector<Vector2>{{1, 1}, {2, 2}});  // too short to be a polygon: ignored
    EXPECT_EQ(walls.size(), 1u);
    LightMap map;
    map.begin({64, 64}, Color(0, 0, 0));
    const LightMap::Texels square = white_square(64);
    map.add_shadowed(square, Rect2(0, 0, 64, 64), Color(1, 1, 1, 1), Vector2(32, 32), walls);
    map.finish();
    // Pixels (8, 8) and (56, 56) lie outside the wall on opposite sides, so the light has to get
    // out through it both ways.
    EXPECT_GT(map.get_sample(2, 2).r, 0.5f);
    EXPECT_GT(map.get_sample(14, 14).r, 0.5f);
}

namespace {

// A white floor at night, a lamp at (24, 32) and, when asked, a wall just right of it (x 32 to
// 36, y 24 to 48).
struct WallScene {
    Node root{"Root"};
    // Owned by root, so it is valid only as long as this scene is.
    PointLight2D* lamp;
    WallScene(bool shadows, bool wall) {
        auto* tint = root.add_child(std::make_unique<CanvasModulate>("Night"));
        tint->color = Color(0.1f, 0.1f, 0.1f, 1);
        auto* floor = root.add_child(std::make_unique<Sprite2D>("Floor"));
        // Puts the top left corner at the origin, so the 64 x 64 floor exactly covers the canvas.
        floor->centered = false;
        floor->set_texture(Texture::from_image(Image(64, 64, Color(1, 1, 1, 1))));
        lamp = root.add_child(std::make_unique<PointLight2D>("Lamp"));
        lamp->position = Vector2(24, 32);
        lamp->texture = Texture::from_image(PointLight2D::make_radial_image(96));
        lamp->shadow_enabled = shadows;
        if (wall) {
            auto* o = root.add_child(std::make_unique<LightOccluder2D>("Wall"));
            o->position = Vector2(32, 24);
            // The corners are relative to the node's position, which moves them to the place given
            // above.
            o->polygon = {Vector2(0, 0), Vector2(4, 0), Vector2(4, 24), Vector2(0, 24)};
        }
    }
};

}  // namespace

TEST(LightMapPixels, ALampBesideAWallLightsOneSideOnly) {
    Offscreen off({64, 64});
    // Stops the test when the offscreen target could not be set up, as there would be no pixels to
    // read.
    ASSERT_TRUE(off.ok);
    struct Case {
        const char* what;
        bool shadows, wall, in_place;
        bool far_side_lit;
    };
    const Case cases[] = {
        {"shadows on", true, true, true, false},
        {"shadows on, through a texture", true, true, false, false},
        {"the lamp casts none", false, true, true, true},
        {"no wall", true, false, true, true},
    };
    for (const Case& c : cases) {
        WallScene s(c.shadows, c.wall);
        // The canvas is shared by all cases, so each one has to choose its route before it draws
        // its frame.
        off.canvas.set_light_map_in_place(c.in_place);
        const Image img = off.frame(&s.root);
        // Both pixels are on the lamp's own row: one 8 to its left in the open, the other 20 to
        // its right, beyond the wall that ends at x 36.
        const Color near_side = img.get_pixel(16, 32), far_side = img.get_pixel(44, 32);
        EXPECT_GT(near_side.r, 0.6f) << c.what;
        if (c.far_side_lit) {
            EXPECT_GT(far_side.r, 0.35f) << c.what;
        } else {
            // In the shadow only the night tint is left on the white floor, so the pixel equals
            // the tint.
            EXPECT_TRUE(near_color(far_side, Color(0.1f, 0.1f, 0.1f, 1), 4)) << c.what;
        }
        // Above the wall's top the light goes round it.
        EXPECT_GT(img.get_pixel(44, 2).r, 0.12f) << c.what;
    }
    off.canvas.set_light_map_in_place(true);
}

TEST(LightMapPixels, BothRoutesToTheScreenGiveTheSamePicture) {
    Offscreen off({64, 64});
    ASSERT_TRUE(off.ok);
    WallScene s(true, true);
    // The same scene is drawn twice with nothing changed but the route, so the first picture
    // serves as the reference for the second.
    const Image in_place = off.frame(&s.root);
    off.canvas.set_light_map_in_place(false);
    const Image through_texture = off.frame(&s.root);
    off.canvas.set_light_map_in_place(true);
    // The two stretch the map alike but for half a pixel, which only shows at the wall's sharp edge.
    for (int y = 2; y < 62; y += 6)
        for (int x = 2; x < 62; x += 6)
            if (std::abs(x - 34) > 6) {
                // Of the columns visited, 32 and 38 are skipped, as they lie within 6 of the
                // wall's middle at x 34. The others may differ by a small tolerance.
                EXPECT_TRUE(near_color(through_texture.get_pixel(x, y), in_place.get_pixel(x, y), 12))
                    << x << "," << y;
            }
}

TEST(LightMapPixels, ATintAloneIsMultipliedOverTheWorldWhereThatIsCheaper) {
    Offscreen off({64, 64});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto* tint = root.add_child(std::make_unique<CanvasModulate>("Night"));
    tint->color = Color(0.2f, 0.4f, 0.6f, 1);
    auto* floor = root.add_child(std::make_unique<Sprite2D>("Floor"));
    floor->centered = false;
    floor->set_texture(Texture::from_image(Image(64, 64, Color(1, 1, 1, 1))));
    auto* glow = root.add_child(std::make_unique<Sprite2D>("Glow"));
    glow->centered = false;
    // Keeps the sprite out of the tint: its corner of the picture must stay pure white on both
    // routes.
    glow->unshaded = true;
    glow->set_texture(Texture::from_image(Image(8, 8, Color(1, 1, 1, 1))));
    for (bool in_place : {true, false}) {
        off.canvas.set_light_map_in_place(in_place);
        const Image img = off.frame(&root);
        // The separate light pass is expected only on the in-place route. The other must reach the
        // same colours without it.
        EXPECT_EQ(off.renderer.was_light_pass_used(), in_place);
        // Pixel (40, 40) is bare floor, white times the tint. Pixel (4, 4) below lies under the 8
        // x 8 glow.
        EXPECT_TRUE(near_color(img.get_pixel(40, 40), Color(0.2f, 0.4f, 0.6f, 1), 2)) << in_place;
        EXPECT_TRUE(near_color(img.get_pixel(4, 4), Color(1, 1, 1, 1), 0)) << "unshaded " << in_place;
    }
    // White light needs neither.
    tint->color = Color(1, 1, 1, 1);
    off.frame(&root);
    EXPECT_FALSE(off.renderer.was_light_pass_used());
    off.canvas.set_light_map_in_place(true);
}
