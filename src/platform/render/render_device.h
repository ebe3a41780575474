// The one SDL renderer of the process, if any. Textures and text are made against it; with
// none (headless) they keep their sizes but hold no pixels on the video side.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

class RenderDevice {
public:
    static SDL_Renderer* renderer() { return _renderer.load(); }
    // Bumped whenever the renderer goes away, so older textures know not to free themselves.
    static uint64_t generation() { return _generation.load(); }
    static bool supports_targets() { return _targets.load(); }
    // The thread that set the renderer: the only one that may call into it.
    static bool on_render_thread() { return _thread.load() == std::this_thread::get_id(); }

    static void set_renderer(SDL_Renderer* renderer, bool supports_targets);
    // Where a software renderer draws the screen: its own surface, or its window's. Only the
    // render thread asks.
    static void set_screen(SDL_Surface* surface, SDL_Window* window);
    static SDL_Surface* screen_surface();
    // A texture released off the render thread is destroyed by the render thread's next flush.
    static void destroy_later(SDL_Texture* texture);
    static void flush_destroyed();
    static void clear_renderer();

private:
    // Atomic because workers read them (to know whether to defer an upload), never write.
    static inline std::atomic<SDL_Renderer*> _renderer{nullptr};
    static inline std::atomic<uint64_t> _generation{1};
    static inline std::atomic<bool> _targets{false};
    static inline std::atomic<std::thread::id> _thread{};
    static inline SDL_Surface* _screen_surface = nullptr;
    static inline SDL_Window* _screen_window = nullptr;
};
