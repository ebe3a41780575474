// The whole client's frame at night in the placeholder world, on the software renderer at
// 1280 x 720: HUD, minimap, hotbar and a chat of 1,000 lines, 100 players and 100 enemies moving
// with the player, twelve lamps, and a walk across the border from town into the next zone, all
// fed through the network handler as the server sends it. Goals: main-thread frame p99 <= 8 ms,
// no frame over 16.7 ms, and within 1.3 x of a plain SDL loop that copies the same tiles and
// sprites, timed frame by frame in the same run. Counters in ms: "ours_*" the client's frames,
// "cells_*" and "replay_*" the plain loops' of the world alone (below), "full_*" a plain loop that
// makes every SDL call the client's frame made (interface, text and light included), "scene_p50"
// the scene's own work (a drawing pass that rasterises nothing), "over_16_7ms" the client's frames
// over 16.7 ms. "ours_over_full*" is the engine's cost over bare SDL drawing the same pixels;
// "full_same_pixels" the share of checked frames whose replay left the very pixels the client's
// frame did; "full_tex_*" the same replay multiplying the light as bare SDL would, by a stretched
// texture copy. Run by hand: build/bench/client_frame_bench.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "client/world/day_night.h"
#include "client/world/night_light.h"
#include "client/world/zone_renderer.h"
#include "client_bench_session.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/light_map.h"
#include "platform/render/render_device.h"
#include "platform/render/texture.h"
#include "sdl_call_recorder.h"
#include "shared/tick_codec.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int FRAMES_PER_TICK = 36;  // the server ticks every 0.6 s
constexpr int CROWD = 100;           // players, and as many enemies
constexpr int LAMPS = 12;
constexpr int CHAT_LINES = 1000;
// On the town's east path, fourteen tiles short of the next zone, walked a tile a tick.
constexpr Vector2i START_LOCAL{146, 64};
constexpr int WALK_TICKS = 30;
constexpr int WARM_FRAMES = 60;

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

double mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

struct NightWalk {
    ClientBenchSession s{"town", START_LOCAL};
    Vector2i player = WorldMap::local_to_world("town", START_LOCAL);
    int ticks = 0;

    NightWalk() {
        settle();
        if (DayNight* night = s.client->get_day_night())
            night->set_override(DayNight::default_day_gradient().sample(0.0), 0.0);
        for (int i = 0; i < CHAT_LINES; ++i) chat(i);
        add_lamps();
        s.crowd_info(1000, CROWD);
        tick();
        settle();
        // The first draws of the crowd's names, bars and the chat's lines make their textures
        // once; the walk is timed from the scene as it then stands, frame after frame.
        for (int i = 0; i < WARM_FRAMES; ++i) s.loop->run_frame(FRAME_SECONDS);
    }

    // Frames until every zone in reach is loaded, attached and its props moved.
    void settle() {
        ZoneRenderer* world = s.client->get_world();
        for (int i = 0; i < 600; ++i) {
            world->finish_background_work();
            s.loop->run_frame(FRAME_SECONDS);
            if (!world->is_background_busy() && world->list_prepared().empty() &&
                world->get_attaching_zone().empty() && world->get_mover_queue_length() == 0)
                break;
        }
    }

    void chat(int n) {
        s.net->handle_message(
            NetMsg::MSG_CHAT_MESSAGE,
            Dictionary{{"channel", n % 7 ? "local" : "global"},
                       {"username", "walker" + std::to_string(1000 + n % CROWD)},
                       {"message", "line " + std::to_string(n) + " of the evening's talk"}});
    }

    // Two rows of lamps along the path, six tiles apart, the first behind the player.
    void add_lamps() {
        for (int i = 0; i < LAMPS; ++i) {
            auto lamp = std::make_unique<NightLight>("BenchLamp");
            lamp->position =
                Vector2((player.x + (i % 6) * 6 - 6) * 32.0 + 16.0, (player.y + (i < 6 ? -4 : 4)) * 32.0);
            lamp->flicker = i % 2 ? 0.2 : 0.0;
            lamp->color = Color(1.0f, 0.8f, 0.5f, 1.0f);
            s.client->get_world()->add_child(std::move(lamp));
        }
    }

