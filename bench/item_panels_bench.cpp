// Opening the item windows: building the inventory with 27 items and the anvil's crafting
// window, laying them out and drawing their first frame in the software renderer at
// 1280 x 720 with the real fonts. Goal: each at most 2 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "client/ui/character_panel.h"
#include "client/ui/item_icons.h"
#include "client/ui/smithing_panel.h"
#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/image.h"
#include "platform/render/render_window.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/gui.h"

namespace {

// Position matters here: Content writes an icon for the even indexes only, and full_inventory()
// walks the list in order, so reordering it changes which slots are drawn with an icon.
constexpr const char* ITEMS[] = {"bronze_sword",   "bronze_shield", "cooked_shrimp",   "logs",   "coins",
                                 "bronze_bar",     "iron_bar",      "knife",           "flax",   "bowstring",
                                 "oak_logs",       "copper_ore",    "tin_ore",         "bread",  "carrot",
                                 "iron_battleaxe", "pickaxe",       "woodcutting_axe", "cabbage"};

// A content root with icons for about half of the items and the anvil's outputs, so both
// the icon and the name-only paths are drawn.
struct Content {
    std::string dir;
    Content() {
        // mkdtemp() replaces the X's in place, so the template has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/item_panels_bench_XXXXXX";
        const char* made = mkdtemp(tmpl);
        dir = made ? made : "/tmp";
        std::filesystem::create_directories(dir + "/assets/items");
        Image icon(32, 32, Color(0.7f, 0.5f, 0.2f, 1.0f));
        // The step of two picks indexes 0, 2, ... 18: 10 of the 19 items get a file, while
        // bronze_shield at index 1 gets none.
        for (size_t i = 0; i < std::size(ITEMS); i += 2)
            icon.save_png(dir + "/assets/items/" + ITEMS[i] + ".png");
        for (const char* id : {"bronze_battleaxe", "bronze_warhammer", "bronze_helm", "bronze_boots"})
            icon.save_png(dir + "/assets/items/" + std::string(id) + ".png");
        ContentFiles::set_root(dir);
    }
    ~Content() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Member order carries the lifetimes: content comes first, so the content root is set before the
// window and the tree exist and its folder goes last; gui refers to tree and the canvas to the
// window's renderer, so both are declared after what they use.
struct Screen {
    Content content;
    RenderWindow window;
    std::unique_ptr<Canvas> canvas;
    CanvasRenderer renderer;
    SceneTree tree;
    Gui gui{tree};
    CanvasLayer* layer = nullptr;
    // While this is false, canvas and layer are still null, so a caller has to test it before
    // adding panels or calling draw().
    bool ok = false;

    Screen() {
        set_log_sink([](const LogRecord&) {});
        RenderWindow::Settings settings;
        settings.size = {1280, 720};
        ok = window.open(RenderWindow::Mode::OFFSCREEN, settings);
        if (!ok) return;
        canvas = std::make_unique<Canvas>(window.renderer());
        canvas->set_viewport_size(window.get_size());
        gui.set_viewport_size({1280, 720});
        layer = tree.get_root()->add_child(std::make_unique<CanvasLayer>("UI"));
    }
    ~Screen() { set_log_sink({}); }

    // The tree is never stepped here, so pending layouts are flushed by hand before rendering;
    // otherwise a panel opened just before could be drawn with its layout still outstanding.
    void draw() {
        Gui::flush_layouts();
        window.begin_frame(Color(0, 0, 0, 1));
        renderer.render(tree.get_root(), *canvas);
    }
};

// 27 slots over 19 ids wrap around: slot 19 is bronze_sword again, with quantity 20 where slot 0
// has 1. The first eight ids therefore appear twice.
Array full_inventory() {
    Array list;
    for (int i = 0; i < 27; ++i)
        list.push_back(
            Dictionary{{"item_id", ITEMS[static_cast<size_t>(i) % std::size(ITEMS)]}, {"quantity", i + 1}});
    return list;
}

}  // namespace

static void BM_OpenInventoryWith27Items(benchmark::State& state) {
    Screen s;
    if (!s.ok) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    const Array list = full_inventory();
    for (auto _ : state) {
        // A new panel for each iteration keeps construction inside the measured time, along with
        // filling, layout and the first draw.
        auto* panel = s.layer->add_child(std::make_unique<CharacterPanel>());
        panel->apply_inventory(list);
        panel->apply_equipment(Dictionary{{"weapon", "bronze_sword"}, {"shield", "bronze_shield"}});
        panel->open_to("inventory");
        s.draw();
        // Removal is left out of the timing, but it has to happen: panels left on the layer would
        // be drawn again in each later iteration.
        state.PauseTiming();
        s.layer->remove_child(panel);
        state.ResumeTiming();
    }
}
// In this unit the 2 ms goal reads as 2000.
BENCHMARK(BM_OpenInventoryWith27Items)->Unit(benchmark::kMicrosecond);

static void BM_OpenAnvilCraftingWindow(benchmark::State& state) {
    Screen s;
    if (!s.ok) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    const Array list = full_inventory();
    const Dictionary levels{{"weaponcraft", 12}, {"armourcraft", 8}, {"toolcraft", 3}};
    for (auto _ : state) {
        auto* panel = s.layer->add_child(std::make_unique<SmithingPanel>());
        // The window gets the same 27 slots as the inventory run, bronze_bar among them at slots 5
        // and 24 with quantities 6 and 25.
        panel->open("anvil", list, levels);
        s.draw();
        state.PauseTiming();
        s.layer->remove_child(panel);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAnvilCraftingWindow)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
