// What the frame's texture poll costs with a large cache and nothing, or a little, arriving.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/render/image.h"
#include "platform/render/texture_cache.h"

namespace {

void BM_TexturePollWithCachedTextures(benchmark::State& state) {
    TextureCache::clear();
    const Image pixel(1, 1);
    for (int i = 0; i < state.range(0); ++i) TextureCache::add("cached_" + std::to_string(i), pixel);
    for (auto _ : state) benchmark::DoNotOptimize(TextureCache::poll());
    TextureCache::clear();
}
BENCHMARK(BM_TexturePollWithCachedTextures)->Arg(100)->Arg(5000)->Arg(50000);

}  // namespace

BENCHMARK_MAIN();