    // The player a tile east; the crowd walks along with it, rows of players above and of enemies
    // below, each a tile to and fro.
    void tick() {
        if (ticks > 0) player.x += 1;
        PackedInt32Array p, e;
        TickCodec::put_player(p, s.me, player, 10, ticks > 0, false);
        for (int i = 0; i < CROWD; ++i) {
            const int id = 1000 + i;
            const Vector2i at = player + Vector2i(i % 20 - 10 + ticks % 2, i / 20 - 7);
            TickCodec::put_player(p, id, at, 15, true, false);
            TickCodec::put_enemy(e, id, at + Vector2i(0, 10), 6);
        }
        s.net->handle_message(NetMsg::MSG_TICK_STATE, Dictionary{{"p", p}, {"e", e}});
        if (ticks % 5 == 4) chat(CHAT_LINES + ticks);
        ++ticks;
    }
};

// The same frame with bare SDL: texture copies of the world (with their colour and alpha, in
// drawing order) issued straight to SDL, without the scene, the interface, text or the lights.
// Two lists of them: "cells", every tile cell by cell and the sprites, taken from a headless pass
// that counts as the coming frame's fingerprint (so it ages nothing the real frames keep), and
// "replay", every copy our frame made in the world (tiles as their baked chunks, sprites, cached
// figures), recorded as it drew them.
struct PlainLoop {
    Canvas headless;
    CanvasRenderer renderer;
    std::vector<DrawStamp> stamps;
    std::vector<DrawCommand> cells, replay;

    static void keep_world_copies(std::vector<DrawCommand>& commands) {
        std::erase_if(commands, [](const DrawCommand& c) {
            return c.canvas_layer != 0 || c.kind != DrawCommand::Kind::TEXTURE || !c.texture ||
                   !c.texture->sdl();
        });
    }

    void capture_cells(Node* root, Vector2i size) {
        cells.clear();
        stamps.clear();
        headless.set_viewport_size(size);
        headless.set_recording(&cells);
        headless.set_stamps(&stamps);
        renderer.render(root, headless);
        headless.set_recording(nullptr);
        headless.set_stamps(nullptr);
        keep_world_copies(cells);
    }

