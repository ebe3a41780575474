// Integer 2-D vector: world tiles, cell coordinates, pixel sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// A plain value type for integer points and offsets: the operators work on x and y separately, and
// += and -= are the ones that change their left operand. Comparison, distance and hashing read
// both coordinates, so the type can key ordered and hashed containers.
struct Vector2i {
    int x = 0;
    int y = 0;

    constexpr Vector2i() = default;
    constexpr Vector2i(int x_, int y_) : x(x_), y(y_) {}

    constexpr Vector2i operator+(Vector2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2i operator-(Vector2i o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2i operator*(int s) const { return {x * s, y * s}; }
    constexpr Vector2i operator-() const { return {-x, -y}; }
    constexpr Vector2i& operator+=(Vector2i o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2i& operator-=(Vector2i o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2i&) const = default;
    // Orders by x first and by y on a tie, following member order: (1, 9) comes before (2, 0).
    constexpr auto operator<=>(const Vector2i&) const = default;

    // Chebyshev distance: the game's reach is the larger coordinate difference.
    constexpr int chebyshev(Vector2i o) const {
        const int dx = x > o.x ? x - o.x : o.x - x;
        const int dy = y > o.y ? y - o.y : o.y - y;
        return dx > dy ? dx : dy;
    }

    std::string to_string() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
};

template <>
struct std::hash<Vector2i> {
    size_t operator()(const Vector2i& v) const noexcept {
        // x fills the high 32 bits and y the low 32. The uint32_t casts stop a negative y from
        // sign-extending over x's half: (1, -1) gives 0x00000001ffffffff.
        return std::hash<uint64_t>()((static_cast<uint64_t>(static_cast<uint32_t>(v.x)) << 32) ^
                                     static_cast<uint32_t>(v.y));
    }
};
