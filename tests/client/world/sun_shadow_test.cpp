// Sun shadows: the base row of a frame and its cache, following still and animated sprites,
// and where the shadow lands as the sun moves.
#include "client/world/sun_shadow.h"

#include <gtest/gtest.h>

#include <map>

#include "../../render/render_fixture.h"
#include "client/world/day_night.h"
#include "platform/core/scene_tree.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/sprite_frames.h"
#include "platform/render/texture_cache.h"
#include "support/log_capture.h"

namespace {

// A 32 x 48 frame, clear but for one solid pixel in `row` (none for -1); `alpha` for that pixel.
Image frame_with_row(int row, float alpha = 1.0f, int width = 32, int height = 48) {
    Image img(width, height);
    // A negative row adds no solid pixel, which leaves a frame that counts as empty. The solid
    // pixel sits in the middle column, away from the faint one at x = 3, so the last row can hold
    // both.
    if (row >= 0) img.set_pixel(width / 2, row, Color(1, 1, 1, alpha));
    // Faint pixels lower down never count.
    img.set_pixel(3, height - 1, Color(1, 1, 1, 0.3f));
    return img;
}

// Replaces the shared image reader with one that serves `images` by texture name and counts its
// calls, so a test can choose what a texture's file holds and see how often it is read. The reader
// and the base rows are static, so both are put back after each test.
class SunShadowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SunShadow::clear_base_rows();
        SunShadow::set_image_reader([this](const Texture& t) {
            ++reads[t.get_name()];
            const auto it = images.find(t.get_name());
            // An unknown name yields an empty image, which SunShadow treats as a file it can't
            // read.
            return it == images.end() ? Image() : it->second;
        });
        day = tree.get_root()->add_child(std::make_unique<DayNight>());
        day->hold_time(0.5);
        caster = tree.get_root()->add_child(std::make_unique<Node2D>("Caster"));
    }
    void TearDown() override {
        // An empty function brings back the default reader. The one from SetUp captures this
        // fixture and must not outlive it.
        SunShadow::set_image_reader({});
        SunShadow::clear_base_rows();
    }
    // Stores the pixels under the name as well, because base rows come from the reader and not
    // from the texture. Changing `images` later therefore stands for a changed file.
    std::shared_ptr<Texture> texture(const std::string& name, const Image& img) {
        images[name] = img;
        return Texture::from_image(img, name);
    }
    Sprite2D* still(std::shared_ptr<Texture> tex) {
        auto* s = caster->add_child(std::make_unique<Sprite2D>("Sprite"));
        s->set_texture(std::move(tex));
        return s;
    }

    SceneTree tree;
    DayNight* day = nullptr;
    Node2D* caster = nullptr;
    std::map<std::string, Image> images;
    std::map<std::string, int> reads;
};

TEST_F(SunShadowTest, BaseRowIsBelowTheLowestSolidPixel) {
    struct Case {
        const char* what;
        Image img;
        int base;
    };
    const Case cases[] = {
        {"lowest solid pixel in row 40", frame_with_row(40), 41},
        {"solid in the last row", frame_with_row(47), 48},
        {"solid in the first row only", frame_with_row(0), 1},
        {"an empty frame pivots on its bottom edge", frame_with_row(-1), 48},
        {"alpha just under a half is not solid", frame_with_row(20, 127 / 255.0f), 48},
        {"alpha of a half is", frame_with_row(20, 128 / 255.0f), 21},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case needs a name of its own, because rows are remembered per image and a repeated
        // name could return the previous answer.
        auto tex = texture("case" + std::to_string(n++), c.img);
        EXPECT_EQ(SunShadow::base_row(*tex, Rect2(0, 0, 32, 48)), c.base) << c.what;
    }
}

