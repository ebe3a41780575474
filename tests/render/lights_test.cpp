// World tint and light map: the values the light pass is given, and the pixels it makes.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/canvas_layer.h"
#include "platform/render/canvas_modulate.h"
#include "platform/render/directional_light_2d.h"
#include "platform/render/point_light_2d.h"
#include "platform/render/sprite_2d.h"
#include "render_fixture.h"

namespace {

// A small world shared by the tests below: a dark tint, a shaded white ground filling the 64 px
// view, an unshaded 8 px square in the top right corner, and an 8 px icon on a screen layer in the
// bottom left. The root owns the nodes; the raw pointers are borrowed from it and last as long as
// the scene.
struct LitScene {
    Node root{"Root"};
    Sprite2D* ground;
    Sprite2D* glow;
    Sprite2D* hud;
    CanvasModulate* tint;
    LitScene() {
        tint = root.add_child(std::make_unique<CanvasModulate>("Tint"));
        // 0.2 is 51/255, a whole 8 bit step, so expected colours built on it do not depend on how
        // a fraction is rounded.
        tint->color = Color(0.2f, 0.2f, 0.2f, 1);
        ground = root.add_child(std::make_unique<Sprite2D>("Ground"));
        ground->centered = false;
        ground->set_texture(Texture::from_image(Image(64, 64, Color(1, 1, 1, 1))));
        glow = root.add_child(std::make_unique<Sprite2D>("Glow"));
        glow->centered = false;
        glow->position = Vector2(56, 0);
        glow->unshaded = true;
        glow->set_texture(Texture::from_image(Image(8, 8, Color(1, 1, 1, 1))));
        auto* layer = root.add_child(std::make_unique<CanvasLayer>("Hud"));
        hud = layer->add_child(std::make_unique<Sprite2D>("HudIcon"));
        hud->centered = false;
        hud->position = Vector2(0, 56);
        hud->set_texture(Texture::from_image(Image(8, 8, Color(1, 1, 1, 1))));
    }
    // Appends a lamp to the root after the nodes made in the constructor, so a test can add lights
    // between two draws of the same scene.
    PointLight2D* add_light(Vector2 pos, Color color, double energy) {
        auto* l = root.add_child(std::make_unique<PointLight2D>("Lamp"));
        l->position = pos;
        l->color = color;
        l->energy = energy;
        // The texture sets the lamp's reach: 32 px wide and centred on `pos`, it lights 16 px to
        // each side.
        l->texture = Texture::from_image(PointLight2D::make_radial_image(32));
        return l;
    }
};

}  // namespace

TEST(Lights, RadialFalloffIsSquaredAndClamped) {
    const Image img = PointLight2D::make_radial_image(64);
    // An image of even size has no single middle pixel, so the peak is checked with some slack.
    EXPECT_NEAR(img.get_alpha(32, 32), 1.0, 0.05);
    EXPECT_NEAR(img.get_alpha(48, 32), 0.25, 0.03);  // half way out: (1 - 0.5)^2
    // The corner is about 1.41 radii out. Squaring without clamping first would turn 1 - 1.41 =
    // -0.41 into about 0.17, a faint light in the corners.
    EXPECT_EQ(img.get_alpha8(0, 0), 0);
}

