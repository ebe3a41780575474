// The stand-in shadow copies the followed sprite's image, frame and offset and draws it dark.
#include "client/world/sun_shadow.h"

#include <algorithm>

#include "platform/render/texture.h"

SunShadow::SunShadow(String name) : Sprite2D(std::move(name)) {
    modulate = Color(0, 0, 0, SOLID_ALPHA * 0.6f);
    // Fades with the caster (a roof that lifts takes its shadow along).
    set_process(true);
}

void SunShadow::_process(double) {
    Sprite2D* s = _followed.get();
    if (!s) return;
    set_visible(s->is_visible());
    modulate.a = SOLID_ALPHA * 0.6f * s->modulate.a;
}

SunShadow* SunShadow::attach(Node2D* caster, Sprite2D* sprite) {
    if (!caster || !sprite) return nullptr;
    auto shadow = std::make_unique<SunShadow>();
    SunShadow* raw = caster->add_child(std::move(shadow));
    caster->move_child(raw, 0);
    raw->follow(sprite);
    return raw;
}

void SunShadow::follow(Sprite2D* sprite) {
    _followed = sprite;
    if (!sprite) return;
    sprite->texture_changed.connect(this, &SunShadow::copy_frame);
    sprite->frame_changed.connect(this, &SunShadow::copy_frame);
    copy_frame();
}

void SunShadow::copy_frame() {
    Sprite2D* s = _followed.get();
    if (!s) return;
    set_texture(s->get_texture());
    set_hframes(s->get_hframes());
    set_vframes(s->get_vframes());
    set_frame(s->get_frame());
    centered = s->centered;
    offset = s->offset;
    flip_h = s->flip_h;
    set_visible(s->is_visible());
    // Lying on the ground: the image squashed to a third of its height about its bottom edge.
    const auto& tex = s->get_texture();
    const double h = tex ? static_cast<double>(tex->get_height()) / std::max(1, s->get_vframes()) : 0.0;
    const double bottom = s->offset.y + (s->centered ? h / 2.0 : h);
    position = s->position + Vector2(0, bottom);
    offset = s->offset - Vector2(0, bottom);
    scale = Vector2(1.0, 0.35);
}