TEST_F(SunShadowTest, BaseRowsAreReadOncePerImageAndRectangle) {
    Image sheet(64, 48);
    sheet.set_pixel(5, 30, Color(1, 1, 1, 1));   // left cell: row 30
    sheet.set_pixel(40, 10, Color(1, 1, 1, 1));  // right cell: row 10
    auto a = texture("sheet", sheet);
    auto b = texture("other", frame_with_row(40));
    EXPECT_EQ(SunShadow::base_row(*a, Rect2(0, 0, 32, 48)), 31);
    EXPECT_EQ(SunShadow::base_row(*a, Rect2(0, 0, 32, 48)), 31);
    EXPECT_EQ(SunShadow::base_row(*a, Rect2(32, 0, 32, 48)), 11);
    EXPECT_EQ(reads["sheet"], 1) << "the frames of one sheet share one read";
    // Going back to the first sheet after another was read must not cost a new read, so the rows
    // of both have to be kept side by side.
    EXPECT_EQ(SunShadow::base_row(*b, Rect2(0, 0, 32, 48)), 41);
    EXPECT_EQ(SunShadow::base_row(*a, Rect2(0, 0, 32, 48)), 31);
    EXPECT_EQ(SunShadow::base_row(*a, Rect2(32, 0, 32, 48)), 11);
    EXPECT_EQ(reads["sheet"], 1);
    EXPECT_EQ(reads["other"], 1);
}

TEST_F(SunShadowTest, InterleavedFramesOfSeveralSheetsReadEachSheetOnce) {
    // Enemies of several kinds and villagers show new cells of their sheets in turn.
    std::vector<std::shared_ptr<Texture>> sheets;
    for (int i = 0; i < 6; ++i) {
        Image sheet(128, 48);
        for (int cell = 0; cell < 4; ++cell) sheet.set_pixel(cell * 32 + 4, 20 + cell + i, Color(1, 1, 1, 1));
        sheets.push_back(texture("sheet" + std::to_string(i), sheet));
    }
    // The sheets are the inner loop, so each request is for a different sheet than the last.
    // Remembering only the latest sheet would mean 6 x 4 = 24 reads instead of 6. The solid pixel
    // is in row 20 + cell + i, hence a base of 21 + cell + i.
    for (int cell = 0; cell < 4; ++cell)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(SunShadow::base_row(*sheets[i], Rect2(cell * 32, 0, 32, 48)), 21 + cell + i);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(reads["sheet" + std::to_string(i)], 1) << i;
}

TEST_F(SunShadowTest, AnUnreadableImageLogsOnceAndPivotsOnItsEdge) {
    // Made without the fixture's `texture`, so the reader does not know the name. The solid pixel
    // in row 10 would give 11; the 48 below shows that it was not seen. The failure is remembered
    // too, so the second call logs nothing.
    auto tex = Texture::from_image(frame_with_row(10), "assets/gone.png");
    LogCapture log;
    EXPECT_EQ(SunShadow::base_row(*tex, Rect2(0, 0, 32, 48)), 48);
    EXPECT_EQ(SunShadow::base_row(*tex, Rect2(0, 0, 32, 48)), 48);
    EXPECT_EQ(log.count(LogLevel::ERROR), 1u);
    EXPECT_TRUE(log.has(LogLevel::ERROR,
                        "[SunShadow] Can't read assets/gone.png to find its base; the shadow pivots on the "
                        "image's edge"));
}

TEST_F(SunShadowTest, TheDefaultReaderReadsTheTexturesFile) {
    // The reader from SetUp knows only the images in its map and would report this file as
    // unreadable.
    SunShadow::set_image_reader({});
    TempContent content;
    content.write_png("assets/tree.png", frame_with_row(40));
    auto tex = TextureCache::get("assets/tree.png");
    ASSERT_FALSE(tex->is_placeholder());
    EXPECT_EQ(SunShadow::base_row(*tex, Rect2(0, 0, 32, 48)), 41);
}

