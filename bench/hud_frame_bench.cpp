// The frame of play at rest on the software renderer, 1280 x 720: the world (a full-screen
// picture) alone, then with the HUD, the minimap (polled ten times a second, 40 dots over
// drawn zone images) and the hit-point bar with its hotbar on top. The difference is what the
// interface costs to draw; the scene-work run is its stepping and layout with drawing only
// recorded.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "client/ui/hotbar_panel.h"
#include "client/ui/hud.h"
#include "client/ui/minimap.h"
#include "client/ui/xp_drops.h"
#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/image.h"
#include "platform/render/render_window.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/gui.h"
#include "platform/ui/text_metrics.h"

namespace {

constexpr Vector2i SCREEN{1280, 720};

struct Play {
    std::string dir;
    RenderWindow window;
    Canvas canvas;
    CanvasRenderer renderer;
    SceneTree tree;
    std::unique_ptr<Gui> gui;
    std::vector<CanvasLayer*> interface;

    Play() {
        set_log_sink([](const LogRecord&) {});
        char tmpl[] = "/tmp/hud_bench_XXXXXX";
        dir = mkdtemp(tmpl);
        ContentFiles::set_root(dir);
        std::filesystem::create_directories(dir + "/assets/minimap");
        for (const char* zone : {"town", "northfields", "cinderforge", "kingsfordnw", "kingsfordsw"})
            Image(640, 512, Color(0.2f, 0.5f, 0.2f)).save_png(dir + "/assets/minimap/" + zone + ".png");

        RenderWindow::Settings s;
        s.size = SCREEN;
        window.open(RenderWindow::Mode::OFFSCREEN, s);
        canvas.set_renderer(window.renderer());
        canvas.set_viewport_size(window.get_size());
        TextMetrics::set(nullptr);
        gui = std::make_unique<Gui>(tree);
        gui->set_window_size(Vector2(SCREEN.x, SCREEN.y));

        Image world_img(SCREEN.x, SCREEN.y);
        for (int y = 0; y < SCREEN.y; ++y)
            for (int x = 0; x < SCREEN.x; ++x)
                world_img.set_pixel(x, y, Color(0.3f, 0.45f + ((x ^ y) & 7) * 0.01f, 0.25f));
        auto* world = tree.get_root()->add_child(std::make_unique<Sprite2D>("World"));
        world->set_texture(Texture::from_image(world_img, "world"));
        world->centered = false;

        auto* ui = tree.get_root()->add_child(std::make_unique<CanvasLayer>("UI"));
        HUD* hud = ui->add_child(std::make_unique<HUD>());
        Minimap* minimap = hud->add_child(std::make_unique<Minimap>());
        minimap->setup([]() -> std::optional<MinimapView> {
            MinimapView v{Vector2(200 * 32 + 16, 400 * 32 + 16), {}};
            for (int i = 0; i < 40; ++i)
                v.dots.push_back(
                    {v.centre + Vector2((i % 8 - 4) * 70.0, (i / 8 - 2) * 90.0), i % 3 ? "enemy" : "player"});
            return v;
        });
        hud->update_coords(Vector2i(200, 400));
        hud->update_zone("single", false);
        hud->set_dash_wp_enabled(10);
        auto* hotbar = ui->add_child(std::make_unique<HotbarPanel>());
        hotbar->update_hp(8, 10);
        Array inv;
        for (int i = 0; i < 27; ++i) inv.push_back(Dictionary{{"item_id", "bread"}, {"quantity", 2}});
        hotbar->refresh_inventory(inv);
        for (int i = 0; i < 5; ++i) hotbar->set_slot(i, i % 2 ? "bread" : "");
        auto* drops = ui->add_child(std::make_unique<XpDrops>());
        interface = {hud, hotbar, drops};
        // Past the badge's pulse and the first polls: at rest.
        for (int i = 0; i < 60; ++i) tree.step(1.0 / 60.0);
    }
    ~Play() {
        TextureCache::clear();
        std::filesystem::remove_all(dir);
    }
    void show_interface(bool on) {
        for (CanvasLayer* l : interface) l->visible = on;
    }
    void frame() {
        tree.step(1.0 / 60.0);
        window.begin_frame(Color(0, 0, 0, 1));
        renderer.render(tree.get_root(), canvas);
        window.present();
    }
};

void BM_Frame_WorldOnly(benchmark::State& state) {
    Play p;
    p.show_interface(false);
    for (auto _ : state) p.frame();
}
BENCHMARK(BM_Frame_WorldOnly)->Unit(benchmark::kMillisecond);

void BM_Frame_WorldAndInterface(benchmark::State& state) {
    Play p;
    for (auto _ : state) p.frame();
}
BENCHMARK(BM_Frame_WorldAndInterface)->Unit(benchmark::kMillisecond);

// One of the interface's layers at a time over the world: 0 the HUD with the minimap, 1 the
// hit-point bar and hotbar.
void BM_Frame_WorldAndOneLayer(benchmark::State& state) {
    Play p;
    p.show_interface(false);
    p.interface[static_cast<size_t>(state.range(0))]->visible = true;
    for (auto _ : state) p.frame();
}
BENCHMARK(BM_Frame_WorldAndOneLayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Stepping (polls included), layout and the draw calls, without rasterising.
void BM_Interface_SceneWork(benchmark::State& state) {
    Play p;
    std::vector<DrawCommand> commands;
    Canvas recording;
    recording.set_viewport_size(SCREEN);
    recording.set_recording(&commands);
    for (auto _ : state) {
        commands.clear();
        p.tree.step(1.0 / 60.0);
        for (CanvasLayer* l : p.interface) p.renderer.render(l, recording);
        benchmark::DoNotOptimize(commands.data());
    }
    state.counters["draw_calls"] = static_cast<double>(commands.size());
}
BENCHMARK(BM_Interface_SceneWork)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
