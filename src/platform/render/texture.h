// A drawable image on the video side. Headless it keeps only its size, so layout and culling
// work the same without a renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/vector2i.h"

class Image;
struct SDL_Texture;

// Shared by those who draw it; a copy made of it (a scaled background) goes when it goes.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture(int width, int height, SDL_Texture* sdl = nullptr, std::string name = "");
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Any thread: off the render thread the image is kept and uploaded the first time the
    // render thread draws it. Without a renderer the texture has the image's size and no pixels.
    static std::shared_ptr<Texture> from_image(const Image& image, std::string name = "");
    // A texture that can be drawn into (baked tile chunks, the light map); nullptr headless
    // or where the renderer has no render targets.
    static std::shared_ptr<Texture> create_target(int width, int height, std::string name = "");

    int get_width() const { return _width; }
    int get_height() const { return _height; }
    Vector2i get_size() const { return {_width, _height}; }
    const std::string& get_name() const { return _name; }
    // Unique for the life of the process (an address may be reused by a later texture), so a
    // frame's fingerprint can tell one texture's pixels from another's.
    uint64_t get_id() const { return _id; }
    // Nullptr headless, off the render thread before the upload, or once the renderer that
    // made it has gone.
    SDL_Texture* sdl() const;

    // Every pixel fully opaque: drawn without blending, which the software renderer does far
    // faster. Set from the image, or by whoever fills a render target.
    bool is_opaque() const { return _opaque; }
    void set_opaque(bool opaque) { _opaque = opaque; }

    // Some pixel is neither fully clear nor fully opaque (soft edges). Such pixels cannot be
    // baked into a render target and drawn again unchanged, since the target keeps them
    // multiplied by their alpha. Unknown (not made from an image) counts as soft.
    bool has_soft_alpha() const { return _soft_alpha; }

    // The checkered stand-in drawn for a missing file.
    bool is_placeholder() const { return _placeholder; }
    void mark_placeholder() { _placeholder = true; }

private:
    int _width;
    int _height;
    mutable SDL_Texture* _sdl;
    mutable std::unique_ptr<Image> _pending;  // made off the render thread, not yet uploaded
    uint64_t _generation;
    uint64_t _id;
    std::string _name;
    bool _placeholder = false;
    bool _opaque = false;
    bool _soft_alpha = true;
};