TEST_F(SunShadowTest, AttachPutsTheShadowFirstAndPivotsItOnTheBaseRow) {
    // Gives the caster a child beforehand, so index 0 shows that the shadow is put in front of
    // existing children and is drawn beneath them.
    caster->add_child(std::make_unique<Node2D>("Label"));
    Sprite2D* s = still(texture("tree", frame_with_row(40)));
    s->position = Vector2(10, 20);
    SunShadow* shadow = SunShadow::attach(caster, s);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(caster->get_child(0), shadow);
    EXPECT_EQ(shadow->get_followed(), s);
    // Centred 32 x 48: the top-left is (-16, -24), the base 41 rows below it.
    EXPECT_EQ(shadow->position, Vector2(10, 20 + 17));
    EXPECT_EQ(shadow->get_draw_offset(), Vector2(-16, -41));
    EXPECT_EQ(shadow->get_frame_rect(), Rect2(0, 0, 32, 48));

    // Uncentred, offset, scaled and mirrored.
    s->centered = false;
    s->offset = Vector2(-16, -48);
    s->scale = Vector2(2, 2);
    s->flip_h = true;
    // No tick runs here, so the shadow is told by hand to pick up the fields just set. The pivot
    // offset, -48 + 41 = -7, is doubled by the scale and lands at y = 20 - 14 = 6. The draw offset
    // stays in unscaled pixels, since the shadow node carries the scale itself.
    shadow->follow(s);
    EXPECT_EQ(shadow->position, Vector2(10, 20 + (-48 + 41) * 2));
    EXPECT_EQ(shadow->scale, Vector2(2, 2));
    EXPECT_EQ(shadow->get_draw_offset(), Vector2(-16, -41));
    EXPECT_TRUE(shadow->is_mirrored());

    EXPECT_EQ(SunShadow::attach(nullptr, s), nullptr);
    EXPECT_EQ(SunShadow::attach(caster, nullptr), nullptr);
}

// No tick runs in this test: a new texture, grid, frame or region has to reach the shadow as soon
// as it is set.
TEST_F(SunShadowTest, AStillSpriteIsFollowedThroughItsImageAndFrame) {
    Image sheet(64, 48);
    sheet.set_pixel(5, 30, Color(1, 1, 1, 1));
    sheet.set_pixel(40, 10, Color(1, 1, 1, 1));
    Sprite2D* s = still(texture("rock", frame_with_row(40)));
    SunShadow* shadow = SunShadow::attach(caster, s);
    // Switched to its depleted image: the new image's base row.
    s->set_texture(texture("rock_depleted", frame_with_row(12)));
    EXPECT_EQ(shadow->get_frame_texture(), s->get_texture());
    EXPECT_EQ(shadow->get_draw_offset(), Vector2(-16, -13));
    // A sheet cell.
    s->set_texture(texture("sheet", sheet));
    s->set_hframes(2);
    s->set_frame(1);
    EXPECT_EQ(shadow->get_frame_rect(), Rect2(32, 0, 32, 48));
    // The right cell's solid pixel is in row 10, so its base is 11, measured from the centred
    // frame's top at -24.
    EXPECT_EQ(shadow->position.y, -24 + 11);
    // A region wins over the grid.
    s->set_region(true, Rect2(0, 0, 32, 40));
    s->set_frame(0);
    EXPECT_EQ(shadow->get_frame_rect(), Rect2(0, 0, 32, 40));
    // The region is 40 high, so its centred top is at -20. It covers the left cell's solid pixel
    // in row 30, which gives base 31.
    EXPECT_EQ(shadow->position.y, -20 + 31);
}

TEST_F(SunShadowTest, AnAnimatedSpriteIsFollowedEveryFrame) {
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_animation("walk");
    frames->add_frame("walk", texture("w0", frame_with_row(40)));
    frames->add_frame("walk", texture("w1", frame_with_row(30)));
    auto* s = caster->add_child(std::make_unique<AnimatedSprite2D>("Body"));
    SunShadow* shadow = SunShadow::attach(caster, s);
    // Attached before the sprite has any frames: the shadow waits with no texture and picks up the
    // first frame once an animation plays.
    EXPECT_EQ(shadow->get_frame_texture(), nullptr) << "no frame without animations";
    s->set_sprite_frames(frames);
    s->play("walk");
    EXPECT_EQ(shadow->get_draw_offset(), Vector2(-16, -41));
    s->set_frame(1);
    // Setting the frame already on show must change nothing.
    s->set_frame(1);
    EXPECT_EQ(shadow->get_draw_offset(), Vector2(-16, -31));
    frames->add_animation("idle");
    frames->add_frame("idle", texture("i0", frame_with_row(20)));
    s->play("idle");
    EXPECT_EQ(shadow->get_frame_texture()->get_name(), "i0")
        << "a new animation is followed from its first frame";
    EXPECT_EQ(shadow->get_draw_offset(), Vector2(-16, -21));
    s->play("walk");
    EXPECT_EQ(shadow->get_draw_offset(), Vector2(-16, -41));
    s->set_frame(1);

    s->flip_h = true;
    s->modulate.a = 0.5f;
    s->self_modulate.a = 0.5f;
    s->position = Vector2(0, 56);  // rising from the ground
    // Mirroring, opacity and position were set as fields, and the shadow takes them over on the
    // next tick.
    tree.step(0.01);
    EXPECT_TRUE(shadow->is_mirrored());
    // The two opacities multiply, 0.5 x 0.5, so a fading sprite's shadow fades with it.
    EXPECT_FLOAT_EQ(shadow->modulate.a, 0.25f);
    // Frame 1 is solid down to row 30, base 31, so the pivot is at 56 - 24 + 31 = 63, moving with
    // the sprite.
    EXPECT_EQ(shadow->position, Vector2(0, 56 - 24 + 31));
    s->hide();
    tree.step(0.01);
    EXPECT_FALSE(shadow->is_visible());
}

