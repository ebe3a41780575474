// The screen fade covers everything the interface draws, its tooltip layer included, in the
// order the process entry builds them (services first, the interface router after); and in
// the software renderer, the fade back from a failed connection blacks out the whole login
// screen before the fresh one appears.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/client.h"
#include "client/ui/login_screen.h"
#include "platform/core/scene_tree.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/game_loop.h"
#include "platform/render/image.h"
#include "platform/render/render_window.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/fixed_text_metrics.h"
#include "platform/ui/gui.h"
#include "platform/ui/tooltip_popup.h"
#include "services/fade_overlay.h"
#include "services/scene_transition.h"
#include "support/draw_recording.h"

TEST(ScreenFadeLayer, FadeIsDrawnLastOverPanelsAndTooltips) {
    TextMetrics::set(std::make_shared<FixedTextMetrics>());
    SceneTree tree;
    auto* fade = tree.get_root()->add_child(std::make_unique<SceneTransition>());
    {
        Gui gui(tree);
        gui.set_viewport_size({640, 360});
        auto* ui = tree.get_root()->add_child(std::make_unique<CanvasLayer>("UI"));
        auto* panel = ui->add_child(std::make_unique<ColorRect>("Panel"));
        panel->set_offsets(0, 0, 640, 360);
        gui.get_tooltip()->arm("Hint", {100, 100}, 0.0);
        fade->flash_black(0.5);
        for (int i = 0; i < 3; ++i) tree.step(0.05);
        ASSERT_TRUE(gui.get_tooltip()->is_visible());

        const std::vector<DrawCommand> commands = record_draws(tree.get_root(), {640, 360});
        ASSERT_GE(commands.size(), 3u);
        bool tooltip_drawn = false;
        for (const DrawCommand& c : commands) tooltip_drawn |= c.item == gui.get_tooltip();
        EXPECT_TRUE(tooltip_drawn);
        EXPECT_EQ(commands.back().item, fade->get_overlay());
        EXPECT_EQ(commands.back().kind, DrawCommand::Kind::RECT);
        EXPECT_GT(commands.back().canvas_layer, Gui::OVERLAY_LAYER);
    }
    TextMetrics::set(nullptr);
}

namespace {

// How many of a 5 x 5 grid of points across the frame are black.
int black_probes(const Image& frame) {
    int black = 0;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            const Color c =
                frame.get_pixel((frame.get_width() - 1) * i / 4, (frame.get_height() - 1) * j / 4);
            if (c.r8() <= 2 && c.g8() <= 2 && c.b8() <= 2) ++black;
        }
    return black;
}

}  // namespace

TEST(ScreenFadeLayer, FailedConnectionFadesTheWholeLoginScreenToBlackAndBack) {
    RenderWindow window;
    RenderWindow::Settings settings;
    settings.size = {320, 180};
    ASSERT_TRUE(window.open(RenderWindow::Mode::OFFSCREEN, settings));
    SceneTree tree;
    auto* fade = tree.get_root()->add_child(std::make_unique<SceneTransition>());
    Client::register_scenes();
    tree.set_current_scene(std::make_unique<Client>());
    Gui gui(tree);
    gui.set_window_size({320, 180});
    GameLoop loop(tree, window);
    loop.clear_color = Color(1, 1, 1, 1);  // white wherever nothing covers the frame
    auto frame_after = [&](double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.05) loop.run_frame(0.05);
        return window.capture_frame();
    };

    const Image before = frame_after(0.05);
    ASSERT_FALSE(before.is_empty());
    EXPECT_LT(black_probes(before), 25);
    Client* first = dynamic_cast<Client*>(tree.get_current_scene());
    ASSERT_NE(first, nullptr);
    first->_on_login_submitted("127.0.0.1", 0, "alice", "pw", false);  // no peer can be made

    EXPECT_EQ(black_probes(frame_after(0.3)), 25);  // fully black, edge to edge
    EXPECT_NEAR(fade->get_opacity(), 1.0, 1e-6);
    const Image after = frame_after(0.4);
    EXPECT_LT(black_probes(after), 25);
    EXPECT_NEAR(fade->get_opacity(), 0.0, 1e-6);
    auto* fresh = dynamic_cast<Client*>(tree.get_current_scene());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
    ASSERT_NE(fresh->get_login_screen(), nullptr);
    EXPECT_EQ(fresh->get_login_screen()->get_status(), "Could not connect to server.");
}
