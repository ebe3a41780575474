// Frame cost on the software renderer at 1280 x 720: nine attached 160 x 128 zones with a
// ground and an overlay layer plus 300 y-sorted sprites, through the canvas renderer, against a
// plain SDL loop that copies the same visible tiles and sprites one by one. Further runs show
// that the cost follows the visible area rather than the number of zones, and what the scene
// work alone (everything but rasterising) costs.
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

    // What a hand-written loop would do: every visible tile of both layers, then the sprites
    // in y order, one copy each.
    void frame_plain(const std::vector<int>& order, int zones_per_side) {
        SDL_Renderer* r = window.renderer();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        const Vector2 c = camera->get_screen_center_position();
        const double left = c.x - view.x / 2.0, top = c.y - view.y / 2.0;
        const int x0 = std::max(0, static_cast<int>(std::floor(left / TILE)));
        const int y0 = std::max(0, static_cast<int>(std::floor(top / TILE)));
        const int x1 =
            std::min(zones_per_side * ZONE_W - 1, static_cast<int>(std::ceil((left + view.x) / TILE)));
        const int y1 =
            std::min(zones_per_side * ZONE_H - 1, static_cast<int>(std::ceil((top + view.y) / TILE)));
        for (int pass = 0; pass < 2; ++pass) {
            SDL_Texture* t = pass == 0 ? ground_tex->sdl() : canopy_tex->sdl();
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const int lx = x % ZONE_W, ly = y % ZONE_H;
                    if (pass == 1 && hash(lx, ly, 2) % 100 >= 15) continue;
                    const int tile = static_cast<int>(hash(lx, ly, pass == 0 ? 1 : 3) % 8);
                    const SDL_Rect src{tile * TILE, 0, TILE, TILE};
                    const SDL_Rect dst{static_cast<int>(x * TILE - left), static_cast<int>(y * TILE - top),
                                       TILE, TILE};
                    SDL_RenderCopy(r, t, &src, &dst);
                }
        }
        for (int i : order) {
            const Vector2& p = sprite_pos[static_cast<size_t>(i)];
            const SDL_Rect dst{static_cast<int>(p.x - 12 - left), static_cast<int>(p.y - 20 - top), 24, 40};
            SDL_RenderCopy(r, sprite_tex->sdl(), nullptr, &dst);
        }
        SDL_RenderFlush(r);
    }
};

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

void BM_Frame_PlainSdl(benchmark::State& state) {
    set_log_sink([](const LogRecord&) {});
    World w(3, {1280, 720});
    std::vector<int> order(SPRITES);
    for (int i = 0; i < SPRITES; ++i) order[static_cast<size_t>(i)] = i;
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return w.sprite_pos[a].y < w.sprite_pos[b].y; });
    for (auto _ : state) w.frame_plain(order, 3);
}
BENCHMARK(BM_Frame_PlainSdl)->Unit(benchmark::kMillisecond);

// Both loops frame by frame in turn, so load from elsewhere on the machine hits them alike;
// "ratio" is the canvas renderer's time over the plain loop's.
void BM_Frame_CanvasOverPlain(benchmark::State& state) {
    set_log_sink([](const LogRecord&) {});
    World w(3, {1280, 720});
    std::vector<int> order(SPRITES);
    for (int i = 0; i < SPRITES; ++i) order[static_cast<size_t>(i)] = i;
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return w.sprite_pos[a].y < w.sprite_pos[b].y; });
    w.frame_ours();
    double ours = 0.0, plain = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        w.frame_ours();
        const auto t1 = std::chrono::steady_clock::now();
        w.frame_plain(order, 3);
        const auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
        plain += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["canvas_ms"] = ours / n;
    state.counters["plain_ms"] = plain / n;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0.0;
}
BENCHMARK(BM_Frame_CanvasOverPlain)->Unit(benchmark::kMillisecond);

// The same frame at dusk: a world tint, the sun and a dozen lamps through the light map.
void BM_Frame_Canvas_Lit(benchmark::State& state) {
    set_log_sink([](const LogRecord&) {});
    World w(3, {1280, 720});
    auto* tint = w.root.add_child(std::make_unique<CanvasModulate>("DayNight"));
    tint->color = Color(0.45f, 0.4f, 0.6f, 1);
    auto* sun = w.root.add_child(std::make_unique<DirectionalLight2D>("Sun"));
    sun->color = Color(1, 0.9f, 0.7f, 1);
    sun->energy = 0.15;
    auto lamp = Texture::from_image(PointLight2D::make_radial_image(256), "lamp");
    const Vector2 c = w.camera->position;
    for (int i = 0; i < 12; ++i) {
        auto* l = w.root.add_child(std::make_unique<PointLight2D>("Lamp"));
        l->texture = lamp;
        l->color = Color(1, 0.8f, 0.5f, 1);
        l->position = c + Vector2((i % 4) * 320.0 - 480, (i / 4) * 240.0 - 240);
    }
    w.frame_ours();
    for (auto _ : state) w.frame_ours();
}
BENCHMARK(BM_Frame_Canvas_Lit)->Unit(benchmark::kMillisecond);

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
