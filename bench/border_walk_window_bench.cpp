// The whole client in a real window (run it under a virtual display), with the renderer it picks
// and its whole interface drawn (HUD, minimap, hotbar), walking across every border of the
// placeholder world's overworld and back (put near each border first, the world around settled),
// then jumping into the detached mine and out again, as the server's ticks move it: a tile a tick,
// a tick every 0.1 s, frames paced at 60 Hz. Counters in ms, main-thread time of a frame (the tick's
// messages, the loop's frame, and what the renderer still queued): "worst_first" the worst walking frame near
// a border crossed for the first time, "worst_return" on the way back, "walk_p99" over every walking frame,
// "mine_in" and "mine_out" the frames of the jumps (the centre loaded at once, never prepared beforehand),
// and "frames_over_16_7ms" of the walks. At noon (lamps dark) and at midnight (lamps lit). Run by hand:
// xvfb-run -a -s "-screen 0 1280x720x24" build/bench/border_walk_window_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "client/world/day_night.h"
#include "client/world/zone_renderer.h"
#include "client_bench_session.h"
#include "shared/tick_codec.h"

namespace {

constexpr int FRAMES_PER_TICK = 6;
constexpr int TILES_EACH_SIDE = 16;  // a crossing walks this far into the zone beyond and back
constexpr double NOON_UNIX = 7200.0 * 250000 + 2700.0;
constexpr double MIDNIGHT_UNIX = 7200.0 * 250000 + 6300.0;

// The overworld's borders, each as the zone walked from and the one beyond.
const std::vector<std::pair<const char*, const char*>> BORDERS = {
    {"town", "northfields"},        {"town", "kingsfordnw"},        {"kingsfordnw", "kingsfordne"},
    {"kingsfordne", "kingsfordse"}, {"kingsfordnw", "kingsfordsw"}, {"kingsfordsw", "kingsfordse"},
    {"kingsfordsw", "cinderforge"}, {"cinderforge", "town"},
};

Vector2i middle_of(const char* zone) {
    return WorldMap::get_zone_origin(zone) + Vector2i(Constants::ZONE_WIDTH / 2, Constants::ZONE_HEIGHT / 2);
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

struct Walk {
    ClientBenchSession s;
    Vector2i player;
    std::chrono::steady_clock::time_point next_frame = std::chrono::steady_clock::now();

    Walk(Vector2i start, double unix_time)
        : s(WorldMap::world_to_zone_id(start),
            start - WorldMap::get_zone_origin(WorldMap::world_to_zone_id(start)),
            RenderWindow::Mode::WINDOWED),
          player(start) {
        DayNight::sync_clock(unix_time);
        if (DayNight* day = s.client->get_day_night()) day->refresh();
    }

    // One frame: a tick first when one is due, the loop's frame, then the wait for the next 60 Hz
    // slot. Returns the frame's main-thread milliseconds.
    double frame(bool tick_now) {
        const auto t0 = std::chrono::steady_clock::now();
        if (tick_now) {
            PackedInt32Array p, e;
            TickCodec::put_player(p, s.me, player, 10, true, false);
            s.net->handle_message(NetMsg::MSG_TICK_STATE, Dictionary{{"p", p}, {"e", e}});
        }
        s.loop->run_frame(1.0 / 60.0);
        s.gui->set_window_size(Vector2(s.window.get_size().x, s.window.get_size().y));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        next_frame += std::chrono::microseconds(16667);
        const auto now = std::chrono::steady_clock::now();
        if (next_frame > now)
            std::this_thread::sleep_until(next_frame);
        else
            next_frame = now;
        return ms;
    }

    // Frames until nothing streams any more (zones loaded, attached and their props moved).
    void settle() {
        ZoneRenderer* world = s.client->get_world();
        for (int i = 0; i < 600; ++i) {
            frame(i % FRAMES_PER_TICK == 0);
            if (i > 30 && !world->is_background_busy() && world->list_prepared().empty() &&
                world->get_attaching_zone().empty() && world->get_mover_queue_length() == 0)
                break;
        }
    }

    // Walks a tile a tick to `to`, keeping every frame's time.
    void walk_to(Vector2i to, std::vector<double>& frames) {
        while (player != to) {
            player.x += (to.x > player.x) - (to.x < player.x);
            player.y += (to.y > player.y) - (to.y < player.y);
            for (int f = 0; f < FRAMES_PER_TICK; ++f) frames.push_back(frame(f == 0));
        }
        for (int f = 0; f < FRAMES_PER_TICK; ++f) frames.push_back(frame(f == 0));
    }

    // The server puts the player elsewhere at once; returns the worst of the frames that follow
    // until the world is whole again.
    double jump_to(Vector2i to) {
        player = to;
        double worst = frame(true);
        for (int f = 1; f < 4 * FRAMES_PER_TICK; ++f)
            worst = std::max(worst, frame(f % FRAMES_PER_TICK == 0));
        return worst;
    }
};

void BM_BorderWalkInARealWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    PlaceholderContent content;
    if (!content.ok || !content.write_minimaps()) {
        state.SkipWithError("placeholder world not written");
        return;
    }
    for (auto _ : state) {
        std::vector<double> first, back, all;
        double mine_in = 0.0, mine_out = 0.0;
        {
            Walk w(middle_of("town"), state.range(0) ? MIDNIGHT_UNIX : NOON_UNIX);
            if (!w.s.window.is_open()) {
                state.SkipWithError("no window");
                return;
            }
            state.SetLabel(w.s.window.get_renderer_name());
            w.settle();
            for (const auto& [from, to] : BORDERS) {
                // Straight across the shared edge, between the two zones' middles.
                const Vector2i a = middle_of(from), b = middle_of(to);
                const Vector2i step((b.x > a.x) - (b.x < a.x), (b.y > a.y) - (b.y < a.y));
                const Vector2i edge_a = step.x != 0
                                            ? Vector2i(step.x > 0 ? WorldMap::get_zone_origin(to).x - 1
                                                                  : WorldMap::get_zone_origin(from).x,
                                                       a.y)
                                            : Vector2i(a.x, step.y > 0 ? WorldMap::get_zone_origin(to).y - 1
                                                                       : WorldMap::get_zone_origin(from).y);
                const Vector2i start = edge_a - step * (TILES_EACH_SIDE - 1);
                const Vector2i beyond = edge_a + step * TILES_EACH_SIDE;
                // The server puts the player at the crossing's start (untimed), and the world
                // around it streams in as a long walk there would have left it.
                w.jump_to(start);
                w.settle();
                w.walk_to(beyond, first);
                w.walk_to(start, back);
            }
            // Into the mine from the forge's middle and out again.
            w.jump_to(middle_of("cinderforge"));
            w.settle();
            mine_in = w.jump_to(middle_of("cinderforgemine"));
            w.settle();
            mine_out = w.jump_to(middle_of("cinderforge"));
        }
        all = first;
        all.insert(all.end(), back.begin(), back.end());
        state.counters["worst_first"] = *std::max_element(first.begin(), first.end());
        state.counters["worst_return"] = *std::max_element(back.begin(), back.end());
        state.counters["walk_p50"] = percentile(all, 0.5);
        state.counters["walk_p99"] = percentile(all, 0.99);
        state.counters["walk_frames"] = static_cast<double>(all.size());
        state.counters["frames_over_16_7ms"] =
            static_cast<double>(std::count_if(all.begin(), all.end(), [](double ms) { return ms > 16.7; }));
        state.counters["mine_in"] = mine_in;
        state.counters["mine_out"] = mine_out;
    }
}
BENCHMARK(BM_BorderWalkInARealWindow)
    ->ArgName("midnight")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
