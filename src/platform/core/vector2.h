// Real 2-D vector: positions in pixels, directions, scales.
#pragma once

#include <cmath>
#include <string>

#include "platform/core/vector2i.h"

// A plain value type: the operators return new vectors, and only the compound assignments change
// one in place.
struct Vector2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vector2() = default;
    constexpr Vector2(double x_, double y_) : x(x_), y(y_) {}
    constexpr explicit Vector2(Vector2i v) : x(v.x), y(v.y) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(double s) const { return {x * s, y * s}; }
    // Multiplies axis by axis, for example to apply a scale; dot() gives the scalar product.
    constexpr Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vector2 operator/(double s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(double s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison; for computed values use is_equal_approx().
    constexpr bool operator==(const Vector2&) const = default;

    double length() const { return std::sqrt(x * x + y * y); }
    constexpr double length_squared() const { return x * x + y * y; }
    double distance_to(Vector2 o) const { return (o - *this).length(); }
    // In radians from the positive x axis: (0, 1) gives pi/2.
    double angle() const { return std::atan2(y, x); }
    constexpr double dot(Vector2 o) const { return x * o.x + y * o.y; }
    Vector2 normalized() const {
        const double l = length();
        // The zero vector stays zero instead of dividing 0 by 0 into NaN.
        return l > 0.0 ? Vector2{x / l, y / l} : Vector2{};
    }
    Vector2 rotated(double radians) const {
        const double c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    // t is not clamped, so overshooting tween curves work: from 0 to 10 at 1.1 gives 11.
    constexpr Vector2 lerp(Vector2 to, double t) const { return {x + (to.x - x) * t, y + (to.y - y) * t}; }
    // Moves toward `to` by at most `delta`, landing exactly on it.
    Vector2 move_toward(Vector2 to, double delta) const {
        const Vector2 d = to - *this;
        const double l = d.length();
        // From (0, 0) to (3, 4) with delta 2 the length is 5, giving (1.2, 1.6). The tiny-length
        // test prevents division by zero even for a negative delta.
        return (l <= delta || l < 1e-12) ? to : *this + d / l * delta;
    }
    // The tolerance is absolute and applies to each axis separately.
    bool is_equal_approx(Vector2 o, double eps = 1e-6) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
    // Floors before the cast, which alone would turn -0.5 into 0 instead of -1.
    Vector2i floor_i() const { return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))}; }

    std::string to_string() const;
};

inline constexpr Vector2 operator*(double s, Vector2 v) {
    return v * s;
}
