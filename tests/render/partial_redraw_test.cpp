// A window that keeps its last frame redraws only what changed: every frame of a scripted scene
// (moving, turning, appearing and vanishing items, changing text, clips, tint and lights) must
// match the same scene drawn whole, and unchanged frames are not drawn at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/scene_tree.h"
#include "platform/render/camera_2d.h"
#include "platform/render/canvas_modulate.h"
#include "platform/render/directional_light_2d.h"
#include "platform/render/game_loop.h"
#include "platform/render/label_2d.h"
#include "platform/render/point_light_2d.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/tile_map_layer.h"
#include "render_fixture.h"

namespace {

constexpr Vector2i VIEW{480, 320};

Image patterned(int w, int h, float tint) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.set_pixel(
                x, y, Color(tint * x / w, (x / 4 + y / 4) % 2 ? 0.7f : 0.3f, static_cast<float>(y) / h, 1));
    return img;
}

// Circles, a bent line and a clipped block, all driven by `step`.
class Shapes : public Node2D, public CanvasDrawable {
public:
    using Node2D::Node2D;
    int step = 0;
    void _draw(Canvas& c) override {
        c.draw_circle(Vector2(30 + step * 2.5, 120), 9, Color(1, 0.8f, 0.2f, 0.6f));
        const Vector2 pts[3] = {Vector2(150, 20), Vector2(170, 20 + (step % 3) * 6.0), Vector2(190, 20)};
        const Color cols[1] = {Color(0.2f, 1, 1, 1)};
        c.draw_polyline(pts, cols, 2.0);
        c.push_clip_rect(Rect2(100, 100, 20 + step * 3, 30));
        c.draw_rect(Rect2(90, 95, 80, 40), Color(0.9f, 0.1f, 0.6f, 0.8f));
        c.pop_clip_rect();
    }
};

struct Scene {
    SceneTree tree;
    Sprite2D* mover = nullptr;
    Sprite2D* turner = nullptr;
    Sprite2D* blinker = nullptr;
    Label2D* label = nullptr;
    Shapes* shapes = nullptr;
    CanvasModulate* tint = nullptr;
    PointLight2D* lamp = nullptr;

    Scene() {
        Node* root = tree.get_root();
        auto* back = root->add_child(std::make_unique<Sprite2D>("Back"));
        back->set_texture(Texture::from_image(patterned(VIEW.x, VIEW.y, 1.0f), "back"));
        back->centered = false;
        mover = root->add_child(std::make_unique<Sprite2D>("Mover"));
        mover->set_texture(Texture::from_image(patterned(16, 16, 0.2f), "mover"));
        turner = root->add_child(std::make_unique<Sprite2D>("Turner"));
        turner->set_texture(Texture::from_image(patterned(24, 12, 0.5f), "turner"));
        turner->position = Vector2(60, 60);
        blinker = root->add_child(std::make_unique<Sprite2D>("Blinker"));
        blinker->set_texture(Texture::from_image(Image(10, 10, Color(1, 1, 1, 0.5f)), "blinker"));
        blinker->position = Vector2(200, 130);
        label = root->add_child(std::make_unique<Label2D>("Label"));
        label->position = Vector2(120, 60);
        label->outline_size = 2;
        shapes = root->add_child(std::make_unique<Shapes>("Shapes"));
        tint = root->add_child(std::make_unique<CanvasModulate>("Tint"));
        lamp = root->add_child(std::make_unique<PointLight2D>("Lamp"));
        lamp->texture = Texture::from_image(PointLight2D::make_radial_image(64), "lamp");
        lamp->color = Color(1, 0.9f, 0.6f, 1);
    }

    // Frame `k` of the script; several frames repeat the one before to leave nothing changed.
    void pose(int k) {
        static constexpr int PHASE[] = {0, 1, 1, 2, 3, 3, 3,  4,  5,  6,  6,
                                        7, 7, 8, 8, 9, 9, 10, 11, 12, 13, 14};
        const int p = PHASE[k];
        // From phase 11 the lamp stays lit at dusk and flickers while the mover walks on.
        const int walk = std::min(p, 10);
        mover->position = Vector2(20 + p * 7.3, 30 + walk * 0.45);
        turner->rotation = p >= 4 ? 0.3 * (p - 3) : 0.0;
        blinker->set_visible(p % 2 == 0);
        label->text = p < 5 ? "Dawn" : (p < 8 ? "Noon, bright" : "Dusk");
        shapes->step = p;
        tint->color = p < 8 ? Color(1, 1, 1, 1) : Color(0.7f, 0.6f, 0.9f, 1);
        lamp->enabled = p == 6 || p == 7 || p >= 11;
        lamp->position = Vector2(80 + walk * 4.0, 90);
        lamp->energy = p >= 11 ? 0.7 + 0.15 * (p % 3) : 1.0;
    }
    static constexpr int FRAMES = 22;
    static constexpr int FIRST_FLICKER_FRAME = 18;
};

