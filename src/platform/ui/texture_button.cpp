// State images fall back to the normal one.
#include "platform/ui/texture_button.h"

#include "platform/render/canvas.h"
#include "platform/render/texture.h"

// Picks one image from the button's draw mode, with the normal image standing in for an absent
// one, and draws it over the whole control. Only the normal image feeds the minimum size, so
// swapping the images of the other states never changes it.
const Texture* TextureButton::get_current_texture() const {
    const Texture* chosen = nullptr;
    switch (get_draw_mode()) {
        case DrawMode::DISABLED:
            chosen = texture_disabled.get();
            break;
        case DrawMode::PRESSED:
        case DrawMode::HOVER_PRESSED:
            chosen = texture_pressed.get();
            break;
        case DrawMode::HOVER:
            chosen = texture_hover.get();
            break;
        case DrawMode::NORMAL:
            break;
    }
    return chosen ? chosen : texture_normal.get();
}

Vector2 TextureButton::_get_minimum_size() const {
    if (ignore_texture_size || !texture_normal) return {};
    return Vector2(texture_normal->get_size());
}

void TextureButton::_draw(Canvas& canvas) {
    const Texture* tex = get_current_texture();
    if (!tex) return;
    // Half opacity marks the disabled state only when it has no image of its own; a dedicated one
    // is drawn at full strength.
    const Color tint = (is_disabled() && !texture_disabled) ? Color(1, 1, 1, 0.5f) : Color(1, 1, 1, 1);
    canvas.draw_texture_rect(tex, Rect2({}, get_size()), tint);
}
