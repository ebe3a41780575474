// What changed on screen between two frames, from a fingerprint of each frame's draw calls, so a
// window whose surface keeps the last frame redraws only the rectangles that changed (or
// nothing at all when nothing did).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/rect2.h"

// One draw call: a key of everything that decides its pixels and the pixels it may touch.
struct DrawStamp {
    uint64_t key = 0;
    Rect2i bounds;
    bool operator==(const DrawStamp&) const = default;
};

class FrameDamage {
public:
    // More separate rectangles than this are drawn as their bounding box.
    static constexpr int MAX_RECTS = 16;
    // Rectangles closer than this are merged, since each one costs a pass over the draw calls.
    static constexpr int MERGE_GAP = 8;
    // Damage over this share of the view is drawn as the whole view.
    static constexpr double FULL_SHARE = 0.5;

    // Compares this frame's stamps with the last frame's (and keeps them for the next): the
    // rectangles whose pixels may differ, clipped to the view; empty when nothing changed. Draw
    // calls that are equal and in the same order on both sides are left alone; every other call's
    // bounds, old and new, are damaged.
    const std::vector<Rect2i>& update(std::vector<DrawStamp>& stamps, Vector2i viewport);
    // The next update damages the whole view (the surface was lost, resized or drawn over).
    void invalidate() { _valid = false; }
    // Whether the last update asked for the whole view.
    bool is_full() const { return _full; }
    const std::vector<Rect2i>& get_rects() const { return _rects; }

private:
    void add(Rect2i r);
    void set_full();

    std::vector<DrawStamp> _previous;
    std::vector<Rect2i> _rects;
    Vector2i _viewport;
    bool _valid = false;
    bool _full = false;
};
