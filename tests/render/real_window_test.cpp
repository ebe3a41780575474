// A real window on a display (CI runs this under Xvfb): opens, draws a frame, saves a screenshot,
// and shows the world tint and a lamp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/scene_tree.h"
#include "platform/render/canvas_modulate.h"
#include "platform/render/game_loop.h"
#include "platform/render/point_light_2d.h"
#include "platform/render/sprite_2d.h"
#include "render_fixture.h"
#include "support/log_capture.h"

// Each test skips itself when DISPLAY is unset, then opens a WINDOWED window of its own. Two tests
// drive a frame by hand: begin_frame clears, the renderer walks the node tree into a canvas,
// capture_frame reads the pixels, and present comes last. One of them also sends its capture
// through a PNG file and back before checking it. The remaining test draws nothing: it sets
// SDL_RENDER_DRIVER, which the whole process shares, and checks which renderer each window
// reports.
TEST(RealWindow, OpensDrawsOneFrameAndSavesAScreenshot) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    RenderWindow window;
    RenderWindow::Settings settings;
    settings.size = {320, 200};
    settings.title = "Render check";
    ASSERT_TRUE(window.open(RenderWindow::Mode::WINDOWED, settings));
    EXPECT_NE(window.get_renderer_name(), "headless");
    SceneTree tree;
    auto* s = tree.get_root()->add_child(std::make_unique<Sprite2D>("S"));
    s->centered = false;
    s->position = Vector2(10, 10);
    s->set_texture(Texture::from_image(Image(50, 50, Color(0, 1, 0, 1))));
    GameLoop loop(tree, window);
    loop.clear_color = Color(0, 0, 1, 1);
    // The frame below bypasses run_frame, so the loop's canvas is given the window's renderer and
    // size here, before anything is rendered into it.
    loop.canvas().set_renderer(window.renderer());
    loop.canvas().set_viewport_size(window.get_size());
    window.begin_frame(loop.clear_color);
    loop.renderer().render(tree.get_root(), loop.canvas());
    // Read before present: SDL does not promise that the back buffer still holds the frame
    // afterwards.
    const Image shot = window.capture_frame();
    window.present();

    TempContent dir;
    const std::string path = dir.dir() + "/shot.png";
    ASSERT_TRUE(shot.save_png(path));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    std::string bytes;
    char buf[4096];
    // A read may fill only part of the buffer, so just the n bytes received are appended; zero
    // ends the loop.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
    const Image back = Image::decode(bytes);
    ASSERT_EQ(back.get_size(), window.get_size());
    // The uncentred 50-pixel sprite at (10, 10) covers 10 to 59 on both axes, so (30, 30) is
    // sprite and (200, 150) is clear colour.
    EXPECT_TRUE(near_color(back.get_pixel(30, 30), Color(0, 1, 0, 1)));
    EXPECT_TRUE(near_color(back.get_pixel(200, 150), Color(0, 0, 1, 1)));
    // A frame of the loop itself runs too.
    EXPECT_TRUE(loop.run_frame(1.0 / 60.0));
}

TEST(RealWindow, TheTintAndALampReachTheWindowsPixels) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    RenderWindow window;
    RenderWindow::Settings settings;
    settings.size = {160, 120};
    settings.title = "Light check";
    ASSERT_TRUE(window.open(RenderWindow::Mode::WINDOWED, settings));
    Node root("Root");
    auto* tint = root.add_child(std::make_unique<CanvasModulate>("Night"));
    tint->color = Color(0.5f, 0.25f, 0.5f, 1);
    auto* floor = root.add_child(std::make_unique<Sprite2D>("Floor"));
    floor->centered = false;
    floor->set_texture(Texture::from_image(Image(160, 120, Color(1, 1, 1, 1))));
    Canvas canvas(window.renderer());
    canvas.set_viewport_size(window.get_size());
    CanvasRenderer renderer;
    // The first pass shows the tint alone; the second adds the lamp to the same tree, so any
    // difference comes from the light.
    for (bool lamp : {false, true}) {
        if (lamp) {
            auto* l = root.add_child(std::make_unique<PointLight2D>("Lamp"));
            l->position = Vector2(40, 40);
            l->texture = Texture::from_image(PointLight2D::make_radial_image(64));
        }
        window.begin_frame(Color(0, 0, 0, 1));
        renderer.render(&root, canvas);
        const Image shot = window.capture_frame();
        window.present();
        // The software renderer multiplies the tint over the window's own pixels.
        if (window.get_renderer_name() == "software") {
            EXPECT_TRUE(canvas.can_multiply_in_place());
            EXPECT_TRUE(renderer.was_light_pass_used());
        }
        // This pixel is 100 to the right of the lamp, farther than its 64-pixel image is wide, so
        // both passes must give the white floor times the tint, about (128, 64, 128).
        EXPECT_TRUE(near_color(shot.get_pixel(140, 100), Color(0.5f, 0.25f, 0.5f, 1), 4)) << lamp;
        if (lamp) {
            // Under the lamp the floor must be white again; the tolerance of 12 accepts channels
            // down to 243, far above what the tint alone leaves.
            EXPECT_TRUE(near_color(shot.get_pixel(40, 40), Color(1, 1, 1, 1), 12));
        }
    }
}

// SDL_RENDER_DRIVER=software makes SDL hand out its software renderer when the accelerated one is
// asked for: the window must then be the software renderer's plain surface, which keeps its last
// frame (so frames redraw only what changed), whatever was asked.
TEST(RealWindow, SdlsSoftwareRendererGivenForAnAcceleratedOneIsTakenAsSoftware) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const char* before = std::getenv("SDL_RENDER_DRIVER");
    // Copied because setenv may invalidate the pointer getenv returned; from here on `before` only
    // tells whether the variable was set.
    const std::string kept = before ? before : "";
    setenv("SDL_RENDER_DRIVER", "software", 1);
    for (auto choice : {RenderWindow::RendererChoice::ACCELERATED, RenderWindow::RendererChoice::AUTO}) {
        // A fresh capture for each choice, started before the window opens, keeps the count below
        // to one window's messages.
        LogCapture log;
        RenderWindow window;
        RenderWindow::Settings settings;
        settings.size = {160, 120};
        settings.renderer = choice;
        ASSERT_TRUE(window.open(RenderWindow::Mode::WINDOWED, settings));
        EXPECT_EQ(window.get_renderer_name(), "software");
        EXPECT_TRUE(window.keeps_frame_contents()) << "frames that changed nothing are skipped";
        EXPECT_EQ(log.count_containing("[RenderWindow] Renderer: software ("), 1u);
        window.close();
    }
    // A variable that was absent is removed again, since one set to an empty string is not the
    // same as none.
    if (before)
        setenv("SDL_RENDER_DRIVER", kept.c_str(), 1);
    else
        unsetenv("SDL_RENDER_DRIVER");
}
