// Linear RGBA colour with components usually in 0..1; above 1 means overbright.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Carries a colour as four floats that multiplication and lerp leave unclamped; clamping happens
// in to8, behind the byte accessors and to_html, so an overbright value survives until it is
// turned into bytes. The default is opaque white, which leaves the other colour unchanged in
// operator*.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    // `t` is not clamped: 0 gives this colour, 1 gives `to`, and values outside that range
    // extrapolate.
    constexpr Color lerp(const Color& to, float t) const {
        return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
    }
    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }

    // "#rrggbb" or "#rrggbbaa" (the "#" optional); anything else gives `fallback`.
    static Color from_html(std::string_view text, Color fallback);
    static Color from_html(std::string_view text) { return from_html(text, Color(1, 1, 1, 1)); }
    static constexpr Color from_rgba8(uint8_t r8, uint8_t g8, uint8_t b8, uint8_t a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    std::string to_html(bool with_alpha = false) const;
    uint8_t r8() const { return to8(r); }
    uint8_t g8() const { return to8(g); }
    uint8_t b8() const { return to8(b); }
    uint8_t a8() const { return to8(a); }

private:
    static uint8_t to8(float v) {
        const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        // Adding 0.5 rounds to the nearest byte where the cast alone would cut down: 0.5 gives
        // 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
        return static_cast<uint8_t>(c * 255.0f + 0.5f);
    }
};
