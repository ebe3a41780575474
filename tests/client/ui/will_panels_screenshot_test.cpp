// One offscreen frame each of the Will bar and the Will picker, drawn by the software renderer
// with the real fonts, checked by pixel probes. Set CLIENT_WILL_SCREENSHOT_DIR to a folder to
// keep the frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "account_fixture.h"
#include "client/ui/spell_slot_button.h"
#include "client/ui/will_hotbar_panel.h"
#include "client/ui/will_icons.h"
#include "client/ui/will_picker.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/grid_container.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/theme.h"
#include "render/render_fixture.h"

namespace {

// Over the black clear colour, a colour drawn at an opacity.
Color over_black(Color c, float alpha) {
    // Blending over black adds nothing from below, so the result is the colour times its opacity.
    // A channel of 0.8 at opacity 0.5 gives 0.4.
    return {c.r * alpha, c.g * alpha, c.b * alpha, 1.0f};
}

// What a tint does to a colour: each channel is multiplied, so 0.5 under a tint of 0.4 gives 0.2.
// The result is taken as opaque.
Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, 1.0f};
}

// Cuts the position down to a whole pixel. There is no range check here, so callers pass points
// inside the frame.
Color at(const Image& img, Vector2 p) {
    return img.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Gives both tests an offscreen frame and a single icon file, for bolt_i. The other entries have
// none, so a test can rely on that one picture.
class WillScreenshot : public AccountScreenTest {
protected:
    void SetUp() override {
        TextMetrics::set(nullptr);
        // The tests look for drawn text, which cannot appear without a font, so they are skipped
        // instead of failing.
        if (TextRenderer::line_height(16) <= 0) GTEST_SKIP() << "no font installed";
        ASSERT_TRUE(shot.ok);
        WillIcons::forget_missing();
        Image icon(16, 16);
        // White, because white times a tint is the tint itself, and a probe on the icon can then
        // be compared with the tint directly.
        icon.fill(Color(1, 1, 1));
        write_png("assets/will/bolt_i.png", icon);
        layer = add(std::make_unique<CanvasLayer>("UI"));
    }
    // Runs a frame and settles the layout before drawing, so that rectangles read afterwards match
    // the pixels in the returned image. The image is written to disk just when the environment
    // variable is set, and the checks do not depend on that.
    Image shoot(const char* name) {
        frame();
        Gui::flush_layouts();
        Image img = shot.frame(tree.get_root());
        if (const char* dir = std::getenv("CLIENT_WILL_SCREENSHOT_DIR"))
            img.save_png(std::string(dir) + "/" + name + ".png");
        return img;
    }

    Offscreen shot{{1280, 720}};
    CanvasLayer* layer = nullptr;
};

}  // namespace

