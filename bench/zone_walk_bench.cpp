// A walk across eight zone borders of the placeholder world, five times round, on the software
// renderer at 1280 x 720, each zone topped up to 300 props: main-thread frame times (worst
// frame near a crossing, p99), the step of frames that attach a slice of a prepared zone, the centre
// loaded at once (the mine, never a neighbour), resident memory per attached zone and the
// drift of memory from loop to loop; at noon, and at midnight with every lamp lit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "client/game_zone_source.h"
#include "client/world/day_night.h"
#include "placeholder_world.h"
#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/render/camera_2d.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/render_window.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture_cache.h"
#include "resident_memory.h"
#include "shared/world_map.h"

namespace {

constexpr Vector2i SCREEN{1280, 720};
constexpr int PROPS_PER_ZONE = 300;

// The placeholder zones with sprites added until each holds 300 props.
class DenseZones : public ZoneSource {
public:
    std::unique_ptr<Node2D> load(std::string_view scene_path) override {
        std::unique_ptr<Node2D> root = _game.load(scene_path);
        if (!root) return root;
        int props = 0;
        count(root.get(), props);
        auto* extra = root->add_child(std::make_unique<Node2D>("ExtraProps"));
        for (int i = props; i < PROPS_PER_ZONE; ++i) {
            auto s = std::make_unique<Sprite2D>("Rock");
            s->set_texture(TextureCache::get("assets/placeholder/furnace.png"));
            s->position = Vector2(32.0 * (3 + (i * 37) % 150) + 16, 32.0 * (3 + (i * 53) % 120) + 32);
            s->add_to_group("ysort_prop");
            extra->add_child(std::move(s));
        }
        return root;
    }

private:
    static void count(Node* n, int& props) {
        for (const auto& c : n->get_children()) {
            if (c->is_in_group("ysort_prop") || c->is_in_group("shop_npc")) ++props;
            count(c.get(), props);
        }
    }
    GameZoneSource _game;
};

void BM_WalkAcrossEightBorders(benchmark::State& state) {
    set_log_sink([](const LogRecord&) {});
    char tmpl[] = "/tmp/zone_walk_bench_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    if (!PlaceholderWorld::write(dir)) {
        state.SkipWithError("placeholder world not written");
        return;
    }
    ContentFiles::set_root(dir);
    for (auto _ : state) {
        RenderWindow window;
        RenderWindow::Settings settings;
        settings.size = SCREEN;
        window.open(RenderWindow::Mode::OFFSCREEN, settings);
        Canvas canvas;
        canvas.set_renderer(window.renderer());
        canvas.set_viewport_size(window.get_size());
        CanvasRenderer renderer;
        SceneTree tree;
        const double base_mb = resident_mb();
        auto* world =
            tree.get_root()->add_child(std::make_unique<ZoneRenderer>(std::make_shared<DenseZones>()));
        auto entities = std::make_unique<Node2D>("Entities");
        entities->y_sort_enabled = true;
        world->entities_layer = tree.get_root()->add_child(std::move(entities));
        // The day held at noon (lamps dark) or midnight (every lamp lit), as the world's own
        // day-night node holds it.
        auto* day = world->add_child(std::make_unique<DayNight>());
        day->hold_time(state.range(0) ? 0.0 : 0.5);
        auto* camera = tree.get_root()->add_child(std::make_unique<Camera2D>("Camera"));
        camera->make_current();

        // Town -> NW -> NE -> the mine (three away from the town: the west unloads) -> NE -> SE ->
        // SW -> Cinderforge -> town, through the zones' middles: eight borders a loop.
        auto middle = [](const char* zone) { return WorldMap::get_zone_origin(zone) + Vector2i(80, 64); };
        const std::vector<Vector2i> legs = {
            middle("town"),        middle("kingsfordnw"), middle("kingsfordne"), middle("cinderforgemine"),
            middle("kingsfordne"), middle("kingsfordse"), middle("kingsfordsw"), middle("cinderforge"),
            middle("town")};
        std::vector<double> frames, crossing_frames, attach_steps;
        std::vector<double> loop_mb;
        double per_zone_mb = 0;
        Vector2i tile = legs.front();
        std::vector<double> centre_loads;
        int attaches = 0;
        // The worst crossing frame's streaming, tree step and drawing.
        std::array<double, 3> worst{};
        // Main-thread work of one frame: the tick's stream_around, the tree's step, the draw.
        auto frame = [&](bool crossing) {
            const auto t0 = std::chrono::steady_clock::now();
            const int before = world->get_attach_count();
            world->stream_around(tile);
            const int after_stream = world->get_attach_count();
            camera->position = WorldMap::tile_center(tile);
            const auto t1 = std::chrono::steady_clock::now();
            const bool was_attaching = !world->get_attaching_zone().empty();
            tree.step(1.0 / 60.0);
            const auto t2 = std::chrono::steady_clock::now();
            window.begin_frame(Color(0, 0, 0, 1));
            renderer.render(tree.get_root(), canvas);
            window.present();
            const auto t3 = std::chrono::steady_clock::now();
            auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
            frames.push_back(ms(t0, t3));
            if (crossing) crossing_frames.push_back(ms(t0, t3));
            if (crossing && ms(t0, t3) > worst[0] + worst[1] + worst[2])
                worst = {ms(t0, t1), ms(t1, t2), ms(t2, t3)};
            if (after_stream != before) centre_loads.push_back(ms(t0, t1));
            // Every frame that adds a slice of a background zone, the first and the last included.
            if (was_attaching || world->get_attach_count() != after_stream)
                attach_steps.push_back(ms(t1, t2));
            if (world->get_attach_count() != after_stream) ++attaches;
        };
        for (int i = 0; i < 120; ++i) frame(false);
        per_zone_mb = (resident_mb() - base_mb) / std::max<size_t>(1, world->get_attached_zones().size());
        for (int loop = 0; loop < 5; ++loop) {
            for (size_t leg = 1; leg < legs.size(); ++leg) {
                const Vector2i to = legs[leg];
                while (tile != to) {
                    // A tile a frame: fast enough to cross often, slow enough to stream.
                    tile.x += (to.x > tile.x) - (to.x < tile.x);
                    tile.y += (to.y > tile.y) - (to.y < tile.y);
                    const bool crossing = true;
                    frame(crossing);
                }
            }
            loop_mb.push_back(resident_mb());
        }
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        state.counters["frame_p99_ms"] = sorted[sorted.size() * 99 / 100];
        state.counters["frame_median_ms"] = sorted[sorted.size() / 2];
        state.counters["worst_frame_ms"] = *std::max_element(crossing_frames.begin(), crossing_frames.end());
        state.counters["worst_frame_stream_ms"] = worst[0];
        state.counters["worst_frame_step_ms"] = worst[1];
        state.counters["worst_frame_draw_ms"] = worst[2];
        state.counters["worst_attach_step_ms"] =
            attach_steps.empty() ? 0.0 : *std::max_element(attach_steps.begin(), attach_steps.end());
        std::vector<double> steps = attach_steps;
        std::sort(steps.begin(), steps.end());
        state.counters["attach_step_median_ms"] = steps.empty() ? 0.0 : steps[steps.size() / 2];
        state.counters["attaches"] = attaches;
        state.counters["attach_frames"] = static_cast<double>(attach_steps.size());
        state.counters["worst_centre_at_once_ms"] =
            centre_loads.empty() ? 0.0 : *std::max_element(centre_loads.begin(), centre_loads.end());
        // Only the first run starts from a fresh process; a later one reuses what the first freed.
        if (state.range(0) == 0) state.counters["mb_per_zone"] = per_zone_mb;
        state.counters["loop5_vs_loop1_pct"] = 100.0 * (loop_mb.back() - loop_mb.front()) / loop_mb.front();
    }
    TextureCache::clear();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WalkAcrossEightBorders)
    ->ArgName("midnight")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
