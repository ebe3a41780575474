// Frame cost on the software renderer at 1280 x 720: nine attached 160 x 128 zones with a
// ground and an overlay layer plus 300 y-sorted sprites, through the canvas renderer, against
// hand-written SDL loops drawing the same pixels (per tile, and with the ground baked into
// chunks). Further runs show that the cost follows the visible area rather than the number of
// zones, what the scene work alone (everything but rasterising) costs, and the lit frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/node_2d.h"
#include "platform/render/camera_2d.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_modulate.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/directional_light_2d.h"
#include "platform/render/image.h"
#include "platform/render/light_occluder_2d.h"
#include "platform/render/point_light_2d.h"
#include "platform/render/render_window.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/tile_map_layer.h"

namespace {

constexpr int ZONE_W = 160, ZONE_H = 128, TILE = 32, SPRITES = 300;

uint32_t hash(int x, int y, int salt) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Eight opaque ground tiles and eight round canopy tiles with soft edges.
Image ground_atlas() {
    Image img(8 * TILE, TILE);
    for (int t = 0; t < 8; ++t)
        for (int y = 0; y < TILE; ++y)
            for (int x = 0; x < TILE; ++x)
                img.set_pixel(t * TILE + x, y,
                              Color(0.2f + 0.05f * t, 0.5f + ((x ^ y) & 3) * 0.05f, 0.2f, 1.0f));
    return img;
}

Image canopy_atlas() {
    Image img(8 * TILE, TILE);
    for (int t = 0; t < 8; ++t)
        for (int y = 0; y < TILE; ++y)
            for (int x = 0; x < TILE; ++x) {
                const double d = std::hypot(x - 15.5, y - 15.5) / 16.0;
                const float a = static_cast<float>(std::clamp(1.2 - d, 0.0, 1.0));
                img.set_pixel(t * TILE + x, y, Color(0.1f, 0.35f + 0.04f * t, 0.1f, a));
            }
    return img;
}

struct World {
    RenderWindow window;
    Canvas canvas;
    CanvasRenderer renderer;
    Node root{"Root"};
    Camera2D* camera = nullptr;
    std::shared_ptr<Texture> ground_tex, canopy_tex, sprite_tex;
    std::vector<Vector2> sprite_pos;  // world pixels, for the plain loop
    Vector2i view;

