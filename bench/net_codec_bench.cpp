// Wire codec cost: a tick frame of 500 records and a 40-key payload, each way.
#include <benchmark/benchmark.h>

#include "platform/net/msgpack_codec.h"

namespace {

constexpr int MSG_TICK_STATE = 41;

Variant tick_frame() {
    // Players and enemies travel as three int32s each; 250 of each make 500 records.
    PackedInt32Array players(250 * 3), enemies(250 * 3);
    // The product is cut to its low 32 bits, which scatters the values over the whole int32 range,
    // negatives included: i = 1 gives -1640531535.
    for (size_t i = 0; i < players.size(); ++i) players[i] = static_cast<int32_t>(i * 2654435761u);
    // These stay small and non-negative, the largest being 749 * 40503 = 30336747, so the two
    // arrays give the codec integers of different magnitude.
    for (size_t i = 0; i < enemies.size(); ++i) enemies[i] = static_cast<int32_t>(i * 40503u);
    Dictionary payload{{"t", 123456}, {"p", players}, {"e", enemies}};
    return Array{"_recv_unreliable", 1, Array{MSG_TICK_STATE, payload}};
}

// i % 4 deals out ten values of each kind: integers, strings, fractions and nested arrays. Keys 0
// to 3 hold 0, "value number 1", 0.5 and an array with a dictionary inside.
Variant forty_key_frame() {
    Dictionary payload;
    for (int i = 0; i < 40; ++i) {
        const String key = "key_" + std::to_string(i);
        switch (i % 4) {
            case 0:
                payload.set(key, i * 1000);
                break;
            case 1:
                payload.set(key, "value number " + std::to_string(i));
                break;
            case 2:
                payload.set(key, i * 0.25);
                break;
            default:
                payload.set(key, Array{i, i + 1, Dictionary{{"item_id", "bronze_sword"}, {"quantity", 1}}});
        }
    }
    return Array{"_recv_reliable", 0, Array{38, payload}};
}

// One output buffer serves all iterations and is emptied before each, so after the loop out.size()
// is the length of a single frame, which the byte rate below relies on.
void BM_EncodeTick(benchmark::State& state) {
    const Variant frame = tick_frame();
    PackedByteArray out;
    for (auto _ : state) {
        out.clear();
        MsgpackCodec::encode_into(frame, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

void BM_DecodeTick(benchmark::State& state) {
    // Encoded once ahead of the loop, so only decoding is timed.
    const PackedByteArray bytes = MsgpackCodec::encode(tick_frame());
    for (auto _ : state) {
        // The decoded value dies at the end of each iteration, so releasing it counts towards the
        // result too.
        auto v = MsgpackCodec::decode(bytes);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Encode40Keys(benchmark::State& state) {
    const Variant frame = forty_key_frame();
    PackedByteArray out;
    for (auto _ : state) {
        out.clear();
        MsgpackCodec::encode_into(frame, out);
        benchmark::DoNotOptimize(out.data());
    }
}

// No byte rate is set for the 40-key runs; they report time per payload only.
void BM_Decode40Keys(benchmark::State& state) {
    const PackedByteArray bytes = MsgpackCodec::encode(forty_key_frame());
    for (auto _ : state) {
        auto v = MsgpackCodec::decode(bytes);
        benchmark::DoNotOptimize(v);
    }
}

}  // namespace

BENCHMARK(BM_EncodeTick);
BENCHMARK(BM_DecodeTick);
BENCHMARK(BM_Encode40Keys);
BENCHMARK(BM_Decode40Keys);
BENCHMARK_MAIN();