TEST_F(WillScreenshot, TheBarShowsItsPointsAndEachSlotInItsTint) {
    auto* bar = add(std::make_unique<WillHotbarPanel>());
    bar->update_wp(15, 30);
    bar->set_slot(0, "spell", "bolt_i");
    bar->set_slot(2, "buff", "battle_focus");
    bar->set_slot(3, "buff", "iron_skin");
    bar->notify_active_spell("bolt_i");
    // Turned on and then off, so the pale tint checked below comes from a buff that was really
    // switched off and not from one that was never touched.
    bar->notify_buff_state("battle_focus", true);
    bar->notify_buff_state("battle_focus", false);
    bar->notify_buff_state("iron_skin", true);
    const Image img = shoot("will_bar");

    // Half the points: blue up to the middle, the dark track after it.
    const Rect2 wp = bar->get_wp_bar()->get_global_rect();
    const double mid_y = wp.get_center().y;
    // The probes far out, at 10% and 90%, sit at mid height. Those at 45% and 55% are two pixels
    // below the top edge, to pass above the digits written over the middle.
    EXPECT_TRUE(near_color(at(img, {wp.position.x + wp.size.x * 0.1, mid_y}), Color(0.3f, 0.55f, 1.0f), 6));
    EXPECT_TRUE(near_color(at(img, {wp.position.x + wp.size.x * 0.45, wp.position.y + 2}),
                           Color(0.3f, 0.55f, 1.0f), 6));
    EXPECT_TRUE(near_color(at(img, {wp.position.x + wp.size.x * 0.55, wp.position.y + 2}),
                           Color(0.05f, 0.05f, 0.15f), 6));
    EXPECT_TRUE(near_color(at(img, {wp.position.x + wp.size.x * 0.9, mid_y}), Color(0.05f, 0.05f, 0.15f), 6));
    // "15/30" is written over the middle of the bar.
    bool text = false;
    // The fill's red is about 77 of 255 and the track's about 13, so a value over 200 can come
    // from neither. One such pixel is enough.
    for (int x = static_cast<int>(wp.position.x + wp.size.x * 0.4); x < wp.position.x + wp.size.x * 0.6; ++x)
        text = text || at(img, {static_cast<double>(x), mid_y}).r8() > 200;
    EXPECT_TRUE(text);

    const Theme& t = Theme::get();
    // The active spell's white icon takes the light cyan tint.
    const Rect2 icon = bar->get_slot_button(0)->get_icon_rect()->get_global_rect();
    EXPECT_TRUE(near_color(at(img, icon.get_center()), Color(0.5f, 0.9f, 1.0f), 6));
    // A buff: green while on, pale blue while off, over the button's own face.
    const auto face = [&](int slot) {
        // Samples four pixels in from the top left corner, where the background shows rather than
        // the text.
        const Rect2 r = bar->get_slot_button(slot)->get_global_rect();
        return at(img, r.position + Vector2(4, 4));
    };
    EXPECT_TRUE(near_color(face(3), times(t.button_normal.bg, Color(0.4f, 1.0f, 0.4f)), 6));
    EXPECT_TRUE(near_color(face(2), times(t.button_normal.bg, Color(0.8f, 0.8f, 1.0f)), 6));
    // An empty slot is drawn at half opacity over the slots' panel.
    const Color panel = over_black(t.panel.bg, t.panel.bg.a);
    // The panel is first laid over the black clear colour, and then the button at half opacity
    // over that, in the order they are drawn.
    const Color half{t.button_normal.bg.r * 0.5f + panel.r * 0.5f,
                     t.button_normal.bg.g * 0.5f + panel.g * 0.5f,
                     t.button_normal.bg.b * 0.5f + panel.b * 0.5f, 1.0f};
    EXPECT_TRUE(near_color(face(4), half, 6));
}

TEST_F(WillScreenshot, ThePickerShowsIconsForEntriesThatHaveThemAndGreyLinesWhenNothingIsUnlocked) {
    auto* picker = layer->add_child(std::make_unique<WillPicker>());
    // Slot 0 at Will level 1, which unlocks one spell, and no echoes.
    picker->open(0, 1, {});
    const Image unlocked = shoot("will_picker");
    const Theme& t = Theme::get();

    Gui::flush_layouts();
    const std::vector<Control*> entries = picker->get_entries();
    // Entry 0 is the spells header, so the grid is entry 1.
    auto* spells = dynamic_cast<GridContainer*>(entries.at(1));
    ASSERT_NE(spells, nullptr);
    // The first spell is bolt_i, the one that SetUp wrote a white icon for.
    auto* bolt = dynamic_cast<SpellSlotButton*>(spells->get_child(0));
    ASSERT_NE(bolt, nullptr);
    EXPECT_TRUE(
        near_color(at(unlocked, bolt->get_icon_rect()->get_global_rect().get_center()), Color(1, 1, 1), 6))
        << "an untinted icon";
    bool title_text = false;
    const Rect2 title = picker->get_title()->get_global_rect();
    // Stops at the first pixel near the font colour. The tolerance is wide because the edges of
    // letters blend with what is behind them.
    for (int x = static_cast<int>(title.position.x); x < title.end().x && !title_text; ++x)
        for (int y = static_cast<int>(title.position.y); y < title.end().y && !title_text; ++y)
            title_text = near_color(unlocked.get_pixel(x, y), t.font_color, 40);
    EXPECT_TRUE(title_text);

    picker->open(0, 0, {});
    // Drawn before the entries are read, so the rectangles below belong to this frame and not to
    // the one with a spell unlocked.
    const Image none = shoot("will_picker_empty");
    Gui::flush_layouts();
    int grey_lines = 0;
    for (Control* entry : picker->get_entries()) {
        auto* line = dynamic_cast<Label*>(entry);
        // Skips grids and labels with another name, so just the list's own lines are counted.
        if (!line || line->get_name() != "ListLabel") continue;
        const Rect2 r = line->get_global_rect();
        bool grey = false;
        for (int x = static_cast<int>(r.position.x); x < r.end().x && !grey; ++x)
            for (int y = static_cast<int>(r.position.y); y < r.end().y && !grey; ++y)
                grey = near_color(none.get_pixel(x, y), Color(0.6f, 0.6f, 0.6f), 12);
        // Adds 1 for a line where grey was found and 0 otherwise.
        grey_lines += grey;
    }
    EXPECT_EQ(grey_lines, 2) << "no spell and no buff at Will level 0";
}