    World(int zones_per_side, Vector2i viewport) : view(viewport) {
        RenderWindow::Settings s;
        s.size = viewport;
        window.open(RenderWindow::Mode::OFFSCREEN, s);
        canvas.set_renderer(window.renderer());
        canvas.set_viewport_size(window.get_size());
        ground_tex = Texture::from_image(ground_atlas(), "ground");
        canopy_tex = Texture::from_image(canopy_atlas(), "canopy");
        Image body(24, 40, Color(0.8f, 0.6f, 0.4f, 1));
        for (int y = 0; y < 40; ++y) body.set_pixel(0, y, Color(0, 0, 0, 0));
        sprite_tex = Texture::from_image(body, "body");

        auto ground_set = std::make_shared<TileSet>();
        auto canopy_set = std::make_shared<TileSet>();
        auto gsrc = std::make_shared<TileSetAtlasSource>();
        auto csrc = std::make_shared<TileSetAtlasSource>();
        gsrc->texture = ground_tex;
        csrc->texture = canopy_tex;
        for (int t = 0; t < 8; ++t) {
            gsrc->create_tile({t, 0});
            csrc->create_tile({t, 0});
        }
        ground_set->add_source(gsrc, 0);
        canopy_set->add_source(csrc, 0);

        auto* world = root.add_child(std::make_unique<Node2D>("World"));
        for (int zy = 0; zy < zones_per_side; ++zy)
            for (int zx = 0; zx < zones_per_side; ++zx) {
                auto* zone = world->add_child(std::make_unique<Node2D>("Zone"));
                zone->position = Vector2(zx * ZONE_W * TILE, zy * ZONE_H * TILE);
                auto* g = zone->add_child(std::make_unique<TileMapLayer>("GroundLayer"));
                g->set_tile_set(ground_set);
                auto* o = zone->add_child(std::make_unique<TileMapLayer>("OverlayLayer"));
                o->set_tile_set(canopy_set);
                o->z_index = 5;
                for (int y = 0; y < ZONE_H; ++y)
                    for (int x = 0; x < ZONE_W; ++x) {
                        g->set_cell({x, y}, 0, {static_cast<int>(hash(x, y, 1) % 8), 0});
                        if (hash(x, y, 2) % 100 < 15)
                            o->set_cell({x, y}, 0, {static_cast<int>(hash(x, y, 3) % 8), 0});
                    }
            }
        const Vector2 centre((zones_per_side / 2 + 0.5) * ZONE_W * TILE,
                             (zones_per_side / 2 + 0.5) * ZONE_H * TILE);
        auto* entities = world->add_child(std::make_unique<Node2D>("Entities"));
        entities->y_sort_enabled = true;
        for (int i = 0; i < SPRITES; ++i) {
            auto* sp = entities->add_child(std::make_unique<Sprite2D>("Body"));
            sp->set_texture(sprite_tex);
            sp->position = centre + Vector2(static_cast<double>(hash(i, 0, 4) % 1240) - 620,
                                            static_cast<double>(hash(i, 0, 5) % 680) - 340);
            sprite_pos.push_back(sp->position);
        }
        camera = root.add_child(std::make_unique<Camera2D>());
        camera->position = centre;
    }

    void frame_ours() {
        window.begin_frame(Color(0, 0, 0, 1));
        renderer.render(&root, canvas);
        SDL_RenderFlush(window.renderer());
    }

    // The hand-written loops draw what the scene draws, in its order (ground, the sprites by y,
    // then the canopy, which lies above them) and with its blending (the opaque ground copied
    // without blending, canopy and sprites blended). Blend modes are set on every pass, since the
    // textures are shared with the canvas, which sets its own.
    struct Visible {
        double left, top;
        int x0, y0, x1, y1;  // world tiles
    };
    Visible visible(int zones_per_side) const {
        const Vector2 c = camera->get_screen_center_position();
        Visible v{c.x - view.x / 2.0, c.y - view.y / 2.0, 0, 0, 0, 0};
        v.x0 = std::max(0, static_cast<int>(std::floor(v.left / TILE)));
        v.y0 = std::max(0, static_cast<int>(std::floor(v.top / TILE)));
        v.x1 = std::min(zones_per_side * ZONE_W - 1, static_cast<int>(std::ceil((v.left + view.x) / TILE)));
        v.y1 = std::min(zones_per_side * ZONE_H - 1, static_cast<int>(std::ceil((v.top + view.y) / TILE)));
        return v;
    }
    static int ground_tile(int x, int y) { return static_cast<int>(hash(x % ZONE_W, y % ZONE_H, 1) % 8); }
    static bool has_canopy(int x, int y) { return hash(x % ZONE_W, y % ZONE_H, 2) % 100 < 15; }
    static int canopy_tile(int x, int y) { return static_cast<int>(hash(x % ZONE_W, y % ZONE_H, 3) % 8); }

