// Applying the server's tick to the world: 200 players and 200 enemies that all have views and
// step a tile, and a tick in which 50 of each appear (with their info rows) and 50 leave.
// Goal: 0.5 ms each. And a hostile tick of 80,000 players and 80,000 enemies (under 1 MiB on
// the wire), every one with an info row: only the bounded first records are shown, so it must
// stay far inside one frame (it brought the client below one frame a second unbounded).
#include <benchmark/benchmark.h>

#include <memory>

#include "client/client.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/core/variant.h"
#include "shared/tick_codec.h"

namespace {

constexpr int COUNT = 200;
constexpr int TURNOVER = 50;
constexpr Vector2i HOME{200, 420};

struct World {
    SceneTree tree;
    Client* client = nullptr;
    int me = 0;

    World() {
        set_log_sink([](const LogRecord&) {});
        Client::register_scenes();
        client = tree.get_root()->add_child(std::make_unique<Client>());
        client->_on_login_succeeded(Dictionary{{"zone", "town"}});
        tree.step(1.0 / 60.0);
        me = client->get_local_peer_id();
    }

    // Info rows for ids [first, first + n).
    void info(int first, int n) {
        Array players;
        Array enemies;
        for (int id = first; id < first + n; ++id) {
            players.push_back(Array{id, "walker", "male/skin1/cloth1", 20});
            enemies.push_back(Array{id, "goblin_scout", 8});
        }
        client->_on_entity_info(Dictionary{{"p", players}, {"e", enemies}});
    }

    // Ids [first, first + COUNT), every one a tile along from where it stood last tick.
    Dictionary tick(int first, int step) const {
        PackedInt32Array p;
        PackedInt32Array e;
        TickCodec::put_player(p, me, HOME, 10, false, false);
        for (int id = first; id < first + COUNT; ++id) {
            const Vector2i at = HOME + Vector2i(id % 40 + step % 2, id / 40);
            TickCodec::put_player(p, id, at, 15, true, false);
            TickCodec::put_enemy(e, id, at + Vector2i(0, 8), 6);
        }
        return Dictionary{{"p", p}, {"e", e}};
    }
};

void BM_TickOfExistingViews(benchmark::State& state) {
    World w;
    w.info(1000, COUNT);
    const Dictionary ticks[2] = {w.tick(1000, 0), w.tick(1000, 1)};
    w.client->_on_tick_state(ticks[1]);
    int i = 0;
    for (auto _ : state) {
        w.client->_on_tick_state(ticks[i++ % 2]);
    }
    state.counters["views"] =
        static_cast<double>(w.client->remote_player_count() + w.client->enemy_view_count());
}
BENCHMARK(BM_TickOfExistingViews)->Unit(benchmark::kMicrosecond);

void BM_TickWithFiftyArrivingAndFiftyLeaving(benchmark::State& state) {
    World w;
    int first = 1000;
    w.info(first, COUNT);
    w.client->_on_tick_state(w.tick(first, 0));
    for (auto _ : state) {
        state.PauseTiming();
        const Dictionary next = w.tick(first + TURNOVER, 1);
        // The views left behind go at the end of the frame, as in play.
        w.tree.step(0.0);
        state.ResumeTiming();
        w.info(first + COUNT, TURNOVER);
        w.client->_on_tick_state(next);
        first += TURNOVER;
    }
    state.counters["views"] =
        static_cast<double>(w.client->remote_player_count() + w.client->enemy_view_count());
}
BENCHMARK(BM_TickWithFiftyArrivingAndFiftyLeaving)->Unit(benchmark::kMicrosecond);

void BM_HostileTickOfEightyThousand(benchmark::State& state) {
    constexpr int HOSTILE = 80000;
    World w;
    Array players;
    Array enemies;
    for (int id = 1000; id < 1000 + HOSTILE; ++id) {
        players.push_back(Array{id, "swarm", "male/skin1/cloth1", 20});
        enemies.push_back(Array{id, "goblin_scout", 8});
    }
    w.client->_on_entity_info(Dictionary{{"p", players}, {"e", enemies}});
    PackedInt32Array p;
    PackedInt32Array e;
    TickCodec::put_player(p, w.me, HOME, 10, false, false);
    for (int id = 1000 + HOSTILE - 1; id >= 1000; --id) {  // the rows still known come first
        TickCodec::put_player(p, id, HOME + Vector2i(id % 40, id / 40 % 30), 15, true, false);
        TickCodec::put_enemy(e, id, HOME + Vector2i(id % 40, 8), 6);
    }
    const Dictionary tick{{"p", p}, {"e", e}};
    for (auto _ : state) {
        w.client->_on_tick_state(tick);
    }
    state.counters["views"] =
        static_cast<double>(w.client->remote_player_count() + w.client->enemy_view_count());
}
BENCHMARK(BM_HostileTickOfEightyThousand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
