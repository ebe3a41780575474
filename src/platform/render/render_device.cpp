// Tracks the live renderer for textures made anywhere in the render layer.
#include "platform/render/render_device.h"

#include "platform/render/text_renderer.h"
#include "platform/render/texture_cache.h"

void RenderDevice::set_renderer(SDL_Renderer* renderer, bool supports_targets) {
    if (_renderer) clear_renderer();
    // Anything made headless has no pixels on the video side; make it again on demand.
    TextureCache::clear();
    TextRenderer::shutdown();
    _renderer = renderer;
    _targets = renderer && supports_targets;
}

void RenderDevice::clear_renderer() {
    // Cached textures belong to the renderer that is going; drop them before it does.
    TextureCache::clear();
    TextRenderer::shutdown();
    _renderer = nullptr;
    _targets = false;
    ++_generation;
}
