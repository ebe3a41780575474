// 2-D affine transform (rotation, scale, translation) for canvas nodes.
#pragma once

#include <cmath>

#include "platform/core/vector2.h"

struct Transform2D {
    // Columns: x axis, y axis, origin.
    Vector2 x{1.0, 0.0};
    Vector2 y{0.0, 1.0};
    Vector2 origin;

    constexpr Transform2D() = default;
    constexpr Transform2D(Vector2 x_, Vector2 y_, Vector2 o) : x(x_), y(y_), origin(o) {}

    static Transform2D from(Vector2 position, double rotation, Vector2 scale) {
        // Most nodes never turn: at a rotation of (either) zero, cos is 1 and sin is the rotation
        // itself, so these are the very products below, without trigonometry for every node of
        // every frame.
        if (rotation == 0.0)
            return {Vector2{scale.x, rotation * scale.x}, Vector2{-rotation * scale.y, scale.y}, position};
        const double c = std::cos(rotation), s = std::sin(rotation);
        return {Vector2{c * scale.x, s * scale.x}, Vector2{-s * scale.y, c * scale.y}, position};
    }

    constexpr Vector2 xform(Vector2 v) const { return x * v.x + y * v.y + origin; }
    constexpr Vector2 basis_xform(Vector2 v) const { return x * v.x + y * v.y; }
    constexpr Transform2D operator*(const Transform2D& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }
    Transform2D affine_inverse() const {
        const double det = x.x * y.y - x.y * y.x;
        const double idet = det != 0.0 ? 1.0 / det : 0.0;
        const Vector2 ix{y.y * idet, -x.y * idet};
        const Vector2 iy{-y.x * idet, x.x * idet};
        Transform2D inv{ix, iy, Vector2{}};
        inv.origin = -inv.basis_xform(origin);
        return inv;
    }
    double get_rotation() const { return std::atan2(x.y, x.x); }
    Vector2 get_scale() const {
        const double det = x.x * y.y - x.y * y.x;
        return {x.length(), (det < 0 ? -1.0 : 1.0) * y.length()};
    }
};
