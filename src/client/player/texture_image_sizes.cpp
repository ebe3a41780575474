// The cache loads the image once; its texture keeps the size even without a renderer.
#include "client/player/texture_image_sizes.h"

#include "platform/render/texture_cache.h"

std::optional<Vector2i> TextureImageSizes::image_size(std::string_view path) const {
    const auto texture = TextureCache::find(path);
    if (!texture) return std::nullopt;
    return texture->get_size();
}
