// Sun shadows: copying the followed frame, the base-row cache and the leaning draw.
#include "client/world/sun_shadow.h"

#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "client/world/day_night.h"
#include "platform/core/log.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture.h"

namespace {

struct BaseKey {
    std::string image;
    int x, y, w, h;
    bool operator<(const BaseKey& o) const {
        return std::tie(image, x, y, w, h) < std::tie(o.image, o.x, o.y, o.w, o.h);
    }
};

// Props may start on the zone workers, so the cache is shared under a lock. The last image read
// is kept too: the frames of one sheet are asked for one after another.
struct BaseRows {
    std::mutex mutex;
    std::map<BaseKey, int> rows;
    SunShadow::ImageReader reader;
    std::string last_name;
    Image last_image;
};

BaseRows& base_rows() {
    static BaseRows table;
    return table;
}

Image read_texture_file(const Texture& texture) {
    return texture.get_name().empty() ? Image() : Image::load(texture.get_name());
}

int scan_base_row(const Image& img, int x0, int y0, int w, int h) {
    const auto solid = static_cast<uint8_t>(std::ceil(SunShadow::SOLID_ALPHA * 255.0f));
    for (int row = h - 1; row >= 0; --row)
        for (int col = 0; col < w; ++col)
            if (img.get_alpha8(x0 + col, y0 + row) >= solid) return row + 1;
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
    set_process(false);
    if (auto* still = dynamic_cast<Sprite2D*>(sprite)) {
        _followed = still;
        still->texture_changed.connect(this, &SunShadow::copy_frame);
        still->frame_changed.connect(this, &SunShadow::copy_frame);
    } else if (auto* animated = dynamic_cast<AnimatedSprite2D*>(sprite)) {
        _followed = animated;
        animated->frame_changed.connect(this, &SunShadow::copy_frame);
        animated->animation_changed.connect(this, &SunShadow::copy_frame);
        set_process(true);
    } else {
        log_error(TAG, str_format("%s is not a still or an animated sprite; only those can be followed",
                                  sprite ? sprite->get_name().c_str() : "(nothing)"));
        return;
    }
    copy_frame();
}

void SunShadow::copy_frame() {
    _texture.reset();
    if (auto* still = dynamic_cast<Sprite2D*>(_followed.get())) {
        copy_still(*still);
    } else if (auto* animated = dynamic_cast<AnimatedSprite2D*>(_followed.get())) {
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
    _base = top_left.y + base_row(*_texture, _source);
    follow_pose(sprite);
    _draw_offset = top_left - Vector2(0.0, _base);
}

void SunShadow::follow_pose(const Node2D& sprite) {
    scale = sprite.scale;
    position = sprite.position + Vector2(0.0, _base * sprite.scale.y);
}

void SunShadow::_process(double /*delta*/) {
    auto* animated = dynamic_cast<AnimatedSprite2D*>(_followed.get());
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
    if (const auto* source = dynamic_cast<const CanvasItem*>(_followed.get());
        source && !source->is_visible())
        return;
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
    const BaseKey key{name.empty() ? "#" + std::to_string(texture.get_id()) : name, x, y, w, h};
    BaseRows& table = base_rows();
    std::lock_guard lock(table.mutex);
    if (auto it = table.rows.find(key); it != table.rows.end()) return it->second;
    if (table.last_name != key.image || table.last_image.is_empty()) {
        table.last_image = table.reader ? table.reader(texture) : read_texture_file(texture);
        table.last_name = key.image;
    }
    const Image& img = table.last_image;
    int row = h;
    if (img.is_empty()) {
        log_error(TAG, str_format("Can't read %s to find its base; the shadow pivots on the image's edge",
                                  name.c_str()));
    } else {
        row = scan_base_row(img, x, y, w, h);
    }
    table.rows.emplace(key, row);
    return row;
}

void SunShadow::set_image_reader(ImageReader reader) {
    BaseRows& table = base_rows();
    std::lock_guard lock(table.mutex);
    table.reader = std::move(reader);
    table.last_name.clear();
    table.last_image = Image();
}

void SunShadow::clear_base_rows() {
    BaseRows& table = base_rows();
    std::lock_guard lock(table.mutex);
    table.rows.clear();
    table.last_name.clear();
    table.last_image = Image();
}