    void copy_tile(SDL_Texture* t, int tile, int x, int y, const Visible& v) {
        const SDL_Rect src{tile * TILE, 0, TILE, TILE};
        const SDL_Rect dst{static_cast<int>(x * TILE - v.left), static_cast<int>(y * TILE - v.top), TILE,
                           TILE};
        SDL_RenderCopy(window.renderer(), t, &src, &dst);
    }
    void sprites_and_canopy(const Visible& v) {
        SDL_Renderer* r = window.renderer();
        SDL_SetTextureBlendMode(sprite_tex->sdl(), SDL_BLENDMODE_BLEND);
        for (int i : order) {
            const Vector2& p = sprite_pos[static_cast<size_t>(i)];
            const SDL_Rect dst{static_cast<int>(p.x - 12 - v.left), static_cast<int>(p.y - 20 - v.top), 24,
                               40};
            SDL_RenderCopy(r, sprite_tex->sdl(), nullptr, &dst);
        }
        SDL_SetTextureBlendMode(canopy_tex->sdl(), SDL_BLENDMODE_BLEND);
        for (int y = v.y0; y <= v.y1; ++y)
            for (int x = v.x0; x <= v.x1; ++x)
                if (has_canopy(x, y)) copy_tile(canopy_tex->sdl(), canopy_tile(x, y), x, y, v);
    }

    // Every visible tile copied one by one.
    void frame_naive(int zones_per_side) {
        SDL_Renderer* r = window.renderer();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        const Visible v = visible(zones_per_side);
        SDL_SetTextureBlendMode(ground_tex->sdl(), SDL_BLENDMODE_NONE);
        for (int y = v.y0; y <= v.y1; ++y)
            for (int x = v.x0; x <= v.x1; ++x) copy_tile(ground_tex->sdl(), ground_tile(x, y), x, y, v);
        sprites_and_canopy(v);
        SDL_RenderFlush(r);
    }

    // The practical limit: the visible ground baked once into 8 x 8-tile chunk textures.
    std::vector<std::pair<Vector2i, SDL_Texture*>> chunks;
    void bake_chunks(int zones_per_side) {
        SDL_Renderer* r = window.renderer();
        const Visible v = visible(zones_per_side);
        constexpr int C = TileMapLayer::CHUNK;
        for (int cy = v.y0 / C; cy <= v.y1 / C; ++cy)
            for (int cx = v.x0 / C; cx <= v.x1 / C; ++cx) {
                SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                                   C * TILE, C * TILE);
                SDL_SetRenderTarget(r, t);
                SDL_SetTextureBlendMode(ground_tex->sdl(), SDL_BLENDMODE_NONE);
                for (int y = 0; y < C; ++y)
                    for (int x = 0; x < C; ++x) {
                        const SDL_Rect src{ground_tile(cx * C + x, cy * C + y) * TILE, 0, TILE, TILE};
                        const SDL_Rect dst{x * TILE, y * TILE, TILE, TILE};
                        SDL_RenderCopy(r, ground_tex->sdl(), &src, &dst);
                    }
                SDL_SetRenderTarget(r, nullptr);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
                chunks.emplace_back(Vector2i(cx, cy), t);
            }
    }
    void frame_baked(int zones_per_side) {
        SDL_Renderer* r = window.renderer();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        const Visible v = visible(zones_per_side);
        constexpr int C = TileMapLayer::CHUNK;
        for (const auto& [at, t] : chunks) {
            const SDL_Rect dst{static_cast<int>(at.x * C * TILE - v.left),
                               static_cast<int>(at.y * C * TILE - v.top), C * TILE, C * TILE};
            SDL_RenderCopy(r, t, nullptr, &dst);
        }
        sprites_and_canopy(v);
        SDL_RenderFlush(r);
    }
    ~World() {
        for (auto& c : chunks) SDL_DestroyTexture(c.second);
    }
    std::vector<int> order;  // sprites by y, ties in tree order (as the y-sorted parent draws them)
};

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

int differing_pixels(const Image& a, const Image& b) {
    if (a.get_size() != b.get_size()) return -1;
    int n = 0;
    for (int y = 0; y < a.get_height(); ++y)
        for (int x = 0; x < a.get_width(); ++x) {
            const Color p = a.get_pixel(x, y), q = b.get_pixel(x, y);
            if (p.r8() != q.r8() || p.g8() != q.g8() || p.b8() != q.b8()) ++n;
        }
    return n;
}

