// Full-viewport fill, skipped while fully transparent (the overlay rests there).
#include "services/fade_overlay.h"

#include "platform/render/canvas.h"

void FadeOverlay::_draw(Canvas& canvas) {
    if (canvas.get_modulate().a <= 0.0f) return;
    const Vector2i size = canvas.get_viewport_size();
    canvas.draw_rect(Rect2(0, 0, size.x, size.y), color);
}
