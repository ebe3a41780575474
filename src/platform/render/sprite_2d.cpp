// Still sprites.
#include "platform/render/sprite_2d.h"

#include <algorithm>

#include "platform/render/canvas.h"

// Picks the part of a texture to show and draws it in local coordinates. The setters keep the
// frame index inside the grid and emit signals, while the source and target rectangles are worked
// out afresh at each draw.
void Sprite2D::set_texture(std::shared_ptr<Texture> texture) {
    if (texture == _texture) return;
    _texture = std::move(texture);
    texture_changed.emit();
}

void Sprite2D::set_hframes(int n) {
    _hframes = std::max(1, n);
    // Clamps the frame again: shrinking a 4 x 2 grid to 2 x 2 moves frame 7 to 3 and emits
    // frame_changed.
    set_frame(_frame);
}

void Sprite2D::set_vframes(int n) {
    _vframes = std::max(1, n);
    set_frame(_frame);
}

void Sprite2D::set_frame(int frame) {
    frame = std::clamp(frame, 0, _hframes * _vframes - 1);
    if (frame == _frame) return;
    _frame = frame;
    frame_changed.emit();
}

void Sprite2D::set_region(bool enabled, Rect2 rect) {
    _region_enabled = enabled;
    _region_rect = rect;
    texture_changed.emit();
}

Rect2 Sprite2D::get_source_rect() const {
    if (!_texture) return {};
    // An enabled region overrides the frame grid.
    if (_region_enabled) return _region_rect;
    const double w = static_cast<double>(_texture->get_width()) / _hframes;
    const double h = static_cast<double>(_texture->get_height()) / _vframes;
    // With 4 columns, frame 6 is column 2, row 1.
    return Rect2((_frame % _hframes) * w, (_frame / _hframes) * h, w, h);
}

Rect2 Sprite2D::get_rect() const {
    const Rect2 src = get_source_rect();
    Vector2 top_left = offset;
    if (centered) top_left -= Canvas::centring_offset(src.size);
    return Rect2(top_left, src.size);
}

void Sprite2D::_draw(Canvas& canvas) {
    if (!_texture) return;
    canvas.draw_texture_rect_region(_texture.get(), get_rect(), get_source_rect(), Color(), flip_h, flip_v);
}
