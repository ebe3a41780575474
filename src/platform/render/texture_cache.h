// Textures by path below the content root, cached by name. A missing file is logged once,
// remembered, and drawn as a checkered placeholder. `request` decodes on a worker; `poll`
// (main thread, once a frame) turns finished images into textures.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/texture.h"

class Image;

class TextureCache {
public:
    // The texture, or the placeholder when the file is missing or cannot be decoded.
    static std::shared_ptr<Texture> get(std::string_view rel_path);
    // Like `get`, but nullptr (logged once) instead of a placeholder.
    static std::shared_ptr<Texture> find(std::string_view rel_path);
    // Whether a real texture for the path is cached or loadable.
    static bool exists(std::string_view rel_path);
    // Starts decoding in the background; a later `get` takes the result, waiting for a decode
    // that has begun and doing one that is still queued itself.
    static void request(std::string_view rel_path);
    // Main thread: turns decoded images into textures. Returns how many became ready.
    static int poll();
    // Adds a generated texture under a name of its own.
    static std::shared_ptr<Texture> add(std::string_view name, const Image& image);
    // The texture added under `name`, or one made from `make()` and added now: generated art
    // (soft discs, glows) made once per cache, never looked for on disk.
    static std::shared_ptr<Texture> generated(std::string_view name, const std::function<Image()>& make);
    static std::shared_ptr<Texture> placeholder();
    // Lets go of the path's texture when nothing but the cache holds it, so the picture of a
    // screen that has gone (the login panorama) does not stay resident; a later `get` reads the
    // file again. Returns whether it was let go.
    static bool release_unused(std::string_view rel_path);
    // Forgets everything (tests, or the renderer going away).
    static void clear();
    static size_t size();
};
