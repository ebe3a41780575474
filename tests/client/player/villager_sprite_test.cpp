// The villager sprite: sheets cut into its animations, and the tinted stand-in figure when the
// look's art is missing.
#include "client/player/villager_sprite.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../ui/account_fixture.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_renderer.h"
#include "support/draw_recording.h"

namespace {

// Checks both ways a villager can be drawn by writing or withholding sheet files, setting an
// appearance, then recording the draw commands of the whole tree. The sprite always sits at (100,
// 100), which the expected rectangles are worked out from. Sheets have to be written before the
// appearance that uses them is set, because the tests read the placeholder state and the log
// straight afterwards.
class VillagerSpriteTest : public AccountScreenTest {
protected:
    VillagerSprite* make() {
        auto s = std::make_unique<VillagerSprite>("Preview");
        s->position = Vector2(100, 100);
        return add(std::move(s));
    }
    std::vector<DrawCommand> draw() { return record_draws(tree.get_root(), {320, 240}); }
    // Compares red, green and blue within 1e-4 to absorb float rounding and leaves alpha out, so a
    // translucent shape still counts as a match.
    static bool has_colour(const std::vector<DrawCommand>& cmds, Color c) {
        return std::any_of(cmds.begin(), cmds.end(), [c](const DrawCommand& d) {
            return std::abs(d.color.r - c.r) < 1e-4 && std::abs(d.color.g - c.g) < 1e-4 &&
                   std::abs(d.color.b - c.b) < 1e-4;
        });
    }
};

}  // namespace

TEST_F(VillagerSpriteTest, MissingSheetsDrawTheFigureTintedBySkinAndOutfit) {
    VillagerSprite* s = make();
    s->set_appearance("female/skin2/cloth3");
    EXPECT_TRUE(s->is_placeholder());
    EXPECT_TRUE(logs.has(
        "[VillagerAppearance] Missing sheet: assets/villagers/female/skin2/villager-cloth3-idle.png"));
    const auto cmds = draw();
    EXPECT_TRUE(has_colour(cmds, VillagerSprite::skin_color("skin2")));
    EXPECT_TRUE(has_colour(cmds, VillagerSprite::outfit_color("cloth3")));
    EXPECT_FALSE(has_colour(cmds, VillagerSprite::skin_color("skin1")));
    // Centred on the sprite like a sheet frame.
    for (const DrawCommand& d : cmds) {
        // Half the figure's height on either side of y = 100, with one pixel of slack for shapes
        // that reach slightly past the edge.
        EXPECT_GE(d.rect.position.y, 100.0 - VillagerSprite::FIGURE_HEIGHT / 2.0 - 1.0);
        EXPECT_LE(d.rect.end().y, 100.0 + VillagerSprite::FIGURE_HEIGHT / 2.0 + 1.0);
    }

    // Every look has its own tints; an invalid id shows the default look.
    s->set_appearance("female/skin1/cloth1");
    // The rejected id replaces the earlier skin2 look instead of leaving it in place, and the
    // reported appearance is the default, not the id asked for.
    EXPECT_EQ(s->get_appearance(), "male/skin1/cloth1");
    const auto again = draw();
    EXPECT_TRUE(has_colour(again, VillagerSprite::outfit_color("cloth1")));
    EXPECT_TRUE(has_colour(again, VillagerSprite::skin_color("skin1")));
}

TEST_F(VillagerSpriteTest, SheetsAreCutIntoSquareFramesAndIdlePlays) {
    write_png("assets/villagers/male/skin1/villager-base-idle.png", Image(320, 64, Color(1, 0, 0)));
    // The frame side is the sheet's height: 320 / 64 gives five idle frames, while 100 / 64 gives
    // one walk frame and the 36 px left over are dropped.
    write_png("assets/villagers/male/skin1/villager-base-walk.png", Image(100, 64, Color(0, 1, 0)));
    VillagerSprite* s = make();
    s->set_appearance("male/skin1/base");
    EXPECT_FALSE(s->is_placeholder());
    EXPECT_EQ(s->get_animation(), "idle");
    EXPECT_TRUE(s->is_playing());
    const auto& frames = s->get_sprite_frames();
    EXPECT_EQ(frames->get_frame_count("idle"), 5);
    EXPECT_EQ(frames->get_frame_count("walk"), 1);
    // A missing hurt sheet only leaves that animation out and logs a line; the sprite still uses
    // the sheets it found.
    EXPECT_FALSE(frames->has_animation("hurt"));
    EXPECT_DOUBLE_EQ(frames->get_animation_speed("idle"), 8.0);
    EXPECT_EQ(frames->get_frame_region("idle", 2), Rect2(128, 0, 64, 64));
    EXPECT_TRUE(
        logs.has("[VillagerAppearance] Missing sheet: assets/villagers/male/skin1/villager-base-hurt.png"));

    const auto cmds = draw();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].kind, DrawCommand::Kind::TEXTURE);
    // A 64 px frame centred on (100, 100) starts at 100 - 32 = 68 on both axes.
    EXPECT_EQ(cmds[0].rect, Rect2(68, 68, 64, 64));

    // One frame lasts 0.125 s, so 0.126 s is just enough to move from frame 0 to frame 1.
    tree.step(0.126);  // 8 frames a second
    EXPECT_EQ(s->get_frame(), 1);

    // A look without art falls back to the figure.
    s->set_appearance("male/skin2/base");
    EXPECT_TRUE(s->is_placeholder());
}
