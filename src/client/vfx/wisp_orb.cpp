// The orb's hover and its glow, drawn with discs: an outer halo that fades, then the core.
#include "client/vfx/wisp_orb.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/rng.h"
#include "platform/render/canvas.h"

WispOrb::WispOrb(String name) : Node2D(std::move(name)) {
    set_process(true);
}

void WispOrb::_enter_tree() {
    Rng& rng = _rng ? *_rng : Rng::global();
    _clock = rng.randf() * 2.0 * std::numbers::pi;
    place_body();
    set_color(color);
    clear_trail();
}

void WispOrb::_process(double delta) {
    _clock += delta * hover_speed;
    place_body();
}

void WispOrb::place_body() {
    _body_offset =
        Vector2(std::round(std::sin(1.3 * _clock) * hover.x), std::round(std::sin(2.1 * _clock) * hover.y));
}

void WispOrb::set_color(Color c) {
    color = c;
}

void WispOrb::set_glow(double glow) {
    _glow = std::max(0.0, glow);
}

void WispOrb::clear_trail() {
    // The stand-in orb draws no trail; the call stays so movers can use it unchanged.
}

Color WispOrb::get_core_color() const {
    return color.lerp(Color(1, 1, 1, color.a), 0.55f);
}

void WispOrb::_draw(Canvas& canvas) {
    const float g = static_cast<float>(_glow);
    const Color lit(color.r * g, color.g * g, color.b * g, color.a);
    // Halo rings from wide and faint to small and strong read as a soft glow.
    static constexpr struct {
        double radius;
        float alpha;
    } HALO[] = {{3.2, 0.08f}, {2.4, 0.12f}, {1.7, 0.2f}, {1.25, 0.35f}};
    for (const auto& ring : HALO) {
        canvas.draw_circle(_body_offset, RADIUS * ring.radius,
                           Color(lit.r, lit.g, lit.b, lit.a * ring.alpha));
    }
    const Color core = get_core_color();
    canvas.draw_circle(_body_offset, RADIUS, Color(core.r * g, core.g * g, core.b * g, core.a));
}
