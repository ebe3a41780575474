// What a chat line costs with a short and a long session behind it: appending one line to the
// Game log, and appending one and drawing the frame, at 100 and at 100,000 lines kept. The two
// lengths should cost the same. Run by hand: build/bench/chat_log_bench.
#include <benchmark/benchmark.h>

#include <string>

#include "client/ui/chat_panel.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/render_window.h"
#include "platform/ui/gui.h"
#include "platform/ui/tab_container.h"
#include "platform/ui/text_metrics.h"

namespace {

constexpr Vector2i SCREEN{1280, 720};

struct Screen {
    RenderWindow window;
    Canvas canvas;
    CanvasRenderer renderer;
    SceneTree tree;
    std::unique_ptr<Gui> gui;
    ChatPanel* chat = nullptr;
    int n = 0;

    explicit Screen(int lines) {
        set_log_sink([](const LogRecord&) {});
        RenderWindow::Settings s;
        s.size = SCREEN;
        window.open(RenderWindow::Mode::OFFSCREEN, s);
        canvas.set_renderer(window.renderer());
        canvas.set_viewport_size(window.get_size());
        TextMetrics::set(nullptr);  // the fonts the renderer draws with
        gui = std::make_unique<Gui>(tree);
        gui->set_window_size(Vector2(SCREEN.x, SCREEN.y));
        auto* ui = tree.get_root()->add_child(std::make_unique<CanvasLayer>("UI"));
        chat = ui->add_child(std::make_unique<ChatPanel>());
        chat->toggle_visible();
        chat->get_tabs()->set_current_tab(ChatPanel::GAME_TAB);
        for (int i = 0; i < lines; ++i) append();
        draw();
    }
    void append() {
        chat->receive_message("game", "", "You catch a [b]trout[/b]. Line " + std::to_string(n++));
    }
    void draw() {
        tree.step(1.0 / 60.0);
        window.begin_frame(Color(0, 0, 0, 1));
        renderer.render(tree.get_root(), canvas);
        window.present();
    }
};

void BM_AppendGameLine(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        screen.append();
        // The log lays out what it was given, as the next frame would.
        benchmark::DoNotOptimize(screen.chat->get_game_log());
    }
}
BENCHMARK(BM_AppendGameLine)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_AppendAndDrawGameLog(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        screen.append();
        screen.draw();
    }
}
BENCHMARK(BM_AppendAndDrawGameLog)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
