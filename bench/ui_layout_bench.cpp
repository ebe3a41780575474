// Interface work per frame: a full layout pass of an inventory-sized window, a chat line
// appended to a long log, and routing a pointer move over a screen full of controls.
#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/render/canvas_layer.h"
#include "platform/ui/button.h"
#include "platform/ui/fixed_text_metrics.h"
#include "platform/ui/grid_container.h"
#include "platform/ui/gui.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/vbox_container.h"

namespace {
// Builds a small HUD, then times one kind of work on it per benchmark. The Screen constructor
// fills a scene tree with a panel of 27 slot buttons and a 500-line log, and runs one frame before
// any timing starts. The layout and append benchmarks reach their controls through the stored raw
// pointers, which stay valid while the tree owns the nodes; the pointer benchmark pushes events
// into the tree instead.
struct Screen {
    SceneTree tree;
    // Declared after the tree it is built from, so it is constructed second and destroyed first.
    Gui gui{tree};
    PanelContainer* panel = nullptr;
    RichTextLabel* log = nullptr;

    Screen() {
        // Installed before any control exists, so none is created under other metrics.
        TextMetrics::set(std::make_shared<FixedTextMetrics>());
        auto* layer = tree.get_root()->add_child(std::make_unique<CanvasLayer>("Hud"));
        panel = layer->add_child(std::make_unique<PanelContainer>("Panel"));
        panel->set_offsets(800, 100, 1200, 600);
        auto* vbox = panel->add_child(std::make_unique<VBoxContainer>("VBox"));
        vbox->add_child(std::make_unique<Label>("TitleLabel", "Inventory"));
        auto* grid = vbox->add_child(std::make_unique<GridContainer>("Grid"));
        grid->set_columns(4);
        for (int i = 0; i < 27; ++i) {
            auto* slot = grid->add_child(std::make_unique<Button>("Slot", "Bronze"));
            slot->set_custom_minimum_size({64, 64});
            slot->tooltip_text = "Bronze bar x 3";
        }
        log = layer->add_child(std::make_unique<RichTextLabel>("GameLog"));
        log->set_offsets(10, 400, 500, 700);
        log->scroll_following = true;
        for (int i = 0; i < 500; ++i)
            log->append_line(str_format("[b]Player%d[/b]: hello there, this is chat line number %d", i, i));
        tree.step(1.0 / 60.0);
    }
};
}  // namespace

static void BM_LayoutPassOfAWindow(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        s.panel->queue_layout();
        s.panel->layout_now();
        benchmark::DoNotOptimize(s.panel->get_size());
    }
}
BENCHMARK(BM_LayoutPassOfAWindow);

static void BM_AppendChatLineToALongLog(benchmark::State& state) {
    Screen s;
    int i = 0;
    for (auto _ : state) {
        // Nothing here empties the log between iterations; the first timed line is number 1 and
        // follows the 500 from set-up.
        s.log->append_line(str_format("[b]Ann[/b]: line %d", ++i));
        benchmark::DoNotOptimize(s.log->get_v_scroll());
    }
}
BENCHMARK(BM_AppendChatLineToALongLog);

static void BM_RoutePointerMove(benchmark::State& state) {
    Screen s;
    double x = 800;
    for (auto _ : state) {
        // Steps 803, 806 and so on up to 1193, then restarts at 800, so x stays short of the
        // panel's 1200 offset.
        x = x > 1190 ? 800 : x + 3;
        s.tree.push_input(InputEvent::mouse_motion({x, 300}));
    }
}
BENCHMARK(BM_RoutePointerMove);

BENCHMARK_MAIN();
