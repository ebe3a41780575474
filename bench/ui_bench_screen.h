// An offscreen 1280 x 720 window with the software renderer, a scene tree, a Gui and one "UI"
// layer: what the interface benches draw into, so each measures its panel and not its set-up.
#pragma once

#include <memory>

#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/render_window.h"
#include "platform/ui/gui.h"
#include "platform/ui/text_metrics.h"

struct UiBenchScreen {
    static constexpr Vector2i SIZE{1280, 720};

    RenderWindow window;
    Canvas canvas;
    CanvasRenderer renderer;
    SceneTree tree;
    std::unique_ptr<Gui> gui;
    CanvasLayer* ui = nullptr;

    UiBenchScreen() {
        set_log_sink([](const LogRecord&) {});
        RenderWindow::Settings s;
        s.size = SIZE;
        window.open(RenderWindow::Mode::OFFSCREEN, s);
        canvas.set_renderer(window.renderer());
        canvas.set_viewport_size(window.get_size());
        TextMetrics::set(nullptr);  // the fonts the renderer draws with
        gui = std::make_unique<Gui>(tree);
        gui->set_window_size(Vector2(SIZE.x, SIZE.y));
        ui = tree.get_root()->add_child(std::make_unique<CanvasLayer>("UI"));
    }

    // One frame, as the game loop runs it: step the tree, then draw and present.
    void draw() {
        tree.step(1.0 / 60.0);
        window.begin_frame(Color(0, 0, 0, 1));
        renderer.render(tree.get_root(), canvas);
        window.present();
    }
};