TEST(Lights, LightPassGetsTintPlusSunAsBaseAndEachLightsColourTimesEnergy) {
    LitScene s;
    auto* sun = s.root.add_child(std::make_unique<DirectionalLight2D>("Sun"));
    sun->color = Color(1, 1, 0.5f, 1);
    sun->energy = 0.4;
    s.add_light(Vector2(20, 20), Color(1, 0.5f, 0, 1), 2.0);
    Recorder rec({64, 64});
    const auto& cmds = rec.draw(&s.root);
    ASSERT_TRUE(rec.renderer.was_light_pass_used());
    // Tint plus the sun's colour times its energy: 0.2 + 1 x 0.4 = 0.6 for red and green, 0.2 +
    // 0.5 x 0.4 = 0.4 for blue.
    EXPECT_TRUE(near_color(rec.renderer.get_light_base(), Color(0.6f, 0.6f, 0.4f, 1), 1));
    // The kinds are gathered so that the count can be asserted fatally before the commands are
    // read by index.
    std::vector<DrawCommand::Kind> kinds;
    for (const auto& c : cmds) kinds.push_back(c.kind);
    // Shaded world, light base, the light, then the unshaded glow and the screen layer.
    ASSERT_EQ(kinds.size(), 5u);
    EXPECT_EQ(cmds[0].item, s.ground);
    EXPECT_TRUE(near_color(cmds[0].color, Color(1, 1, 1, 1), 0));  // the tint lives in the light map now
    EXPECT_EQ(kinds[1], DrawCommand::Kind::LIGHT_BASE);
    EXPECT_EQ(kinds[2], DrawCommand::Kind::LIGHT);
    // The 32 px texture centred on (20, 20) starts at 20 - 16 = 4.
    EXPECT_EQ(cmds[2].rect, Rect2(4, 4, 32, 32));
    // Colour times energy is passed on unclamped: 1 x 2.0 = 2 for red, 0.5 x 2.0 = 1 for green.
    EXPECT_FLOAT_EQ(cmds[2].color.r, 2.0f);
    EXPECT_FLOAT_EQ(cmds[2].color.g, 1.0f);
    EXPECT_EQ(cmds[3].item, s.glow);
    EXPECT_EQ(cmds[4].item, s.hud);
}

// With no light to add, the tint can be multiplied straight into the colour of the shaded items,
// and the frame is three plain draws: ground, glow and icon.
TEST(Lights, WithoutLightsTheTintRidesOnTheModulate) {
    LitScene s;
    Recorder rec({64, 64});
    const auto& cmds = rec.draw(&s.root);
    EXPECT_FALSE(rec.renderer.was_light_pass_used());
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_TRUE(near_color(cmds[0].color, Color(0.2f, 0.2f, 0.2f, 1), 1));
    EXPECT_TRUE(near_color(cmds[1].color, Color(1, 1, 1, 1), 0));  // unshaded: no tint
}

TEST(Lights, WithoutALightMapUnshadedItemsKeepTheirPlaceInTheOrder) {
    LitScene s;
    auto* roof = s.root.add_child(std::make_unique<Sprite2D>("Roof"));
    roof->centered = false;
    // The roof is the root's last child, after the screen layer, yet has to be drawn before it:
    // z_index orders items within the world, not against a layer.
    roof->z_index = 5;
    roof->set_texture(Texture::from_image(Image(64, 64, Color(1, 1, 1, 1))));
    Recorder rec({64, 64});
    EXPECT_EQ(rec.item_order(&s.root), (std::vector<const void*>{s.ground, s.glow, roof, s.hud}));
    EXPECT_FALSE(rec.renderer.was_light_pass_used());
    // With a light map in the frame they come after it, above everything shaded.
    s.add_light(Vector2(20, 20), Color(1, 1, 1, 1), 1.0);
    // The light map darkens what was drawn before it, so the glow has to move behind it in the
    // order and ends up over the roof in spite of the roof's higher z_index.
    EXPECT_EQ(rec.item_order(&s.root), (std::vector<const void*>{s.ground, roof, s.glow, s.hud}));
}

// A sun lights the whole view evenly, so it can be summed with the tint into one colour on the
// modulate. The lamp reaches from 484 to 516 and never touches the view, so it must not force a
// light map either.
TEST(Lights, SunAloneOrLightsOutOfViewNeedNoLightMap) {
    LitScene s;
    auto* sun = s.root.add_child(std::make_unique<DirectionalLight2D>("Sun"));
    sun->color = Color(1, 1, 1, 1);
    sun->energy = 0.3;
    s.add_light(Vector2(500, 500), Color(1, 1, 1, 1), 1.0);  // far outside the 64 px view
    Recorder rec({64, 64});
    const auto& cmds = rec.draw(&s.root);
    EXPECT_FALSE(rec.renderer.was_light_pass_used());
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_TRUE(near_color(cmds[0].color, Color(0.5f, 0.5f, 0.5f, 1), 1));  // tint 0.2 + sun 0.3
    EXPECT_TRUE(near_color(cmds[1].color, Color(1, 1, 1, 1), 0));
}