// A shadow keeps the rows of the frames it showed last; forgetting the shared rows forgets those
// too, so a frame is pivoted on what its image now holds.
TEST_F(SunShadowTest, AWalkCycleKeepsItsRowsUntilTheRowsAreForgotten) {
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_animation("walk");
    for (int i = 0; i < 12; ++i)
        frames->add_frame("walk", texture("w" + std::to_string(i), frame_with_row(20 + i)));
    auto* s = caster->add_child(std::make_unique<AnimatedSprite2D>("Body"));
    s->set_sprite_frames(frames);
    SunShadow* shadow = SunShadow::attach(caster, s);
    // The first lap reads the images and the other two must get the same rows without another
    // read.
    for (int lap = 0; lap < 3; ++lap)
        for (int i = 0; i < 12; ++i) {
            s->set_frame(i);
            EXPECT_EQ(shadow->get_draw_offset(), Vector2(-16, -21 - i)) << "lap " << lap << " frame " << i;
        }
    EXPECT_EQ(reads["w0"], 1);
    // Makes frames 0 and 1 the ones shown last, so the shadow itself still holds their old rows
    // when the images change underneath.
    s->set_frame(0);
    s->set_frame(1);
    images["w0"] = frame_with_row(45);
    images["w1"] = frame_with_row(5);
    SunShadow::clear_base_rows();
    s->set_frame(0);
    EXPECT_EQ(shadow->get_draw_offset(), Vector2(-16, -46));
    s->set_frame(1);
    EXPECT_EQ(shadow->get_draw_offset(), Vector2(-16, -6));
}

TEST_F(SunShadowTest, OnlySpritesCanBeFollowed) {
    auto* plain = caster->add_child(std::make_unique<Node2D>("Plain"));
    LogCapture log;
    // Unlike a null target, a node of the wrong type still yields a shadow, one that follows
    // nothing.
    SunShadow* shadow = SunShadow::attach(caster, plain);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->get_followed(), nullptr);
    EXPECT_TRUE(
        log.has(LogLevel::ERROR,
                "[SunShadow] Plain is not a still or an animated sprite; only those can be followed"));
}

