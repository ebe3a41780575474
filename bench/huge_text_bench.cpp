// What a server's huge string costs to show: a label given a fresh million-character name, laid
// out and drawn by the software renderer (the text cache never helps: each name is new), next to
// an ordinary name. Run by hand: build/bench/huge_text_bench.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/label.h"
#include "ui_bench_screen.h"

namespace {

struct Screen : UiBenchScreen {
    Label* name = nullptr;

    Screen() {
        name = ui->add_child(std::make_unique<Label>("CharName"));
        name->set_offsets(100, 100, 500, 140);
        name->set_font_size(20);
    }
    void show(String text) {
        name->set_text(std::move(text));
        draw();
    }
};

void show_names(benchmark::State& state, size_t length) {
    Screen screen;
    String text(length, 'W');
    int n = 0;
    for (auto _ : state) {
        // A new name each time, so nothing comes from the text cache.
        text[0] = static_cast<char>('A' + n % 26);
        text[1] = static_cast<char>('A' + (n / 26) % 26);
        ++n;
        screen.show(text);
    }
}

void BM_ShowName_Ordinary(benchmark::State& state) {
    show_names(state, 12);
}
BENCHMARK(BM_ShowName_Ordinary)->Unit(benchmark::kMillisecond);

void BM_ShowName_MillionCharacters(benchmark::State& state) {
    show_names(state, 1000000);
}
BENCHMARK(BM_ShowName_MillionCharacters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