TEST(LightsPixels, TintDarkensLightsBrightenUnshadedAndScreenStayFull) {
    Offscreen off({64, 64});
    ASSERT_TRUE(off.ok);
    LitScene s;
    s.add_light(Vector2(16, 16), Color(1, 1, 1, 1), 1.0);
    const Image img = off.frame(&s.root);
    // The lamp at (16, 16) reaches to 32 on both axes, so (50, 40) gets nothing from it.
    EXPECT_TRUE(near_color(img.get_pixel(50, 40), Color(0.2f, 0.2f, 0.2f, 1), 4));  // tint only
    // The light map is half the view's size, so its centre is a smoothed sample.
    EXPECT_TRUE(near_color(img.get_pixel(16, 16), Color(1, 1, 1, 1), 12));
    EXPECT_TRUE(near_color(img.get_pixel(60, 4), Color(1, 1, 1, 1), 3));  // unshaded glow
    EXPECT_TRUE(near_color(img.get_pixel(4, 60), Color(1, 1, 1, 1), 3));  // screen layer
}

// A modulate above 1 has to survive to the pixel: 0.4 x 1.5 = 0.6, where clamping it at 1 would
// leave 0.4.
TEST(LightsPixels, OverbrightModulateBrightensPastTheTexture) {
    Offscreen off({16, 16});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto* s = root.add_child(std::make_unique<Sprite2D>("S"));
    s->centered = false;
    s->modulate = Color(1.5f, 1.5f, 1.5f, 1);
    s->set_texture(Texture::from_image(Image(16, 16, Color(0.4f, 0.4f, 0.4f, 1))));
    EXPECT_TRUE(near_color(off.frame(&root).get_pixel(8, 8), Color(0.6f, 0.6f, 0.6f, 1), 4));
    s->rotation = 0.3;  // the rotated path brightens alike
    // Centred on the middle of the view, the turned sprite still covers the sampled pixel.
    s->position = Vector2(8, 8);
    s->centered = true;
    EXPECT_TRUE(near_color(off.frame(&root).get_pixel(8, 8), Color(0.6f, 0.6f, 0.6f, 1), 4));
}

TEST(Lights, ALightCountsOnlyWhenItCanMoveAChannelByAWholeStep) {
    const double step = PointLight2D::VISIBLE_CONTRIBUTION;
    // What counts is the strongest channel times alpha times energy, against one step. Half grey
    // at 1.5 steps gives 0.75 and fails, as does white at half alpha; pure blue at 1.001 passes on
    // its one channel. Being switched off or having no texture rules a lamp out whatever its
    // energy.
    const struct {
        const char* what;
        Color color;
        double energy;
        bool enabled;
        bool textured;
        bool counts;
    } cases[] = {
        {"a lamp at noon", Color(1, 0.8f, 0.5f, 1), 3e-6, true, true, false},
        {"a lamp at full darkness", Color(1, 0.8f, 0.5f, 1), 1.0, true, true, true},
        {"exactly one step", Color(1, 1, 1, 1), step, true, true, true},
        {"just under one step", Color(1, 1, 1, 1), step * 0.999, true, true, false},
        {"one channel carries it", Color(0, 0, 1, 1), step * 1.001, true, true, true},
        {"a dim colour needs more energy", Color(0.5f, 0.5f, 0.5f, 1), step * 1.5, true, true, false},
        {"half alpha halves it", Color(1, 1, 1, 0.5f), step * 1.5, true, true, false},
        {"a black light adds nothing", Color(0, 0, 0, 1), 10.0, true, true, false},
        {"switched off", Color(1, 1, 1, 1), 1.0, false, true, false},
        {"no texture to add", Color(1, 1, 1, 1), 1.0, true, false, false},
        {"no energy", Color(1, 1, 1, 1), 0.0, true, true, false},
    };
    for (const auto& c : cases) {
        LitScene s;
        // With the world already at full white, a lamp is still judged by its own contribution and
        // not by whether a pixel would change.
        s.tint->color = Color(1, 1, 1, 1);
        PointLight2D* lamp = s.add_light(Vector2(20, 20), c.color, c.energy);
        lamp->enabled = c.enabled;
        if (!c.textured) lamp->texture.reset();
        // Three answers have to agree: the lamp's own test, the renderer's flag, and whether a
        // LIGHT command was recorded.
        EXPECT_EQ(lamp->is_visible_light(), c.counts) << c.what;
        Recorder rec({64, 64});
        const auto& cmds = rec.draw(&s.root);
        EXPECT_EQ(rec.renderer.was_light_pass_used(), c.counts) << c.what;
        const bool drew_light = std::any_of(cmds.begin(), cmds.end(), [](const DrawCommand& d) {
            return d.kind == DrawCommand::Kind::LIGHT;
        });
        EXPECT_EQ(drew_light, c.counts) << c.what;
    }
}