TEST_F(SunShadowTest, TheShadowFollowsTheSunsDirectionFromTheFeet) {
    Sprite2D* s = still(texture("man", frame_with_row(40)));
    caster->position = Vector2(100, 100);
    SunShadow::attach(caster, s);
    struct Case {
        const char* what;
        double t;
        bool drawn;
        double alpha;
    };
    const Case cases[] = {{"noon", 0.5, true, 0.32},
                          {"dawn", 0.25, true, 0.170039},
                          {"dusk", 0.75, true, 0.170039},
                          {"midnight", 0.0, false, 0.0}};
    Recorder rec({320, 240});
    for (const Case& c : cases) {
        day->hold_time(c.t);
        const auto& cmds = rec.draw(tree.get_root());
        const DrawCommand* shadow = nullptr;
        // The shadow is the textured draw in black; the sprite itself keeps its white modulate and
        // so is passed over.
        for (const auto& cmd : cmds)
            if (cmd.color.r == 0.0f && cmd.color.g == 0.0f && cmd.kind == DrawCommand::Kind::TEXTURE)
                shadow = &cmd;
        ASSERT_EQ(shadow != nullptr, c.drawn) << c.what;
        if (!shadow) continue;
        EXPECT_NEAR(shadow->color.a, c.alpha, 1e-4) << c.what;
        // The pivot is at y = 100 + 17; the image reaches 41 px above it and 7 below, and a point
        // h above the pivot lands at h x sun_shadow from it.
        const Vector2 sun = DayNight::sun_reach(c.t);
        // Upwards is negative y. With a reach of (-0.6, -0.22) the image's top lands at 117 - 41 x
        // 0.22 = 107.98, and the 7 rows below the pivot fold the other way, to 118.54.
        EXPECT_NEAR(shadow->rect.position.y, 117 + 41 * sun.y, 1e-6) << c.what;
        EXPECT_NEAR(shadow->rect.end().y, 117 - 7 * sun.y, 1e-6) << c.what;
        // Whichever of the image's two edges leans further left sets the bound. With sun.x = -0.6
        // the top edge does, at -24.6; with +0.6 it is the bottom edge, at -4.2.
        const double left = 100 - 16 + std::min(41 * sun.x, -7 * sun.x);
        EXPECT_NEAR(shadow->rect.position.x, left, 1e-6) << c.what;
    }
}

TEST(SunShadowPixels, AtDawnTheShadowLeansWestFromTheFeet) {
    Offscreen off({64, 96});
    ASSERT_TRUE(off.ok);
    SunShadow::clear_base_rows();
    std::map<std::string, Image> images;
    // Captures the local map by reference, so it has to be taken out again before the test
    // returns.
    SunShadow::set_image_reader([&](const Texture& t) { return images[t.get_name()]; });
    SceneTree tree;
    auto* day = tree.get_root()->add_child(std::make_unique<DayNight>());
    day->hold_time(DayNight::DAWN);
    // White takes the time of day's tint off the picture, so a darker ground pixel can only come
    // from the shadow.
    day->color = Color(1, 1, 1);
    // Added before the caster, so the ground is drawn first and the shadow falls on it.
    auto* ground = tree.get_root()->add_child(std::make_unique<Sprite2D>("Ground"));
    ground->centered = false;
    ground->set_texture(Texture::from_image(Image(64, 96, Color(1, 1, 1, 1))));
    auto* caster = tree.get_root()->add_child(std::make_unique<Node2D>("Caster"));
    caster->position = Vector2(32, 40);
    Image body(16, 32, Color(0.5f, 0.2f, 0.2f, 1));
    images["body"] = body;
    auto* s = caster->add_child(std::make_unique<Sprite2D>("Body"));
    s->set_texture(Texture::from_image(body, "body"));
    SunShadow::attach(caster, s);
    const Image img = off.frame(tree.get_root());
    // The feet are at y = 56 and the body spans x 24 to 40. At dawn a point h above the feet
    // lands 0.6 h west and 0.22 h up: the shadow lies flat to the left of the feet.
    const float dark = 1.0f - 0.170039f;
    // The middle of this pixel is 2.5 above the feet, which is h = 2.5 / 0.22, about 11.4. There
    // the shadow is shifted about 6.8 west and spans x 17.2 to 33.2, so x = 20 is in it, while x =
    // 46 in the same row is not.
    EXPECT_TRUE(near_color(img.get_pixel(20, 53), Color(dark, dark, dark, 1), 4));
    EXPECT_TRUE(near_color(img.get_pixel(20, 60), Color(1, 1, 1, 1), 2)) << "nothing below the feet";
    EXPECT_TRUE(near_color(img.get_pixel(46, 53), Color(1, 1, 1, 1), 2)) << "nothing towards the sun";
    EXPECT_TRUE(near_color(img.get_pixel(32, 50), Color(0.5f, 0.2f, 0.2f, 1), 3)) << "the caster covers it";
    SunShadow::set_image_reader({});
    SunShadow::clear_base_rows();
}

}  // namespace
