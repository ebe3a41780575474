// Image placement inside the rectangle.
#include "platform/ui/texture_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"
#include "platform/render/texture.h"

// Reports the image's size as the minimum unless told to expand, and works out the rectangle the
// image lands in from the stretch mode. Drawing uses that same rectangle, so whatever
// get_draw_rect() returns is what appears.
TextureRect::TextureRect(String name) : Control(std::move(name)) {
    mouse_filter = MouseFilter::IGNORE;
}

void TextureRect::set_texture(std::shared_ptr<Texture> texture) {
    _texture = std::move(texture);
    update_minimum_size();
}

Vector2 TextureRect::_get_minimum_size() const {
    return (expand || !_texture) ? Vector2() : Vector2(_texture->get_size());
}

Rect2 TextureRect::get_draw_rect() const {
    const Vector2 size = get_size();
    if (!_texture || stretch_mode == Stretch::SCALE) return {{}, size};
    const Vector2 tex(_texture->get_size());
    // An image larger than the control gets a negative offset and overhangs both sides about
    // equally.
    if (stretch_mode == Stretch::KEEP_CENTERED)
        return {std::floor((size.x - tex.x) * 0.5), std::floor((size.y - tex.y) * 0.5), tex.x, tex.y};
    if (tex.x <= 0 || tex.y <= 0) return {};
    // The smaller ratio fits both axes: a 100 x 50 image in a 200 x 200 control gets min(2, 4) =
    // 2, so it is shown 200 x 100 at (0, 50).
    const double scale = std::min(size.x / tex.x, size.y / tex.y);
    const Vector2 shown = tex * scale;
    return {std::floor((size.x - shown.x) * 0.5), std::floor((size.y - shown.y) * 0.5), shown.x, shown.y};
}

void TextureRect::_draw(Canvas& canvas) {
    if (_texture)
        canvas.draw_texture_rect(_texture.get(), get_draw_rect(), Color(1, 1, 1, 1), flip_h, flip_v);
}