// An offscreen window of the scene's size, with no texture left from an earlier run.
bool open_view(RenderWindow& window) {
    TextureCache::clear();
    RenderWindow::Settings s;
    s.size = VIEW;
    return window.open(RenderWindow::Mode::OFFSCREEN, s);
}

std::vector<Image> run(bool whole_every_frame, std::vector<GameLoop::FrameKind>* kinds = nullptr) {
    RenderWindow window;
    EXPECT_TRUE(open_view(window));
    std::vector<Image> frames;
    {
        Scene scene;
        GameLoop loop(scene.tree, window);
        for (int k = 0; k < Scene::FRAMES; ++k) {
            scene.pose(k);
            if (whole_every_frame) loop.invalidate_frame();
            loop.run_frame(1.0 / 60.0);
            if (kinds) kinds->push_back(loop.get_last_frame_kind());
            frames.push_back(window.capture_frame());
        }
    }
    return frames;
}

}  // namespace

TEST(PartialRedraw, EveryFrameMatchesTheSameFrameDrawnWhole) {
    std::vector<GameLoop::FrameKind> kinds;
    const std::vector<Image> partial = run(false, &kinds);
    const std::vector<Image> whole = run(true);
    ASSERT_EQ(partial.size(), whole.size());
    for (size_t k = 0; k < partial.size(); ++k) {
        ASSERT_EQ(partial[k].get_size(), VIEW);
        int differing = 0;
        Vector2i first{-1, -1};
        for (int y = 0; y < VIEW.y; ++y)
            for (int x = 0; x < VIEW.x; ++x)
                if (!near_color(partial[k].get_pixel(x, y), whole[k].get_pixel(x, y), 2)) {
                    if (differing++ == 0) first = {x, y};
                }
        EXPECT_EQ(differing, 0) << "frame " << k << ", first at " << first.x << ", " << first.y;
    }
    // The script repeats poses and changes little at a time: the repeats were skipped, and
    // frames were drawn in part, lit ones too: a flickering lamp redraws its own square.
    int skipped = 0, part = 0;
    for (auto kind : kinds) {
        skipped += kind == GameLoop::FrameKind::SKIPPED;
        part += kind == GameLoop::FrameKind::PARTIAL;
    }
    EXPECT_EQ(skipped, 7);
    EXPECT_GE(part, 10);
    for (int k = Scene::FIRST_FLICKER_FRAME + 1; k < Scene::FRAMES; ++k)
        EXPECT_EQ(kinds[static_cast<size_t>(k)], GameLoop::FrameKind::PARTIAL) << "lit frame " << k;
}

// All night the sun fades and the lamps brighten by a little every frame; a drift no pixel shows
// leaves the frame unchanged, and so undrawn.
TEST(PartialRedraw, ALightDriftingByLessThanAStepDrawsNothing) {
    RenderWindow window;
    ASSERT_TRUE(open_view(window));
    Scene scene;
    auto* sun = scene.tree.get_root()->add_child(std::make_unique<DirectionalLight2D>("Sun"));
    sun->color = Color(1, 1, 1, 1);
    scene.pose(0);
    scene.tint->color = Color(0.3f, 0.3f, 0.5f, 1);
    scene.lamp->enabled = true;
    // On a step to begin with (0.3 + 0.1 and 0.8 are whole 255ths), drifting a sixth of a step.
    scene.lamp->color = Color(1, 1, 1, 1);
    GameLoop loop(scene.tree, window);
    int skipped = 0;
    for (int k = 0; k < 60; ++k) {
        sun->energy = 0.1 + k * 1e-5;
        scene.lamp->energy = 0.8 - k * 1e-5;
        loop.run_frame(1.0 / 60.0);
        skipped += k > 0 && loop.get_last_frame_kind() == GameLoop::FrameKind::SKIPPED;
    }
    EXPECT_EQ(skipped, 59);
}

// A scene that changes everywhere every frame draws whole without fingerprints; the longer it
// stays busy the less often the loop looks, and once it rests the frames are skipped again.
TEST(PartialRedraw, ABusySceneIsFingerprintedLessAndLessOftenUntilItRests) {
    RenderWindow window;
    ASSERT_TRUE(open_view(window));
    Scene scene;
    scene.pose(0);
    GameLoop loop(scene.tree, window);
    auto busy_frames = [&](int n, int from) {
        for (int k = 0; k < n; ++k) {
            scene.tint->color = Color(0.5f + 0.4f * ((from + k) % 2), 0.7f, 0.9f, 1);
            loop.run_frame(1.0 / 60.0);
        }
    };
    busy_frames(600, 0);
    // Fixed 30-frame pauses would have looked 2 frames in every 32 (37 times); doubling pauses
    // up to 240 frames look a dozen times at most.
    const uint64_t busy_looks = loop.get_fingerprinted_frames();
    EXPECT_LE(busy_looks, 12u);
    EXPECT_GE(busy_looks, 6u);
    // At rest: within the longest pause the loop looks again and skips from then on.
    int skipped_at_end = 0;
    for (int k = 0; k < GameLoop::BUSY_PAUSE_MAX + 40; ++k) {
        loop.run_frame(1.0 / 60.0);
        skipped_at_end = loop.get_last_frame_kind() == GameLoop::FrameKind::SKIPPED ? skipped_at_end + 1 : 0;
    }
    EXPECT_GE(skipped_at_end, 30);
    // Busy again, it starts over from short pauses: it looks again within BUSY_PAUSE frames.
    const uint64_t before = loop.get_fingerprinted_frames();
    busy_frames(GameLoop::BUSY_PAUSE + 4, 1);
    EXPECT_GE(loop.get_fingerprinted_frames() - before, 3u);
}