    static Uint8 to8(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

    static void draw(RenderWindow& window, const std::vector<DrawCommand>& copies) {
        SDL_Renderer* r = window.renderer();
        window.begin_frame(Color(0, 0, 0, 1));
        for (const DrawCommand& c : copies) {
            SDL_Texture* t = c.texture->sdl();
            const SDL_FRect dst{static_cast<float>(c.rect.position.x), static_cast<float>(c.rect.position.y),
                                static_cast<float>(c.rect.size.x), static_cast<float>(c.rect.size.y)};
            const SDL_Rect src{static_cast<int>(c.source.position.x), static_cast<int>(c.source.position.y),
                               static_cast<int>(c.source.size.x), static_cast<int>(c.source.size.y)};
            SDL_SetTextureBlendMode(
                t, c.texture->is_opaque() && c.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(t, to8(c.color.r), to8(c.color.g), to8(c.color.b));
            SDL_SetTextureAlphaMod(t, to8(c.color.a));
            const int flip = (c.flip_h ? SDL_FLIP_HORIZONTAL : 0) | (c.flip_v ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(r, t, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
        window.present();
    }
};

// Every SDL call the client's last frame made, made again in the same order. Where the frame
// flushed the renderer to multiply the screen's pixels by the light map in place, the same pixel
// routine runs on the same light map; or, as bare SDL has it, the map is uploaded to a texture and
// copied stretched over the screen in multiply blending.
struct FullReplay {
    SDL_Texture* light_texture = nullptr;
    std::vector<uint32_t> light_pixels;

    FullReplay() = default;
    FullReplay(const FullReplay&) = delete;
    FullReplay& operator=(const FullReplay&) = delete;
    ~FullReplay() {
        if (light_texture) __real_SDL_DestroyTexture(light_texture);
    }

    static SDL_Surface* screen() {
        SDL_Surface* surface = RenderDevice::screen_surface();
        const Uint32 f = surface ? surface->format->format : 0;
        const bool ok = f == SDL_PIXELFORMAT_ABGR8888 || f == SDL_PIXELFORMAT_BGR888 ||
                        f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
        return ok ? surface : nullptr;
    }

    void draw_texture_light(SDL_Renderer* r, const LightMap& light) {
        const Vector2i size = light.get_size();
        int w = 0, h = 0;
        if (light_texture) SDL_QueryTexture(light_texture, nullptr, nullptr, &w, &h);
        if (!light_texture || w != size.x || h != size.y) {
            if (light_texture) __real_SDL_DestroyTexture(light_texture);
            light_texture =
                SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
            if (!light_texture) return;
            __real_SDL_SetTextureBlendMode(light_texture, SDL_BLENDMODE_MOD);
        }
        light.to_argb(light_pixels);
        SDL_UpdateTexture(light_texture, nullptr, light_pixels.data(), size.x * 4);
        const int s = LightMap::SCALE;
        const SDL_Rect dst{-s / 2, -s / 2, size.x * s, size.y * s};
        __real_SDL_RenderSetClipRect(r, nullptr);
        __real_SDL_RenderCopy(r, light_texture, nullptr, &dst);
    }

    void draw(const LightMap& light, Vector2i view, bool as_texture) {
        SdlCallRecorder::get().replay([&](SDL_Renderer* r) {
            if (as_texture) {
                draw_texture_light(r, light);
                return;
            }
            SDL_Surface* surface = screen();
            if (!surface || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) return;
            const Uint32 f = surface->format->format;
            light.multiply(static_cast<uint8_t*>(surface->pixels), surface->pitch,
                           Rect2i(0, 0, std::min(view.x, surface->w), std::min(view.y, surface->h)),
                           f == SDL_PIXELFORMAT_ABGR8888 || f == SDL_PIXELFORMAT_BGR888);
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        });
    }

    // The screen's pixels as they stand (after finishing what the renderer queued).
    static std::vector<uint8_t> pixels(SDL_Renderer* r) {
        __real_SDL_RenderFlush(r);
        SDL_Surface* surface = screen();
        if (!surface) return {};
        const auto* p = static_cast<const uint8_t*>(surface->pixels);
        return std::vector<uint8_t>(
            p, p + static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h));
    }
};

// Frames between checks that the full replay leaves the client's very pixels.
constexpr int CHECK_EVERY = 12;

double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Every frame of the walk, the client's and then the plain loop's of the same moment. The
// client's frame is the messages that arrive in it plus one run of the game loop.
void BM_NightWalkFrame(benchmark::State& state) {
    PlaceholderContent content;
    if (!content.ok) {
        state.SkipWithError("placeholder world not written");
        return;
    }
    for (auto _ : state) {
        NightWalk walk;
        PlainLoop plain;
        const String start_zone = walk.s.client->get_world()->get_centre_zone();
        FullReplay replayer;
        std::vector<double> ours, cells, replay, full, full_tex, scene;
        size_t cell_copies = 0, replay_copies = 0, full_calls = 0, full_dropped = 0;
        int checked = 0, same = 0;
        SdlCallRecorder& calls = SdlCallRecorder::get();
        for (int f = 0; f < WALK_TICKS * FRAMES_PER_TICK; ++f) {
            plain.replay.clear();
            walk.s.loop->canvas().set_recording(&plain.replay);
            calls.start();
            const auto t0 = std::chrono::steady_clock::now();
            if (f % FRAMES_PER_TICK == FRAMES_PER_TICK - 1) walk.tick();
            walk.s.loop->run_frame(FRAME_SECONDS);
            // Whatever the renderer still queues is part of the frame (and of the full replay's).
            __real_SDL_RenderFlush(walk.s.window.renderer());
            ours.push_back(ms_since(t0));
            calls.stop();
            walk.s.loop->canvas().set_recording(nullptr);
            full_calls += calls.calls.size();
            full_dropped += calls.dropped;
            const bool check = f % CHECK_EVERY == 0;
            const std::vector<uint8_t> shown =
                check ? FullReplay::pixels(walk.s.window.renderer()) : std::vector<uint8_t>();
            PlainLoop::keep_world_copies(plain.replay);
            replay_copies += plain.replay.size();

            const auto tc = std::chrono::steady_clock::now();
            plain.capture_cells(walk.s.tree.get_root(), walk.s.window.get_size());
            scene.push_back(ms_since(tc));
            cell_copies += plain.cells.size();
            // The plain loops, in turns first; the full replay is checked against the client's
            // pixels right after it drew.
            std::vector<double>* times[4] = {&cells, &replay, &full, &full_tex};
            for (int k = 0; k < 4; ++k) {
                const int turn = (f + k) % 4;
                const auto t1 = std::chrono::steady_clock::now();
                if (turn >= 2) {
                    replayer.draw(walk.s.loop->renderer().get_light_map(), walk.s.window.get_size(),
                                  turn == 3);
                    __real_SDL_RenderFlush(walk.s.window.renderer());
                } else {
                    PlainLoop::draw(walk.s.window, turn == 0 ? plain.cells : plain.replay);
                }
                times[turn]->push_back(ms_since(t1));
                if (turn == 2 && check && !shown.empty()) {
                    ++checked;
                    same += FullReplay::pixels(walk.s.window.renderer()) == shown;
                }
            }
            // The plain loops drew over what the game loop keeps of its last frame.
            walk.s.loop->invalidate_frame();
        }
        const int over =
            static_cast<int>(std::count_if(ours.begin(), ours.end(), [](double ms) { return ms > 16.7; }));
        state.counters["frames"] = static_cast<double>(ours.size());
        state.counters["ours_p50"] = percentile(ours, 0.5);
        state.counters["ours_p99"] = percentile(ours, 0.99);
        state.counters["ours_max"] = *std::max_element(ours.begin(), ours.end());
        state.counters["over_16_7ms"] = over;
        const auto over_mean = [&](const std::vector<double>& plain_ms) {
            return mean(plain_ms) > 0 ? mean(ours) / mean(plain_ms) : 0.0;
        };
        state.counters["cells_p50"] = percentile(cells, 0.5);
        state.counters["cells_p99"] = percentile(cells, 0.99);
        state.counters["ours_over_cells"] = over_mean(cells);
        state.counters["replay_p50"] = percentile(replay, 0.5);
        state.counters["replay_p99"] = percentile(replay, 0.99);
        state.counters["ours_over_replay"] = over_mean(replay);
        state.counters["ours_mean"] = mean(ours);
        // A plain loop's times, and the client's over them at the mean, the median and the 99th.
        const auto against = [&](const std::string& name, const std::vector<double>& plain_ms) {
            const auto over_at = [&](double q) {
                const double p = percentile(plain_ms, q);
                return p > 0 ? percentile(ours, q) / p : 0.0;
            };
            state.counters[name + "_mean"] = mean(plain_ms);
            state.counters[name + "_p50"] = percentile(plain_ms, 0.5);
            state.counters[name + "_p99"] = percentile(plain_ms, 0.99);
            state.counters["ours_over_" + name] = over_mean(plain_ms);
            state.counters["ours_over_" + name + "_p50"] = over_at(0.5);
            state.counters["ours_over_" + name + "_p99"] = over_at(0.99);
        };
        against("full", full);
        against("full_tex", full_tex);
        state.counters["full_calls"] = static_cast<double>(full_calls) / static_cast<double>(ours.size());
        state.counters["full_dropped"] = static_cast<double>(full_dropped);
        state.counters["full_same_pixels"] = checked ? static_cast<double>(same) / checked : 0.0;
        state.counters["scene_p50"] = percentile(scene, 0.5);
        state.counters["cell_copies"] = static_cast<double>(cell_copies) / static_cast<double>(ours.size());
        state.counters["replay_copies"] =
            static_cast<double>(replay_copies) / static_cast<double>(ours.size());
        state.counters["crossed"] = walk.s.client->get_world()->get_centre_zone() != start_zone;
        state.counters["views"] =
            static_cast<double>(walk.s.client->remote_player_count() + walk.s.client->enemy_view_count());
    }
}
BENCHMARK(BM_NightWalkFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
