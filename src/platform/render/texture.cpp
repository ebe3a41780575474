// Texture creation against the live renderer.
#include "platform/render/texture.h"

#include <SDL.h>

#include <atomic>

#include "platform/core/log.h"
#include "platform/render/image.h"
#include "platform/render/render_device.h"

namespace {
uint64_t next_id() {
    // Atomic because textures may be made off the render thread; the first id given out is 1.
    static std::atomic<uint64_t> ids{0};
    return ++ids;
}
}  // namespace

// Takes over the handle and notes the renderer generation it belongs to, which later tells a live
// handle from a stale one.
Texture::Texture(int width, int height, SDL_Texture* sdl, std::string name)
    : _width(width),
      _height(height),
      _sdl(sdl),
      _generation(RenderDevice::generation()),
      _id(next_id()),
      _name(std::move(name)) {}

Texture::~Texture() {
    // A renderer that went away took its textures with it.
    if (!_sdl || _generation != RenderDevice::generation() || !RenderDevice::renderer()) return;
    // Other threads must not call SDL's renderer functions, so they queue the handle instead.
    if (RenderDevice::on_render_thread())
        SDL_DestroyTexture(_sdl);
    else
        RenderDevice::destroy_later(_sdl);
}

namespace {
SDL_Texture* upload(SDL_Renderer* r, const Image& image, const std::string& name) {
    SDL_Texture* sdl = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         image.get_width(), image.get_height());
    if (!sdl) {
        log_error("Texture", str_format("Couldn't create texture %s: %s", name.c_str(), SDL_GetError()));
        return nullptr;
    }
    // The pitch is in bytes, four to a pixel: a row 100 pixels wide takes 400.
    SDL_UpdateTexture(sdl, nullptr, image.data().data(), image.get_width() * 4);
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    return sdl;
}
}  // namespace

// Null once the renderer generation has changed. A waiting image is uploaded by the first call on
// the render thread; until then other threads get null.
SDL_Texture* Texture::sdl() const {
    if (_generation != RenderDevice::generation()) return nullptr;
    if (_pending && RenderDevice::on_render_thread()) {
        if (SDL_Renderer* r = RenderDevice::renderer()) _sdl = upload(r, *_pending, _name);
        // Dropped even when the upload failed, so a failure is not retried and logged at every
        // draw.
        _pending.reset();
    }
    return _sdl;
}

// Without a renderer the texture still carries its size and alpha flags, but no SDL handle.
std::shared_ptr<Texture> Texture::from_image(const Image& image, std::string name) {
    if (image.is_empty()) return nullptr;
    SDL_Texture* sdl = nullptr;
    SDL_Renderer* r = RenderDevice::renderer();
    const bool here = r && RenderDevice::on_render_thread();
    if (here) sdl = upload(r, image, name);
    auto tex = std::make_shared<Texture>(image.get_width(), image.get_height(), sdl, std::move(name));
    // A copy, since the caller's image may be gone before the render thread uploads it.
    if (r && !here) tex->_pending = std::make_unique<Image>(image);
    bool opaque = true, soft = false;
    const auto& px = image.data();
    // Walks the alpha bytes (3, 7, 11 and so on) and stops at the first partial one, which has by
    // then cleared `opaque` too. Alphas 255, 0, 128 end as not opaque and soft; 255, 0 as neither.
    for (size_t i = 3; i < px.size() && !soft; i += 4) {
        opaque = opaque && px[i] == 255;
        soft = px[i] != 0 && px[i] != 255;
    }
    tex->set_opaque(opaque);
    tex->_soft_alpha = soft;
    return tex;
}

std::shared_ptr<Texture> Texture::create_target(int width, int height, std::string name) {
    SDL_Renderer* r = RenderDevice::renderer();
    if (!r || !RenderDevice::supports_targets() || width <= 0 || height <= 0) return nullptr;
    SDL_Texture* sdl =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!sdl) {
        log_error("Texture",
                  str_format("Couldn't create render target %s: %s", name.c_str(), SDL_GetError()));
        return nullptr;
    }
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    return std::make_shared<Texture>(width, height, sdl, std::move(name));
}
