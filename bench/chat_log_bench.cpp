// What a chat line costs with a short and a long session behind it: appending one line to the
// Game log, and appending one and drawing the frame, at 100 and at 100,000 lines kept. The two
// lengths should cost the same. Run by hand: build/bench/chat_log_bench.
#include <benchmark/benchmark.h>

#include <string>

#include "client/ui/chat_panel.h"
#include "platform/ui/tab_container.h"
#include "ui_bench_screen.h"

namespace {

struct Screen : UiBenchScreen {
    ChatPanel* chat = nullptr;
    int n = 0;

    explicit Screen(int lines) {
        chat = ui->add_child(std::make_unique<ChatPanel>());
        chat->toggle_visible();
        chat->get_tabs()->set_current_tab(ChatPanel::GAME_TAB);
        for (int i = 0; i < lines; ++i) append();
        draw();
    }
    void append() {
        chat->receive_message("game", "", "You catch a [b]trout[/b]. Line " + std::to_string(n++));
    }
};

void BM_AppendGameLine(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        screen.append();
        // The log lays out what it was given, as the next frame would.
        benchmark::DoNotOptimize(screen.chat->get_game_log());
    }
}
BENCHMARK(BM_AppendGameLine)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_AppendAndDrawGameLog(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        screen.append();
        screen.draw();
    }
}
BENCHMARK(BM_AppendAndDrawGameLog)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
