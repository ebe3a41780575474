// Sun shadows: copying the followed frame, the base-row cache and the leaning draw.
#include "client/world/sun_shadow.h"

#include <atomic>
#include <cmath>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "client/world/day_night.h"
#include "platform/core/log.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture.h"

namespace {

// Looked up by a view of the image's name: a walking crowd asks on every frame change, and a
// key that owned its name would copy a path each time.
struct BaseKeyView {
    std::string_view image;
    int x, y, w, h;
};

struct BaseKey {
    std::string image;
    int x, y, w, h;
    BaseKeyView view() const { return {image, x, y, w, h}; }
};

struct BaseKeyLess {
    using is_transparent = void;
    static bool less(const BaseKeyView& a, const BaseKeyView& b) {
        return std::tie(a.image, a.x, a.y, a.w, a.h) < std::tie(b.image, b.x, b.y, b.w, b.h);
    }
    bool operator()(const BaseKey& a, const BaseKey& b) const { return less(a.view(), b.view()); }
    bool operator()(const BaseKey& a, const BaseKeyView& b) const { return less(a.view(), b); }
    bool operator()(const BaseKeyView& a, const BaseKey& b) const { return less(a, b.view()); }
};

// Which pixels of an image count as solid, one byte each: what a base-row scan needs of it.
struct SolidMask {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> solid;
    bool is_empty() const { return solid.empty(); }
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && solid[static_cast<size_t>(y) * width + x];
    }
};

// Props may start on the zone workers, so the cache is shared under a lock. The masks of the
// images read last are kept, newest first, up to a byte budget: frames of several sheets (enemies
// of many kinds, villagers) arrive interleaved, and reading a sheet again would decode its file
// on the frame that first shows one of its cells.
struct BaseRows {
    static constexpr size_t MASK_BUDGET_BYTES = 16u << 20;
    static constexpr size_t MASK_LIMIT = 64;
    std::mutex mutex;
    std::map<BaseKey, int, BaseKeyLess> rows;
    SunShadow::ImageReader reader;
    std::list<SolidMask> masks;
    size_t mask_bytes = 0;

    void forget_masks() {
        masks.clear();
        mask_bytes = 0;
    }
};

// Bumped whenever the shared rows are forgotten, so the rows a shadow keeps are forgotten too.
std::atomic<uint64_t>& base_rows_generation() {
    static std::atomic<uint64_t> generation{0};
    return generation;
}

BaseRows& base_rows() {
    static BaseRows table;
    return table;
}

Image read_texture_file(const Texture& texture) {
    return texture.get_name().empty() ? Image() : Image::load(texture.get_name());
}

SolidMask solid_mask(const Image& img, std::string name) {
    SolidMask mask{std::move(name), img.get_width(), img.get_height(), {}};
    if (img.is_empty()) return mask;
    const auto solid = static_cast<uint8_t>(std::ceil(SunShadow::SOLID_ALPHA * 255.0f));
    mask.solid.resize(static_cast<size_t>(mask.width) * mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            mask.solid[static_cast<size_t>(y) * mask.width + x] = img.get_alpha8(x, y) >= solid;
    return mask;
}

// The mask of the image named `name`, read (and kept) when it is not among the kept ones; an
// empty mask when it can't be read.
const SolidMask& mask_of(BaseRows& table, const Texture& texture, const std::string& name) {
    for (auto it = table.masks.begin(); it != table.masks.end(); ++it) {
        if (it->name != name) continue;
        table.masks.splice(table.masks.begin(), table.masks, it);
        return table.masks.front();
    }
    table.masks.push_front(
        solid_mask(table.reader ? table.reader(texture) : read_texture_file(texture), name));
    table.mask_bytes += table.masks.front().solid.size();
    while (table.masks.size() > 1 &&
           (table.mask_bytes > BaseRows::MASK_BUDGET_BYTES || table.masks.size() > BaseRows::MASK_LIMIT)) {
        table.mask_bytes -= table.masks.back().solid.size();
        table.masks.pop_back();
    }
    return table.masks.front();
}

int scan_base_row(const SolidMask& mask, int x0, int y0, int w, int h) {
    for (int row = h - 1; row >= 0; --row)
        for (int col = 0; col < w; ++col)
            if (mask.at(x0 + col, y0 + row)) return row + 1;
    return h;
}

}  // namespace

