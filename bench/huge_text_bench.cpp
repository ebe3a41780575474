// What a server's huge string costs to show: a label given a fresh million-character name, laid
// out and drawn by the software renderer (the text cache never helps: each name is new), next to
// an ordinary name. Run by hand: build/bench/huge_text_bench.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/render_window.h"
#include "platform/ui/gui.h"
#include "platform/ui/label.h"
#include "platform/ui/text_metrics.h"

namespace {

constexpr Vector2i SCREEN{1280, 720};

struct Screen {
    RenderWindow window;
    Canvas canvas;
    CanvasRenderer renderer;
    SceneTree tree;
    std::unique_ptr<Gui> gui;
    Label* name = nullptr;

    Screen() {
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
        name = ui->add_child(std::make_unique<Label>("CharName"));
        name->set_offsets(100, 100, 500, 140);
        name->set_font_size(20);
    }
    void show(String text) {
        name->set_text(std::move(text));
        tree.step(1.0 / 60.0);
        window.begin_frame(Color(0, 0, 0, 1));
        renderer.render(tree.get_root(), canvas);
        window.present();
    }
};

void show_names(benchmark::State& state, size_t length) {
    Screen screen;
    String text(length, 'W');
    int n = 0;
    for (auto _ : state) {
        // A new name each time, so nothing comes from the text cache.
        text[0] = static_cast<char>('A' + n % 26);
        text[1] = static_cast<char>('A' + (n / 26) % 26);
        ++n;
        screen.show(text);
    }
}

void BM_ShowName_Ordinary(benchmark::State& state) {
    show_names(state, 12);
}
BENCHMARK(BM_ShowName_Ordinary)->Unit(benchmark::kMillisecond);

void BM_ShowName_MillionCharacters(benchmark::State& state) {
    show_names(state, 1000000);
}
BENCHMARK(BM_ShowName_MillionCharacters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
