// Tracks the live renderer for textures made anywhere in the render layer.
#include "platform/render/render_device.h"

#include <SDL.h>

#include <mutex>
#include <vector>

#include "platform/render/text_renderer.h"
#include "platform/render/texture_cache.h"

void RenderDevice::set_renderer(SDL_Renderer* renderer, bool supports_targets) {
    if (_renderer) clear_renderer();
    // Anything made headless has no pixels on the video side; make it again on demand.
    TextureCache::clear();
    TextRenderer::shutdown();
    _thread = std::this_thread::get_id();
    _renderer = renderer;
    _targets = renderer && supports_targets;
    _screen_surface = nullptr;
    _screen_window = nullptr;
}

void RenderDevice::set_screen(SDL_Surface* surface, SDL_Window* window) {
    _screen_surface = surface;
    _screen_window = window;
}

SDL_Surface* RenderDevice::screen_surface() {
    if (_screen_surface) return _screen_surface;
    return _screen_window ? SDL_GetWindowSurface(_screen_window) : nullptr;
}

namespace {
std::mutex g_doomed_mutex;
std::vector<std::pair<SDL_Texture*, uint64_t>> g_doomed;  // with the generation that made them
}  // namespace

void RenderDevice::destroy_later(SDL_Texture* texture) {
    if (!texture) return;
    std::lock_guard lock(g_doomed_mutex);
    g_doomed.emplace_back(texture, generation());
}

void RenderDevice::flush_destroyed() {
    std::vector<std::pair<SDL_Texture*, uint64_t>> doomed;
    {
        std::lock_guard lock(g_doomed_mutex);
        doomed.swap(g_doomed);
    }
    for (const auto& [t, gen] : doomed)
        if (gen == generation() && renderer()) SDL_DestroyTexture(t);
}

void RenderDevice::clear_renderer() {
    flush_destroyed();
    // Cached textures belong to the renderer that is going; drop them before it does.
    TextureCache::clear();
    TextRenderer::shutdown();
    _renderer = nullptr;
    _targets = false;
    _screen_surface = nullptr;
    _screen_window = nullptr;
    ++_generation;
}
