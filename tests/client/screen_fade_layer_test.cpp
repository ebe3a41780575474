// The screen fade covers everything the interface draws, its tooltip layer included, in the
// order the process entry builds them (services first, the interface router after).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/scene_tree.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/canvas_renderer.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/fixed_text_metrics.h"
#include "platform/ui/gui.h"
#include "platform/ui/tooltip_popup.h"
#include "services/fade_overlay.h"
#include "services/scene_transition.h"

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

        Canvas canvas;
        CanvasRenderer renderer;
        std::vector<DrawCommand> commands;
        canvas.set_viewport_size({640, 360});
        canvas.set_recording(&commands);
        renderer.render(tree.get_root(), canvas);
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
