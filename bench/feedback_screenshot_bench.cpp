// What opening the feedback form costs the frame it happens in: fitting a screen to the report
// width and encoding it, for a plain and a busy screen at two window sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "client/feedback_screenshot.h"
#include "platform/render/image.h"

namespace {

// Busy: noise, the worst case for the encoder (and the one that needs the second quality).
Image screen(int width, int height, bool busy) {
    Image img(width, height, Color(0.2f, 0.5f, 0.3f, 1));
    if (busy) {
        std::mt19937 rng(3);
        for (uint8_t& byte : img.data()) byte = static_cast<uint8_t>(rng());
    }
    return img;
}

void BM_FeedbackScreenshot(benchmark::State& state) {
    const Image frame =
        screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2));
    size_t bytes = 0;
    for (auto _ : state) {
        const PackedByteArray shot = FeedbackScreenshot::encode(frame);
        bytes = shot.size();
        benchmark::DoNotOptimize(shot.data());
    }
    state.counters["jpeg_bytes"] = static_cast<double>(bytes);
}

// The scaling alone, to tell it from the encoding.
void BM_FitWidth(benchmark::State& state) {
    const Image frame = screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    for (auto _ : state) benchmark::DoNotOptimize(FeedbackScreenshot::fit_width(frame).data().data());
}

}  // namespace

BENCHMARK(BM_FitWidth)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedbackScreenshot)
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
