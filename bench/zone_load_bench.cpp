// Loading one full zone (160 x 128 cells, a ground and an overlay layer, 300 objects of every
// prop class) on a worker thread, with the layers as CSV and as zlib-compressed base64, and the
// memory the loaded zone keeps. Goals: <= 15 ms a zone, <= 4 MB kept per zone.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>

#include "client/game_zone_classes.h"
#include "client/world/zone_file_loader.h"
#include "platform/core/base64.h"
#include "platform/core/content_files.h"
#include "platform/core/json.h"
#include "platform/core/log.h"

namespace {
// Bytes the allocator holds in use: what a loaded zone keeps, once loading's scratch is freed.
int64_t heap_in_use() {
    // Converted to signed so that a later reading can be subtracted from an earlier one and give a
    // negative difference.
    return static_cast<int64_t>(mallinfo2().uordblks);
}
}  // namespace

namespace fs = std::filesystem;

namespace {

constexpr int W = 160, H = 128;

// Stores the cells in one of two forms. The compressed form is complete on return; the plain form
// leaves only a marker string built from the layer's name, which zone_text later swaps for the
// number list. The name must therefore be set before this call.
void set_layer_data(Dictionary& layer, const std::vector<uint32_t>& gids, bool compressed) {
    if (!compressed) {
        // Spliced in as a JSON list once the map is written out.
        layer.set("data", String("@CELLS@") + layer.get_string("name"));
        return;
    }
    // Each gid becomes four bytes, lowest first, whatever the machine's byte order: 9 gives 09 00
    // 00 00. A full layer of 20480 cells makes 81920 bytes.
    std::string raw;
    for (uint32_t g : gids)
        raw += {char(g & 0xFF), char((g >> 8) & 0xFF), char((g >> 16) & 0xFF), char(g >> 24)};
    // Starts as the worst-case output size, so the buffer is large enough; compress then
    // overwrites it with the real length, and the resize drops the unused tail before encoding.
    uLongf n = compressBound(raw.size());
    std::string z(n, '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    z.resize(n);
    layer.set("encoding", String("base64"));
    layer.set("compression", String("zlib"));
    layer.set("data", String(Base64::encode(z)));
}

Dictionary prop(const char* name, const char* type, Variant v) {
    return Dictionary{{"name", name}, {"type", type}, {"value", std::move(v)}};
}

// Works in two passes: the whole map is built as a Dictionary and written out as JSON, then any
// cell markers in that text are replaced by number lists. Both forms share the same cells and
// objects, so the two benchmark runs differ only in how the layers are encoded.
std::string zone_text(bool compressed) {
    std::vector<uint32_t> ground(W * H), overlay(W * H, 0);
    // Cycles through gids 1 to 9: cells 0, 1 and 2 get 1, 8 and 6. Gid 9 is tile id 8 once
    // firstgid 1 is taken off, the tile that Root's tile set marks as blocking, so one cell in
    // nine blocks.
    for (int i = 0; i < W * H; ++i) ground[i] = 1 + static_cast<uint32_t>(i * 7 % 9);
    // Every seventh cell gets a gid from 11 to 16 (cell 0 gets 11, cell 7 gets 12); the rest stay
    // 0, which means no tile.
    for (int i = 0; i < W * H; i += 7) overlay[i] = 11 + static_cast<uint32_t>(i % 6);
    Array layers;
    for (auto [name, gids] : {std::pair{"GroundLayer", &ground}, std::pair{"OverlayLayer", &overlay}}) {
        Dictionary l{{"type", "tilelayer"}, {"name", name}, {"width", W}, {"height", H}};
        set_layer_data(l, *gids, compressed);
        layers.push_back(l);
    }
    Array objects;
    const char* classes[] = {"ResourceNode", "Decor", "TalkNpc", "Station", "NightLight", "FarmPatch"};
    for (int i = 0; i < 300; ++i) {
        const char* cls = classes[i % 6];
        // The default for Decor and Station; the other four classes replace the list below. Taking
        // i modulo 6 gives each class 50 of the 300 objects.
        Array props{prop("texture", "file", "assets/props/x.png"), prop("frames", "int", 2)};
        if (i % 6 == 0)
            props = {prop("kind", "string", "oak_tree"), prop("texture", "file", "assets/tree.png")};
        if (i % 6 == 2) props = {prop("npc_id", "string", "villager"), prop("wanders", "bool", true)};
        if (i % 6 == 4) props = {prop("night_energy", "float", 1.2)};
        if (i % 6 == 5) props = {prop("bed_dug", "file", "assets/bed.png")};
        // Ids start at 1. The multipliers scatter objects over the map in a repeatable way: object
        // 100 lands at x 3700 and y 5300 % 4096 + 32 = 1236.
        objects.push_back(Dictionary{{"id", i + 1},
                                     {"name", "Obj" + std::to_string(i)},
                                     {"type", cls},
                                     {"x", (i * 37) % (W * 32)},
                                     {"y", (i * 53) % (H * 32) + 32},
                                     {"properties", props}});
    }
    layers.push_back(Dictionary{{"type", "objectgroup"}, {"name", "Props"}, {"objects", objects}});
    const Dictionary map{{"type", "map"},
                         {"orientation", "orthogonal"},
                         {"tilewidth", 32},
                         {"tileheight", 32},
                         {"width", W},
                         {"height", H},
                         {"properties", Array{prop("root_name", "string", "TownZone")}},
                         {"tilesets", Array{Dictionary{{"firstgid", 1}, {"source", "../tilesets/t.tsj"}}}},
                         {"layers", layers}};
    std::string text = Json::stringify(Variant(map));
    for (auto [name, gids] : {std::pair{"GroundLayer", &ground}, std::pair{"OverlayLayer", &overlay}}) {
        std::string csv = "[";
        for (size_t i = 0; i < gids->size(); ++i) csv += (i ? "," : "") + std::to_string((*gids)[i]);
        csv += "]";
        // The marker includes its JSON quotes, so replacing it turns a string into a bare list
        // such as [1,8,6,4]. Compressed text contains no marker, so find returns npos and the text
        // is left as it is.
        const std::string token = std::string("\"@CELLS@") + name + "\"";
        const size_t at = text.find(token);
        if (at != std::string::npos) text.replace(at, token.size(), csv);
    }
    return text;
}

// Owns the temporary content folder. The directories must exist before the streams open, and each
// stream is a temporary that closes at the end of its statement, so the files are complete before
// a load reads them.
struct Root {
    fs::path dir;
    Root() {
        set_log_sink([](const LogRecord&) {});
        dir = fs::temp_directory_path() / "zone_load_bench";
        fs::create_directories(dir / "client/world/zones");
        fs::create_directories(dir / "client/world/tilesets");
        ContentFiles::set_root(dir.string());
        std::ofstream(dir / "client/world/tilesets/t.tsj")
            << R"({"name": "t", "image": "t.png", "columns": 8, "tilecount": 32, "tilewidth": 32, "tileheight": 32,
                  "tiles": [{"id": 8, "properties": [{"name": "blocks", "type": "bool", "value": true}]}]})";
        std::ofstream(dir / "client/world/zones/CsvZone.tmj") << zone_text(false);
        std::ofstream(dir / "client/world/zones/ZlibZone.tmj") << zone_text(true);
    }
    ~Root() { fs::remove_all(dir); }
};

