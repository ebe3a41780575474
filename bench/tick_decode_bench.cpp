// Decoding one tick of 500 players and 500 enemies, as the client does on every tick.
#include <benchmark/benchmark.h>

#include "shared/tick_codec.h"

namespace {

// Players and enemies get separate id ranges and fill rows 160 tiles wide: player 170 has id 1170
// and stands at {170, 385}. The moduli vary the other fields between records.
Dictionary make_tick(int players, int enemies) {
    PackedInt32Array p, e;
    for (int i = 0; i < players; ++i)
        TickCodec::put_player(p, 1000 + i, {160 + i % 160, 384 + i / 160}, 40 + i % 60, i % 3 == 0,
                              i % 7 == 0, i % 16, i % 8);
    for (int i = 0; i < enemies; ++i)
        TickCodec::put_enemy(e, 50000 + i, {320 + i % 160, 384 + i / 160}, 10 + i);
    return Dictionary{{"p", p}, {"e", e}};
}

void BM_DecodeTick(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Built once outside the loop, so only decoding is timed.
    const Dictionary tick = make_tick(n, n);
    for (auto _ : state) {
        auto players = TickCodec::players(tick.get("p"));
        auto enemies = TickCodec::enemies(tick.get("e"));
        benchmark::DoNotOptimize(players.data());
        benchmark::DoNotOptimize(enemies.data());
        benchmark::ClobberMemory();
    }
    // Counts both kinds: with n = 500, each iteration is 1000 records.
    state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_DecodeTick)->Arg(500)->Arg(250);

}  // namespace

BENCHMARK_MAIN();
