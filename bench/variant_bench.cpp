// Payload reading costs: Dictionary lookups by string key and Variant copies.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/variant.h"

namespace {

// Fills dictionaries with the keys key_0, key_1 and so on, each holding its own index, and times
// reading, copying and building them. The lookup and copy benchmarks prepare their payload before
// the timed loop; the build benchmark prepares only the key strings, so their formatting is not
// measured.
Dictionary make_payload(int keys) {
    Dictionary d;
    for (int i = 0; i < keys; ++i) d["key_" + std::to_string(i)] = i;
    return d;
}

void BM_DictionaryLookup(benchmark::State& state) {
    const Dictionary d = make_payload(static_cast<int>(state.range(0)));
    std::vector<std::string> keys;
    for (int i = 0; i < state.range(0); ++i) keys.push_back("key_" + std::to_string(i));
    size_t i = 0;
    for (auto _ : state) {
        // Stored values start at 0, so the -1 default never matches one; every key asked for is
        // present.
        benchmark::DoNotOptimize(d.get_int(keys[i], -1));
        // Wraps round: with 4 keys the order is 0, 1, 2, 3, 0.
        if (++i == keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DictionaryLookup)->Arg(4)->Arg(16)->Arg(40)->Arg(200);

void BM_VariantCopyNestedPayload(benchmark::State& state) {
    Dictionary inner = make_payload(40);
    Array list;
    for (int i = 0; i < 27; ++i)
        list.push_back(Dictionary{{"slot", i}, {"item_id", "bronze_sword"}, {"quantity", 1}});
    inner["inventory"] = list;
    const Variant payload(inner);
    for (auto _ : state) {
        // The copy is also destroyed inside the iteration, so its release is part of the timed
        // work.
        Variant copy = payload;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_VariantCopyNestedPayload);

void BM_DictionaryBuild40(benchmark::State& state) {
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i) keys.push_back("key_" + std::to_string(i));
    for (auto _ : state) {
        Dictionary d;
        for (int i = 0; i < 40; ++i) d[keys[static_cast<size_t>(i)]] = i;
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_DictionaryBuild40);

}  // namespace

BENCHMARK_MAIN();