void BM_LoadZoneOnWorker(benchmark::State& state) {
    // Static, so both argument runs share one set of files, written on the first call and removed
    // at process exit.
    static Root root;
    const char* path = state.range(0) ? "client/world/zones/ZlibZone.tmj" : "client/world/zones/CsvZone.tmj";
    const ZoneObjectClasses& classes = GameZoneClasses::get();
    int64_t kept = 0;
    double cpu_ms = 0.0;
    for (auto _ : state) {
        // Read before the worker starts and again after it has finished, while the zone is still
        // alive, so the difference leaves out memory freed during loading. The zone is destroyed
        // at the end of each iteration, and the counter reports the last difference.
        const int64_t before = heap_in_use();
        // Waiting in get() keeps the locals captured by reference alive and unshared while the
        // worker uses them.
        LoadedZone zone = std::async(std::launch::async, [&] {
                              timespec a{}, b{};
                              // This clock counts only the calling thread, so both readings have
                              // to be taken inside the worker.
                              clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
                              LoadedZone z = ZoneFileLoader::load(path, classes);
                              clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
                              // The nanosecond part may be negative and still add up: from 1.9 s
                              // to 2.1 s gives 1000 - 800 = 200 ms.
                              cpu_ms += (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6;
                              return z;
                          }).get();
        kept = heap_in_use() - before;
        if (!zone.ok()) state.SkipWithError("the zone did not load");
        benchmark::DoNotOptimize(zone.root.get());
    }
    // The worker's own CPU time, steadier than wall time on a busy machine.
    state.counters["worker_cpu_ms"] = cpu_ms / static_cast<double>(state.iterations());
    state.counters["kept_MB"] = static_cast<double>(kept) / (1024.0 * 1024.0);
    state.SetLabel(state.range(0) ? "base64 zlib" : "csv");
}
BENCHMARK(BM_LoadZoneOnWorker)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
