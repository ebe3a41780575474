// Two hours of play with the clock stepped: the whole client in an offscreen 1280 x 720 window
// of the placeholder world, fed the server's messages through its network handler as a busy
// session brings them (ticks with players and enemies coming and going, walks through every
// zone and jumps into the detached ones, chat, hits and misses, XP, item drops and loot, node
// depletion and respawn). Goal: resident memory at the end within 10 % of that after the first
// ten minutes of game time. Run by hand: build/bench/long_session_bench.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>

#include "client_bench_session.h"
#include "resident_memory.h"
#include "shared/tick_codec.h"

namespace {

constexpr double TICK_SECONDS = 0.6;
constexpr int FRAMES_PER_TICK = 3;
constexpr int TICKS_PER_MINUTE = 100;
constexpr int SESSION_TICKS = 120 * TICKS_PER_MINUTE;
constexpr int CROWD = 50;

Vector2i middle(std::string_view zone) {
    return WorldMap::get_zone_origin(zone) + Vector2i(80, 64);
}

// Through the overworld's zones at a run (two tiles a tick), then a jump into each detached zone
// and back: one round takes about eight minutes, so the first ten minutes have seen every zone
// and what stays resident after them is the session's working set.
std::vector<Vector2i> route() {
    std::vector<Vector2i> tiles;
    Vector2i at = middle("town");
    auto walk_to = [&](std::string_view zone) {
        const Vector2i to = middle(zone);
        while (at != to) {
            for (int step = 0; step < 2 && at != to; ++step) {
                at.x += (to.x > at.x) - (to.x < at.x);
                at.y += (to.y > at.y) - (to.y < at.y);
            }
            tiles.push_back(at);
        }
    };
    auto jump_to = [&](std::string_view zone) {
        at = middle(zone);
        for (int i = 0; i < 60; ++i) tiles.push_back(at + Vector2i(i % 20, 0));
    };
    for (const char* zone : {"northfields", "town", "kingsfordnw", "kingsfordne", "kingsfordse",
                             "kingsfordsw", "cinderforge", "town"})
        walk_to(zone);
    for (const char* zone : {"testgrounds", "cinderforgemine", "sealedworkings", "town"}) jump_to(zone);
    return tiles;
}

// The town's trees, as the placeholder world lists them: resource node ids and world tiles.
std::vector<std::pair<String, Vector2i>> town_trees() {
    std::vector<std::pair<String, Vector2i>> trees;
    const ContentFiles::JsonFile file = ContentFiles::read_json("data/resources_town.json");
    if (!file.value.is_array()) return trees;
    for (const Variant& row : file.value.as_array()) {
        if (!row.is_dict() || row.as_dict().get_string("type", "") != "tree") continue;
        const Vector2i local(static_cast<int>(row.as_dict().get_int("x", -1)),
                             static_cast<int>(row.as_dict().get_int("y", -1)));
        trees.emplace_back(str_format("town:%d:%d", local.x, local.y),
                           WorldMap::local_to_world("town", local));
        if (trees.size() == 8) break;
    }
    return trees;
}

struct Session : ClientBenchSession {
    std::vector<std::pair<String, Vector2i>> trees = town_trees();

    Session() : ClientBenchSession("town", Vector2i(80, 64)) {}

    void frames() {
        for (int i = 0; i < FRAMES_PER_TICK; ++i) loop->run_frame(TICK_SECONDS / FRAMES_PER_TICK);
    }

    // One tick of a busy session: the crowd around the player turns over every 100 ticks.
    void tick(int n, Vector2i at) {
        const int first = 1000 + (n / 100) * CROWD;
        if (n % 100 == 0) crowd_info(first, CROWD);
        PackedInt32Array p, e;
        TickCodec::put_player(p, me, at, 10, true, false);
        for (int id = first; id < first + CROWD; ++id) {
            const Vector2i near = at + Vector2i(id % 10 - 5 + n % 2, id / 10 % 5 - 2);
            TickCodec::put_player(p, id, near, 15, true, false);
            TickCodec::put_enemy(e, id, near + Vector2i(0, 4), 6);
        }
        net->handle_message(NetMsg::MSG_TICK_STATE, Dictionary{{"p", p}, {"e", e}});

        if (n % 5 == 0)
            net->handle_message(NetMsg::MSG_CHAT_MESSAGE,
                                Dictionary{{"channel", n % 10 ? "local" : "global"},
                                           {"username", "walker" + std::to_string(first)},
                                           {"message", "line " + std::to_string(n)}});
        if (n % 2 == 0) {
            const int target = first + n % CROWD;
            net->handle_message(n % 4 ? NetMsg::MSG_COMBAT_HIT : NetMsg::MSG_COMBAT_MISS,
                                Dictionary{{"attacker_type", "player"},
                                           {"attacker_id", me},
                                           {"target_type", "enemy"},
                                           {"target_id", target},
                                           {"damage", 2},
                                           {"style", "melee"}});
        }
        if (n % 10 == 0)
            net->handle_message(NetMsg::MSG_XP_GAIN, Dictionary{{"skill", "melee"}, {"total_xp", n}});
        if (n % 20 == 0) {
            const int ground = 50000 + n;
            net->handle_message(NetMsg::MSG_ITEM_DROP,
                                Dictionary{{"ground_id", ground},
                                           {"item_id", "bones"},
                                           {"quantity", 1},
                                           {"tile", Dictionary{{"x", at.x + 1}, {"y", at.y}}}});
            if (n >= 40) net->handle_message(NetMsg::MSG_LOOT_TAKEN, Dictionary{{"ground_id", ground - 40}});
        }
        // A town tree falls, and thirty ticks later the same tree grows back.
        if (n % 30 == 0 && !trees.empty()) {
            const auto& [node, tile] = trees[static_cast<size_t>(n / 60) % trees.size()];
            net->handle_message(n % 60 ? NetMsg::MSG_RESOURCE_DEPLETED : NetMsg::MSG_RESOURCE_RESPAWNED,
                                Dictionary{{"node_id", node}, {"tile_x", tile.x}, {"tile_y", tile.y}});
        }
    }
};

void BM_TwoHourSession(benchmark::State& state) {
#if defined(__GLIBC__)
    // The program's own allocator setting (src/app/main.cpp), so this measures what it keeps.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    PlaceholderContent content;
    if (!content.ok) {
        state.SkipWithError("placeholder world not written");
        return;
    }
    const std::vector<Vector2i> tiles = route();
    for (auto _ : state) {
        Session session;
        double after_ten_minutes = 0, after_hour = 0;
        double peak = 0;
        for (int n = 0; n < SESSION_TICKS; ++n) {
            session.tick(n, tiles[n % tiles.size()]);
            session.frames();
            if (n + 1 == 10 * TICKS_PER_MINUTE) after_ten_minutes = resident_mb();
            if (n + 1 == 60 * TICKS_PER_MINUTE) after_hour = resident_mb();
            if (n % TICKS_PER_MINUTE == 0) peak = std::max(peak, resident_mb());
        }
        const double end = resident_mb();
        state.counters["rss_10min_mb"] = after_ten_minutes;
        state.counters["rss_60min_mb"] = after_hour;
        state.counters["rss_end_mb"] = end;
        state.counters["rss_peak_mb"] = std::max(peak, end);
        state.counters["growth_pct"] = 100.0 * (end - after_ten_minutes) / after_ten_minutes;
        state.counters["trees_felled_in_turn"] = static_cast<double>(session.trees.size());
        state.counters["route_loops"] = static_cast<double>(SESSION_TICKS) / tiles.size();
    }
}
BENCHMARK(BM_TwoHourSession)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