void BM_Frame_Canvas(benchmark::State& state) {
    set_log_sink([](const LogRecord&) {});
    const int zones = static_cast<int>(state.range(0));
    World w(zones, {static_cast<int>(state.range(1)), static_cast<int>(state.range(2))});
    for (int i = 0; i < 4; ++i) w.frame_ours();  // every visible chunk baked
    std::vector<DrawCommand> record;
    w.canvas.set_recording(&record);
    w.frame_ours();
    w.canvas.set_recording(nullptr);
    for (auto _ : state) w.frame_ours();
    state.counters["zones"] = zones * zones;
    state.counters["draw_calls"] = static_cast<double>(record.size());
}
BENCHMARK(BM_Frame_Canvas)
    ->Args({3, 1280, 720})
    ->Args({1, 1280, 720})
    ->Args({3, 640, 360})
    ->Unit(benchmark::kMillisecond);

// Our frame against two hand-written loops drawing the same pixels, frame by frame in turn (the
// order rotating, so no side always runs warm or first): a naive per-tile loop and the
// baked-chunk loop, the practical limit. Per-frame medians and 99th percentiles in ms; the
// "*_diff_px" counters are pixels where a loop's frame differs from ours (0: like with like).
void BM_Frame_Baselines(benchmark::State& state) {
    set_log_sink([](const LogRecord&) {});
    constexpr int ZONES = 3;
    World w(ZONES, {1280, 720});
    w.order.resize(SPRITES);
    for (int i = 0; i < SPRITES; ++i) w.order[static_cast<size_t>(i)] = i;
    std::stable_sort(w.order.begin(), w.order.end(),
                     [&](int a, int b) { return w.sprite_pos[a].y < w.sprite_pos[b].y; });
    w.bake_chunks(ZONES);
    for (int i = 0; i < 4; ++i) w.frame_ours();
    const Image ours_img = w.window.capture_frame();
    w.frame_naive(ZONES);
    const Image naive_img = w.window.capture_frame();
    w.frame_baked(ZONES);
    const Image baked_img = w.window.capture_frame();

    std::vector<double> t[3];  // ours, naive, baked
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            const int which = (turn + k) % 3;
            const auto t0 = std::chrono::steady_clock::now();
            if (which == 0)
                w.frame_ours();
            else if (which == 1)
                w.frame_naive(ZONES);
            else
                w.frame_baked(ZONES);
            t[which].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        turn = (turn + 1) % 3;
    }
    const auto mean = [](const std::vector<double>& v) {
        double sum = 0.0;
        for (double x : v) sum += x;
        return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    };
    state.counters["ours_p50"] = percentile(t[0], 0.5);
    state.counters["ours_p99"] = percentile(t[0], 0.99);
    state.counters["naive_p50"] = percentile(t[1], 0.5);
    state.counters["naive_p99"] = percentile(t[1], 0.99);
    state.counters["baked_p50"] = percentile(t[2], 0.5);
    state.counters["baked_p99"] = percentile(t[2], 0.99);
    state.counters["ours_over_baked"] = mean(t[2]) > 0 ? mean(t[0]) / mean(t[2]) : 0.0;
    state.counters["p99_over_baked"] =
        percentile(t[2], 0.99) > 0 ? percentile(t[0], 0.99) / percentile(t[2], 0.99) : 0.0;
    state.counters["ours_over_naive"] = mean(t[1]) > 0 ? mean(t[0]) / mean(t[1]) : 0.0;
    state.counters["naive_diff_px"] = differing_pixels(naive_img, ours_img);
    state.counters["baked_diff_px"] = differing_pixels(baked_img, ours_img);
}
BENCHMARK(BM_Frame_Baselines)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same frame at night: a world tint, the sun and twelve 256 px lamps through the light map,
// four of them casting shadows from the walls beside them (and from 20 more walls in view).
struct Lighting {
    std::vector<CanvasItem*> nodes;
    explicit Lighting(World& w) {
        auto* tint = w.root.add_child(std::make_unique<CanvasModulate>("DayNight"));
        tint->color = Color(0.45f, 0.4f, 0.6f, 1);
        auto* sun = w.root.add_child(std::make_unique<DirectionalLight2D>("Sun"));
        sun->color = Color(1, 0.9f, 0.7f, 1);
        sun->energy = 0.15;
        nodes = {tint, sun};
        auto lamp = Texture::from_image(PointLight2D::make_radial_image(256), "lamp");
        const Vector2 c = w.camera->position;
        for (int i = 0; i < 12; ++i) {
            auto* l = w.root.add_child(std::make_unique<PointLight2D>("Lamp"));
            l->texture = lamp;
            l->color = Color(1, 0.8f, 0.5f, 1);
            l->position = c + Vector2((i % 4) * 320.0 - 480, (i / 4) * 240.0 - 240);
            nodes.push_back(l);
            if (i % 3 == 0) {
                l->shadow_enabled = true;
                nodes.push_back(wall(w, l->position + Vector2(40, -48), Vector2(32, 96)));
            }
        }
        for (int k = 0; k < 20; ++k)
            nodes.push_back(
                wall(w, c + Vector2((k % 5) * 256.0 - 600, (k / 5) * 180.0 - 330), Vector2(96, 32)));
    }
    static LightOccluder2D* wall(World& w, Vector2 at, Vector2 size) {
        auto* o = w.root.add_child(std::make_unique<LightOccluder2D>("Wall"));
        o->position = at;
        o->polygon = {Vector2(0, 0), Vector2(size.x, 0), size, Vector2(0, size.y)};
        return o;
    }
    void set_on(bool on) {
        for (CanvasItem* n : nodes) n->set_visible(on);
    }
};

