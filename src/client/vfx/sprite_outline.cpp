// Copying the source's look each frame, and the ring: read the frame's alpha back from its
// image file once, dilate it, keep what lies outside the sprite.
#include "client/vfx/sprite_outline.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/sprite_frames.h"

namespace {

// An outline node copies its source's texture, frame and flips on every frame, and _draw() paints
// a white ring around that frame, tinted with the outline colour. Rings are built on first use by
// ring_for() and kept in a cache shared by all outlines, keyed by texture address and frame
// rectangle. The node frees itself when its source is gone or its hold and fade times have passed.
struct RingKey {
    const Texture* texture;
    int x, y, w, h;
    bool operator<(const RingKey& o) const {
        return std::tie(texture, x, y, w, h) < std::tie(o.texture, o.x, o.y, o.w, o.h);
    }
};

struct RingEntry {
    std::weak_ptr<Texture> source;  // a freed texture's address may come back for another
    std::shared_ptr<Texture> ring;
};

std::map<RingKey, RingEntry>& ring_cache() {
    static std::map<RingKey, RingEntry> cache;
    return cache;
}

// Above this many entries, a cache miss first drops those whose texture has been freed. Entries of
// live textures stay, so this is no hard limit.
constexpr size_t PRUNE_ABOVE = 256;

// The image last read back: an animation asks for each of its frames in turn, all from one sheet.
struct LastImage {
    std::weak_ptr<Texture> texture;
    Image image;
};

LastImage& last_image() {
    static LastImage last;
    return last;
}

// Reads the file named by the texture again only when a different texture is asked for. The
// texture must not be null, and the returned reference changes content with the next such call.
const Image& pixels_of(const std::shared_ptr<Texture>& texture) {
    LastImage& last = last_image();
    if (last.texture.lock() != texture) {
        last.texture = texture;
        last.image = Image::load(texture->get_name());
    }
    return last.image;
}

Rect2i to_rect_i(Rect2 r) {
    return Rect2i(static_cast<int>(std::lround(r.position.x)), static_cast<int>(std::lround(r.position.y)),
                  static_cast<int>(std::lround(r.size.x)), static_cast<int>(std::lround(r.size.y)));
}

}  // namespace

void SpriteOutline::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<SpriteOutline>(); });
}

SpriteOutline::SpriteOutline(String name) : Sprite2D(std::move(name)) {
    set_process(true);
}

void SpriteOutline::follow(CanvasItem* source, Color colour) {
    _source = source;
    outline_color = colour;
    _age = 0.0;
    // Copies at once so that the first draw already has a texture.
    copy_look();
}

void SpriteOutline::_process(double delta) {
    if (!_source.get_live()) {
        queue_free();
        return;
    }
    _age += delta;
    if (_age >= HOLD_SECONDS + FADE_SECONDS) {
        queue_free();
        return;
    }
    // During the hold the formula gives more than 1 and is clamped to full opacity; after it, the
    // alpha falls evenly to 0.
    self_modulate.a = static_cast<float>(std::clamp(1.0 - (_age - HOLD_SECONDS) / FADE_SECONDS, 0.0, 1.0));
    copy_look();
}

void SpriteOutline::copy_look() {
    CanvasItem* source = _source.get();
    if (auto* animated = dynamic_cast<AnimatedSprite2D*>(source)) {
        const auto& frames = animated->get_sprite_frames();
        const bool has = frames && frames->has_animation(animated->get_animation());
        set_texture(has ? animated->get_current_texture() : nullptr);
        const Rect2 region = has ? animated->get_current_region() : Rect2();
        // The animation's region already is a single frame, so the grid goes back to one cell; a
        // grid left from before would cut it up again.
        set_hframes(1);
        set_vframes(1);
        set_frame(0);
        set_region(region.size.x > 0.0 && region.size.y > 0.0, region);
        centered = animated->centered;
        offset = animated->offset;
        flip_h = animated->flip_h;
        flip_v = animated->flip_v;
    } else if (auto* sprite = dynamic_cast<Sprite2D*>(source)) {
        set_texture(sprite->get_texture());
        centered = sprite->centered;
        offset = sprite->offset;
        flip_h = sprite->flip_h;
        flip_v = sprite->flip_v;
        set_hframes(sprite->get_hframes());
        set_vframes(sprite->get_vframes());
        set_frame(sprite->get_frame());
        set_region(sprite->is_region_enabled(), sprite->get_region_rect());
    }
}