// The day drifts the sun and the lamps by a little every frame; what no pixel can show must
// leave the frame's light as it was, so an unchanged frame stays unchanged.
TEST(Lights, TheWorldsLightAndEachLampsColourAreTakenOnWholeSteps) {
    const float step = 1.0f / 255.0f;
    // Tint 0.2 plus sun 0.2 makes a base of 0.4, or 102 of 255. A drift of 0.45 gives 102.45 and
    // must still be taken as 102; a whole step gives 103. For the lamp, 127.5 and 127.95 must land
    // on the same step.
    const struct {
        const char* what;
        double sun_before, sun_after;
        double lamp_before, lamp_after;
        bool base_moves, lamp_moves;
    } cases[] = {
        {"a drift of a hundredth of a step", 0.2, 0.2 + step / 100, 0.5, 0.5 + step / 100, false, false},
        {"a drift just under half a step", 0.2, 0.2 + step * 0.45, 0.5, 0.5 + step * 0.45, false, false},
        {"a whole step", 0.2, 0.2 + step, 0.5, 0.5 + step, true, true},
        {"a flicker's swing", 0.2, 0.2, 0.5, 0.6, false, true},
    };
    for (const auto& c : cases) {
        LitScene s;
        s.tint->color = Color(0.2f, 0.2f, 0.2f, 1);
        auto* sun = s.root.add_child(std::make_unique<DirectionalLight2D>("Sun"));
        sun->color = Color(1, 1, 1, 1);
        PointLight2D* lamp = s.add_light(Vector2(20, 20), Color(1, 1, 1, 1), 0.0);
        Recorder rec({64, 64});
        // Draws the same tree with the given energies and returns the base colour and the lamp's
        // colour. A kind that was not drawn would leave its default colour in the pair.
        const auto light_of = [&](double sun_energy, double lamp_energy) {
            sun->energy = sun_energy;
            lamp->energy = lamp_energy;
            std::pair<Color, Color> got;
            for (const auto& d : rec.draw(&s.root)) {
                if (d.kind == DrawCommand::Kind::LIGHT_BASE) got.first = d.color;
                if (d.kind == DrawCommand::Kind::LIGHT) got.second = d.color;
            }
            return got;
        };
        const auto before = light_of(c.sun_before, c.lamp_before);
        const auto after = light_of(c.sun_after, c.lamp_after);
        // Compared exactly, not with near_color: a difference too small to see would still make
        // the frame count as changed.
        EXPECT_EQ(before.first != after.first, c.base_moves) << c.what;
        EXPECT_EQ(before.second != after.second, c.lamp_moves) << c.what;
        // Rounding a colour that is already on a step has to give back the same colour.
        EXPECT_EQ(CanvasRenderer::to_steps(before.first), before.first) << c.what << ": on a step";
    }
}
