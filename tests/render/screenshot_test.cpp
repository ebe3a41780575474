// Screenshots: the current frame read back, bilinear scaling to a width, JPEG encoding.
#include <gtest/gtest.h>

#include "platform/core/scene_tree.h"
#include "platform/render/game_loop.h"
#include "platform/render/jpeg_encoder.h"
#include "platform/render/screen_source.h"
#include "platform/render/sprite_2d.h"
#include "render_fixture.h"

// Renders small solid-colour scenes offscreen and follows their pixels through read-back, bilinear
// scaling and JPEG encoding and decoding. The first tests take frames straight from the fixture or
// build images by hand; the later ones go through a GameLoop, which borrows a window already
// opened and a scene tree. A headless window yields empty images instead of pixels, and empty
// input stays empty through scaling and encoding. The last test also checks the loop's frame rate
// and its registration as the screen source.
TEST(Screenshot, CapturesTheFrameScalesAndEncodes) {
    Offscreen off({80, 40});
    ASSERT_TRUE(off.ok);
    Node root("Root");
    auto* s = root.add_child(std::make_unique<Sprite2D>("S"));
    s->centered = false;
    s->set_texture(Texture::from_image(Image(40, 40, Color(1, 0, 0, 1))));
    const Image shot = off.frame(&root, Color(0, 0, 1, 1));
    ASSERT_EQ(shot.get_size(), Vector2i(80, 40));
    EXPECT_TRUE(near_color(shot.get_pixel(10, 10), Color(1, 0, 0, 1)));
    EXPECT_TRUE(near_color(shot.get_pixel(70, 10), Color(0, 0, 1, 1)));

    // Height follows the aspect ratio: 40 * 20 / 80 = 10. The red and blue edge moves from x = 40
    // to x = 10, so columns 2 and 17 lie well clear of the blended pixels.
    const Image small = shot.scaled_to_width(20);
    ASSERT_EQ(small.get_size(), Vector2i(20, 10));
    EXPECT_TRUE(near_color(small.get_pixel(2, 5), Color(1, 0, 0, 1)));
    EXPECT_TRUE(near_color(small.get_pixel(17, 5), Color(0, 0, 1, 1)));

    const PackedByteArray jpg = JpegEncoder::encode(small, 80);
    ASSERT_GT(jpg.size(), 4u);
    // A JPEG stream opens with the start-of-image marker FF D8.
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    const Image back = Image::decode(std::string_view(reinterpret_cast<const char*>(jpg.data()), jpg.size()));
    ASSERT_EQ(back.get_size(), Vector2i(20, 10));
    // JPEG is lossy, hence the wider tolerance of 24.
    EXPECT_TRUE(near_color(back.get_pixel(2, 5), Color(1, 0, 0, 1), 24));
    EXPECT_GT(JpegEncoder::encode(small, 95).size(), JpegEncoder::encode(small, 5).size());
}

TEST(Screenshot, BilinearScalingBlendsNeighbours) {
    Image img(2, 1);
    img.set_pixel(0, 0, Color(0, 0, 0, 1));
    img.set_pixel(1, 0, Color(1, 1, 1, 1));
    // Pixel centres are mapped back to the source: x = 1 lands at (1 + 0.5) * 2 / 4 - 0.5 = 0.25
    // and x = 2 at 0.75, while x = 0 lands at -0.25 and is held to the edge pixel.
    const Image wide = img.scaled(4, 1);
    EXPECT_TRUE(near_color(wide.get_pixel(0, 0), Color(0, 0, 0, 1), 1));
    EXPECT_TRUE(near_color(wide.get_pixel(1, 0), Color(0.25f, 0.25f, 0.25f, 1), 2));
    EXPECT_TRUE(near_color(wide.get_pixel(2, 0), Color(0.75f, 0.75f, 0.75f, 1), 2));
    EXPECT_TRUE(Image().scaled_to_width(10).is_empty());
    EXPECT_TRUE(img.scaled_to_width(0).is_empty());
    EXPECT_TRUE(JpegEncoder::encode(Image(), 80).empty());
}

TEST(Screenshot, HeadlessHasNoPixels) {
    RenderWindow w;
    ASSERT_TRUE(w.open(RenderWindow::Mode::HEADLESS, {}));
    EXPECT_TRUE(w.capture_frame().is_empty());
    EXPECT_EQ(w.get_renderer_name(), "headless");
    SceneTree tree;
    GameLoop loop(tree, w);
    EXPECT_TRUE(loop.capture_screen().is_empty());
}

TEST(Screenshot, GameCodeCapturesTheScreenAsTheTreeStandsNow) {
    // A feedback command handled during the tree's step asks for the screen between frames,
    // when the last frame has already been shown.
    RenderWindow window;
    RenderWindow::Settings settings;
    settings.size = {64, 32};
    ASSERT_TRUE(window.open(RenderWindow::Mode::OFFSCREEN, settings));
    SceneTree tree;
    auto* s = tree.get_root()->add_child(std::make_unique<Sprite2D>("S"));
    s->centered = false;
    s->set_texture(Texture::from_image(Image(16, 32, Color(1, 0, 0, 1))));
    GameLoop loop(tree, window);
    loop.clear_color = Color(0, 0, 1, 1);
    ASSERT_TRUE(loop.run_frame(1.0 / 60.0));
    s->position = Vector2(40, 0);  // moved since the frame shown
    // The sprite now covers x 40 to 55. A capture that returned the frame already shown would
    // still be red at x = 8.
    const Image shot = loop.capture_screen();
    ASSERT_EQ(shot.get_size(), Vector2i(64, 32));
    EXPECT_TRUE(near_color(shot.get_pixel(48, 16), Color(1, 0, 0, 1)));
    EXPECT_TRUE(near_color(shot.get_pixel(8, 16), Color(0, 0, 1, 1)));
}

TEST(Screenshot, TheLoopTellsGameCodeAboutTheScreen) {
    RenderWindow window;
    RenderWindow::Settings settings;
    settings.size = {64, 32};
    ASSERT_TRUE(window.open(RenderWindow::Mode::OFFSCREEN, settings));
    SceneTree tree;
    {
        // The inner scope destroys the loop before the window and tree it uses, and before the
        // final check that it has unregistered itself.
        GameLoop loop(tree, window);
        ScreenSource::install(&loop);
        ASSERT_EQ(ScreenSource::get(), &loop);
        EXPECT_EQ(loop.get_screen_size(), Vector2i(64, 32));
        EXPECT_EQ(loop.get_renderer_name(), window.get_renderer_name());
        EXPECT_EQ(loop.capture_screen().get_size(), Vector2i(64, 32));

        // The last frame's rate until a whole second has passed, then frames counted over it.
        ASSERT_TRUE(loop.run_frame(0.5));
        EXPECT_DOUBLE_EQ(loop.get_frames_per_second(), 2.0);
        // Four steps of 0.125 after the one of 0.5 make exactly one second holding five frames.
        // All these steps are exact in binary, so the sum doesn't fall just short of 1.
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(loop.run_frame(0.125));
        EXPECT_DOUBLE_EQ(loop.get_frames_per_second(), 5.0);
        ASSERT_TRUE(loop.run_frame(0.5));
        EXPECT_DOUBLE_EQ(loop.get_frames_per_second(), 5.0) << "counted again only after a second";
    }
    EXPECT_EQ(ScreenSource::get(), nullptr) << "a loop that goes takes itself out";
}