SunShadow::SunShadow(String name) : Node2D(std::move(name)) {}

SunShadow* SunShadow::attach(Node2D* caster, Node* sprite) {
    if (!caster || !sprite) return nullptr;
    if (Node* existing = caster->get_node_or_null("SunShadow")) return dynamic_cast<SunShadow*>(existing);
    SunShadow* shadow = caster->add_child(std::make_unique<SunShadow>());
    caster->move_child(shadow, 0);
    shadow->follow(sprite);
    return shadow;
}

void SunShadow::follow(Node* sprite) {
    _followed.reset();
    _followed_kind = Followed::NOTHING;
    set_process(false);
    if (auto* still = dynamic_cast<Sprite2D*>(sprite)) {
        _followed = still;
        _followed_kind = Followed::STILL;
        still->texture_changed.connect(this, &SunShadow::copy_frame);
        still->frame_changed.connect(this, &SunShadow::copy_frame);
    } else if (auto* animated = dynamic_cast<AnimatedSprite2D*>(sprite)) {
        _followed = animated;
        _followed_kind = Followed::ANIMATED;
        // A change of animation also tells its first frame, so one signal is enough: both
        // copied every change twice, which a tick turning a hundred walkers paid for in full.
        animated->frame_changed.connect(this, &SunShadow::copy_frame);
        set_process(true);
    } else {
        log_error(TAG, str_format("%s is not a still or an animated sprite; only those can be followed",
                                  sprite ? sprite->get_name().c_str() : "(nothing)"));
        return;
    }
    copy_frame();
}

// What is followed was checked once, by follow(); a crowd's shadows copy, pose and draw every
// frame, and a cast by type on each of them showed.
AnimatedSprite2D* SunShadow::followed_animation() const {
    Node* node = _followed.get();
    return node && _followed_kind == Followed::ANIMATED ? static_cast<AnimatedSprite2D*>(node) : nullptr;
}

const CanvasItem* SunShadow::followed_item() const {
    Node* node = _followed.get();
    if (!node) return nullptr;
    switch (_followed_kind) {
        case Followed::STILL:
            return static_cast<Sprite2D*>(node);
        case Followed::ANIMATED:
            return static_cast<AnimatedSprite2D*>(node);
        case Followed::NOTHING:
            break;
    }
    return nullptr;
}

void SunShadow::copy_frame() {
    _texture.reset();
    Node* node = _followed.get();
    if (!node) return;
    if (_followed_kind == Followed::STILL) {
        copy_still(*static_cast<Sprite2D*>(node));
    } else if (AnimatedSprite2D* animated = followed_animation()) {
        copy_animated(*animated);
    }
}

void SunShadow::copy_still(const Sprite2D& sprite) {
    if (!sprite.get_texture()) return;
    _texture = sprite.get_texture();
    _source = sprite.get_source_rect();
    _flip_h = sprite.flip_h;
    place(sprite, sprite.get_rect().position);
}

void SunShadow::copy_animated(const AnimatedSprite2D& sprite) {
    const auto& frames = sprite.get_sprite_frames();
    if (!frames || !frames->has_animation(sprite.get_animation())) return;
    const auto& texture = sprite.get_current_texture();
    if (!texture) return;
    _texture = texture;
    _source = sprite.get_current_region();
    _flip_h = sprite.flip_h;
    place(sprite, sprite.get_rect().position);
}

// The pivot sits on the line just below the caster's lowest solid row, so the shadow starts at
// the feet (or the trunk's foot) however much clear space the frame has below them.
void SunShadow::place(const Node2D& sprite, Vector2 top_left) {
    _base = top_left.y + memo_base_row(*_texture, _source);
    follow_pose(sprite);
    _draw_offset = top_left - Vector2(0.0, _base);
}