Image SpriteOutline::make_ring(const Image& image, Rect2i rect) {
    const int r = OUTLINE_PX;
    const int w = std::max(0, rect.size.x), h = std::max(0, rect.size.y);
    // The ring needs a margin of the outline's width on all sides, so its pixel (r, r) matches the
    // frame's pixel (0, 0).
    Image ring(w + 2 * r, h + 2 * r);
    const auto alpha_at = [&](int x, int y) -> uint8_t {
        // Only the frame's own pixels count, not its neighbours on the sheet.
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return image.get_alpha8(rect.position.x + x, rect.position.y + y);
    };
    for (int oy = 0; oy < h + 2 * r; ++oy) {
        for (int ox = 0; ox < w + 2 * r; ++ox) {
            const int sx = ox - r, sy = oy - r;
            uint8_t grown = 0;
            // Takes the strongest alpha nearby and stops looking further rows once it is 255, as
            // nothing can exceed that.
            for (int dy = -r; dy <= r && grown < 255; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (dx * dx + dy * dy <= r * r) grown = std::max(grown, alpha_at(sx + dx, sy + dy));
            const int own = alpha_at(sx, sy);
            // An opaque pixel gives 255 - 255 = 0 and stays out of the ring; an empty one beside
            // it gets 255. A soft edge of 100 next to an opaque pixel gets 155, filling in what
            // the sprite lacks.
            const int a = std::max(0, static_cast<int>(grown) - own);
            if (a > 0) ring.set_pixel(ox, oy, Color(1.0f, 1.0f, 1.0f, a / 255.0f));
        }
    }
    return ring;
}

std::shared_ptr<Texture> SpriteOutline::ring_for(const std::shared_ptr<Texture>& texture, Rect2i rect) {
    if (!texture || rect.size.x <= 0 || rect.size.y <= 0) return nullptr;
    auto& cache = ring_cache();
    const RingKey key{texture.get(), rect.position.x, rect.position.y, rect.size.x, rect.size.y};
    auto it = cache.find(key);
    // The address alone is not enough: the entry counts only if its texture is still alive and the
    // same. A stored null ring is returned as well, so an unreadable image isn't loaded and logged
    // again on each draw.
    if (it != cache.end() && it->second.source.lock() == texture) return it->second.ring;
    std::shared_ptr<Texture> ring;
    if (cache.size() > PRUNE_ABOVE)
        std::erase_if(cache, [](const auto& e) { return e.second.source.expired(); });
    const Image& image = pixels_of(texture);
    if (image.is_empty()) {
        log_warning("SpriteOutline", str_format("No pixels to outline in '%s'", texture->get_name().c_str()));
    } else {
        ring = Texture::from_image(make_ring(image, rect), texture->get_name() + "#outline");
    }
    // Also stores a failed result, and replaces an entry left by a freed texture at the same
    // address.
    cache[key] = RingEntry{texture, ring};
    return ring;
}

void SpriteOutline::clear_cache() {
    ring_cache().clear();
    // The last image is held outside the map, so it has to be dropped separately.
    last_image() = LastImage{};
}

size_t SpriteOutline::cache_size() {
    return ring_cache().size();
}

void SpriteOutline::_draw(Canvas& canvas) {
    const auto& texture = get_texture();
    if (!texture) return;
    const Rect2 source = get_source_rect();
    // The rectangle is rounded to whole pixels, as it serves both as cache key and as pixel range.
    const auto ring = ring_for(texture, to_rect_i(source));
    if (!ring) return;
    const Rect2 dest = get_rect();
    // The ring is the frame grown by the outline's width on every side, in the frame's scale.
    const double sx = source.size.x > 0.0 ? dest.size.x / source.size.x : 1.0;
    const double sy = source.size.y > 0.0 ? dest.size.y / source.size.y : 1.0;
    // A 32 px frame drawn 64 px wide has scale 2, so the margin doubles too and the ring stays
    // aligned with the sprite.
    const Rect2 grown(dest.position - Vector2(OUTLINE_PX * sx, OUTLINE_PX * sy),
                      dest.size + Vector2(2.0 * OUTLINE_PX * sx, 2.0 * OUTLINE_PX * sy));
    // The ring is built unflipped and flipped only here, so both facings share one cache entry;
    // its even margins keep it aligned.
    canvas.draw_texture_rect(ring.get(), grown, outline_color, flip_h, flip_v);
}
