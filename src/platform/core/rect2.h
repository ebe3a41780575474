// Axis-aligned rectangles, integer (cells, zone bounds) and real (screen areas).
#pragma once

#include <algorithm>

#include "platform/core/vector2.h"

// Rectangles held as a corner plus a size, with the near edges inside and the far edges, given by
// end(), outside. has_point and intersects share that rule, so tiles laid side by side never claim
// the same point or count as overlapping. Sizes are stored as given: with a zero or negative size
// has_point is false everywhere.
struct Rect2i {
    Vector2i position;
    Vector2i size;

    constexpr Rect2i() = default;
    constexpr Rect2i(int x, int y, int w, int h) : position(x, y), size(w, h) {}
    constexpr Rect2i(Vector2i p, Vector2i s) : position(p), size(s) {}

    constexpr Vector2i end() const { return position + size; }
    constexpr bool has_point(Vector2i p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
    constexpr bool intersects(const Rect2i& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    constexpr Rect2i intersection(const Rect2i& o) const {
        const int x0 = std::max(position.x, o.position.x), y0 = std::max(position.y, o.position.y);
        const int x1 = std::min(end().x, o.end().x), y1 = std::min(end().y, o.end().y);
        // No shared area, touching edges included, gives a default rectangle. Otherwise (0, 0, 4,
        // 4) and (2, 1, 5, 5) give corners (2, 1) and (4, 4), so (2, 1, 2, 3).
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect2i&) const = default;
};

struct Rect2 {
    Vector2 position;
    Vector2 size;

    constexpr Rect2() = default;
    constexpr Rect2(double x, double y, double w, double h) : position(x, y), size(w, h) {}
    constexpr Rect2(Vector2 p, Vector2 s) : position(p), size(s) {}

    constexpr Vector2 end() const { return position + size; }
    constexpr Vector2 get_center() const { return position + size * 0.5; }
    constexpr bool has_point(Vector2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
    constexpr bool intersects(const Rect2& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    constexpr Rect2 grow(double by) const {
        // Each side moves out by `by`, so the size grows by twice that; a negative value shrinks
        // it, below zero once past half the size.
        return {position.x - by, position.y - by, size.x + 2 * by, size.y + 2 * by};
    }
    // Smallest rectangle holding this one and the point.
    constexpr Rect2 expand(Vector2 p) const {
        // (0, 0, 2, 2) expanded to (5, 1) gives (0, 0, 5, 2). A point taken in on the far edge
        // still fails has_point.
        const double x0 = std::min(position.x, p.x), y0 = std::min(position.y, p.y);
        const double x1 = std::max(end().x, p.x), y1 = std::max(end().y, p.y);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect2&) const = default;
};