void BM_Frame_Canvas_Lit(benchmark::State& state) {
    set_log_sink([](const LogRecord&) {});
    World w(3, {1280, 720});
    Lighting lights(w);
    w.frame_ours();
    for (auto _ : state) w.frame_ours();
}
BENCHMARK(BM_Frame_Canvas_Lit)->Unit(benchmark::kMillisecond);

// The lit frame against the same frame unlit, frame by frame in turn (the order alternating):
// per-frame medians and 99th percentiles in ms, and the lit frame's cost over the unlit one.
void BM_Frame_LitOverUnlit(benchmark::State& state) {
    set_log_sink([](const LogRecord&) {});
    World w(3, {1280, 720});
    Lighting lights(w);
    for (int i = 0; i < 4; ++i) w.frame_ours();
    std::vector<double> t[2];  // unlit, lit
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const int lit = (turn + k) % 2;
            lights.set_on(lit == 1);
            const auto t0 = std::chrono::steady_clock::now();
            w.frame_ours();
            t[lit].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        turn ^= 1;
    }
    state.counters["unlit_p50"] = percentile(t[0], 0.5);
    state.counters["unlit_p99"] = percentile(t[0], 0.99);
    state.counters["lit_p50"] = percentile(t[1], 0.5);
    state.counters["lit_p99"] = percentile(t[1], 0.99);
    state.counters["lit_over_unlit"] =
        percentile(t[0], 0.5) > 0 ? percentile(t[1], 0.5) / percentile(t[0], 0.5) : 0.0;
}
BENCHMARK(BM_Frame_LitOverUnlit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Traversal, ordering and culling without a renderer: the scene's share of the frame.
void BM_SceneWork_NoRaster(benchmark::State& state) {
    set_log_sink([](const LogRecord&) {});
    World w(3, {1280, 720});
    Canvas headless;
    headless.set_viewport_size({1280, 720});
    for (auto _ : state) w.renderer.render(&w.root, headless);
}
BENCHMARK(BM_SceneWork_NoRaster)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