// The pass that fingerprints a frame stamps a baked chunk as its one copy. A cell changed in a
// baked chunk, a chunk no longer fit for baking and fit again, and a camera moving by whole and
// by part pixels must each still redraw what they change, and then rest.
TEST(PartialRedraw, ABakedTileLayerRedrawsWhatItsCellsChange) {
    auto set = std::make_shared<TileSet>();
    auto src = std::make_shared<TileSetAtlasSource>();
    src->texture = Texture::from_image(patterned(96, 32, 0.8f), "atlas");
    for (int t = 0; t < 3; ++t) src->create_tile({t, 0});
    set->add_source(src, 1);
    const int faded = src->create_alternative_tile({2, 0});
    src->get_tile_data({2, 0}, faded)->modulate = Color(1, 1, 1, 0.5f);
    struct Change {
        Vector2i cell;
        int tile;  // -1 erases, 3 the translucent alternative
        Vector2 camera;
    };
    // The view spans chunks (0..1, 0..1) of a layer 32 x 24 tiles wide; each change is held for
    // two more frames.
    const Change changes[] = {
        {{3, 2}, 0, {240, 160}},   {{9, 4}, 2, {240, 160}},    {{9, 4}, 2, {241, 160}},
        {{9, 4}, 2, {241.4, 160}}, {{12, 9}, 3, {241.4, 160}}, {{12, 9}, -1, {241.4, 160}},
    };
    constexpr int HOLD = 3;
    // Past the first frames, which bake every chunk and so look busy for a while.
    constexpr int SETTLE = GameLoop::BUSY_PAUSE + 10;
    const auto run_changes = [&](bool whole_every_frame, std::vector<GameLoop::FrameKind>* kinds) {
        RenderWindow window;
        EXPECT_TRUE(open_view(window));
        std::vector<Image> frames;
        SceneTree tree;
        auto* layer = tree.get_root()->add_child(std::make_unique<TileMapLayer>("Ground"));
        layer->set_tile_set(set);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) layer->set_cell({x, y}, 1, {(x + y) % 2, 0});
        auto* camera = tree.get_root()->add_child(std::make_unique<Camera2D>());
        camera->position = changes[0].camera;
        GameLoop loop(tree, window);
        for (int k = 0; k < SETTLE; ++k) loop.run_frame(1.0 / 60.0);
        for (const Change& c : changes) {
            if (c.tile < 0)
                layer->erase_cell(c.cell);
            else
                layer->set_cell(c.cell, 1, {std::min(c.tile, 2), 0}, c.tile == 3 ? faded : 0);
            camera->position = c.camera;
            for (int k = 0; k < HOLD; ++k) {
                if (whole_every_frame) loop.invalidate_frame();
                loop.run_frame(1.0 / 60.0);
                if (kinds) kinds->push_back(loop.get_last_frame_kind());
                frames.push_back(window.capture_frame());
            }
        }
        return frames;
    };
    std::vector<GameLoop::FrameKind> kinds;
    const std::vector<Image> partial = run_changes(false, &kinds);
    const std::vector<Image> whole = run_changes(true, nullptr);
    ASSERT_EQ(partial.size(), whole.size());
    for (size_t k = 0; k < partial.size(); ++k) {
        int differing = 0;
        for (int y = 0; y < VIEW.y; ++y)
            for (int x = 0; x < VIEW.x; ++x)
                differing += !near_color(partial[k].get_pixel(x, y), whole[k].get_pixel(x, y), 2);
        EXPECT_EQ(differing, 0) << "frame " << k;
    }
    // A changed cell redraws in part (its chunk, then the chunk baked again), and a held change
    // is skipped by its third frame.
    for (size_t c = 0; c < std::size(changes); ++c) {
        if (changes[c].camera == changes[c > 0 ? c - 1 : 0].camera) {
            EXPECT_EQ(kinds[c * HOLD], GameLoop::FrameKind::PARTIAL) << "change " << c;
        }
        EXPECT_EQ(kinds[c * HOLD + 2], GameLoop::FrameKind::SKIPPED) << "change " << c;
    }
}