void SunShadow::follow_pose(const Node2D& sprite) {
    scale = sprite.scale;
    position = sprite.position + Vector2(0.0, _base * sprite.scale.y);
}

int SunShadow::memo_base_row(const Texture& texture, Rect2 rect) {
    const uint64_t generation = base_rows_generation().load(std::memory_order_relaxed);
    if (generation != _known_rows_generation) {
        _known_rows.fill(KnownRow{});
        _known_rows_generation = generation;
    }
    for (const KnownRow& known : _known_rows)
        if (known.texture == texture.get_id() && known.rect == rect) return known.row;
    const int row = base_row(texture, rect);
    _known_rows[_next_known_row] = KnownRow{texture.get_id(), rect, row};
    _next_known_row = (_next_known_row + 1) % KNOWN_ROWS;
    return row;
}

void SunShadow::_process(double /*delta*/) {
    AnimatedSprite2D* animated = followed_animation();
    if (!animated) return;
    _flip_h = animated->flip_h;
    // Characters move their sprites about (a rise from the ground, a lift by appearance).
    follow_pose(*animated);
    set_visible(animated->is_visible());
    modulate.a = animated->modulate.a * animated->self_modulate.a;
}

void SunShadow::_draw(Canvas& canvas) {
    const double alpha = DayNight::sun_shadow_alpha_global();
    if (!_texture || alpha <= 0.0) return;
    if (const CanvasItem* source = followed_item(); source && !source->is_visible()) return;
    // The image is laid on the ground along the shadow's direction: a point h above the pivot
    // falls at h x sun, so the shadow is flattened to |sun.y| of its height behind the caster and
    // leans away from the sun, furthest at dawn and dusk.
    const Vector2 sun = DayNight::sun_shadow_global();
    const Transform2D lean(Vector2(1.0, 0.0), Vector2(-sun.x, -sun.y), Vector2());
    const Transform2D saved = canvas.get_transform();
    canvas.set_transform(saved * lean);
    canvas.draw_texture_rect_region(_texture.get(), Rect2(_draw_offset, _source.size), _source,
                                    Color(0, 0, 0, static_cast<float>(alpha)), _flip_h);
    canvas.set_transform(saved);
}

int SunShadow::base_row(const Texture& texture, Rect2 rect) {
    const int x = static_cast<int>(std::lround(rect.position.x)),
              y = static_cast<int>(std::lround(rect.position.y));
    const int w = static_cast<int>(std::lround(rect.size.x)), h = static_cast<int>(std::lround(rect.size.y));
    const std::string& name = texture.get_name();
    // Unnamed textures go by id; the short name fits a string's own buffer.
    const std::string by_id = name.empty() ? "#" + std::to_string(texture.get_id()) : std::string();
    const BaseKeyView key{name.empty() ? std::string_view(by_id) : std::string_view(name), x, y, w, h};
    BaseRows& table = base_rows();
    std::lock_guard lock(table.mutex);
    if (auto it = table.rows.find(key); it != table.rows.end()) return it->second;
    const std::string image(key.image);
    const SolidMask& mask = mask_of(table, texture, image);
    int row = h;
    if (mask.is_empty()) {
        log_error(TAG, str_format("Can't read %s to find its base; the shadow pivots on the image's edge",
                                  name.c_str()));
    } else {
        row = scan_base_row(mask, x, y, w, h);
    }
    table.rows.emplace(BaseKey{image, x, y, w, h}, row);
    return row;
}

void SunShadow::set_image_reader(ImageReader reader) {
    BaseRows& table = base_rows();
    std::lock_guard lock(table.mutex);
    table.reader = std::move(reader);
    table.forget_masks();
}

void SunShadow::clear_base_rows() {
    BaseRows& table = base_rows();
    std::lock_guard lock(table.mutex);
    table.rows.clear();
    table.forget_masks();
    base_rows_generation().fetch_add(1, std::memory_order_relaxed);
}
