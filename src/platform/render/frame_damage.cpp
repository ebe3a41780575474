// Matching two frames' draw calls in order and gathering what did not match into rectangles.
#include "platform/render/frame_damage.h"

#include <algorithm>

namespace {
// How far ahead a run of inserted or removed calls is looked for before the two calls at hand
// are taken as changed in place.
constexpr size_t RESYNC_WINDOW = 8;

Rect2i bounding(const Rect2i& a, const Rect2i& b) {
    const int x0 = std::min(a.position.x, b.position.x), y0 = std::min(a.position.y, b.position.y);
    const int x1 = std::max(a.end().x, b.end().x), y1 = std::max(a.end().y, b.end().y);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool near(const Rect2i& a, const Rect2i& b, int gap) {
    return a.position.x < b.end().x + gap && b.position.x < a.end().x + gap &&
           a.position.y < b.end().y + gap && b.position.y < a.end().y + gap;
}
}  // namespace

void FrameDamage::set_full() {
    _rects.assign(1, Rect2i(0, 0, _viewport.x, _viewport.y));
    _full = true;
}

void FrameDamage::add(Rect2i r) {
    r = r.intersection(Rect2i(0, 0, _viewport.x, _viewport.y));
    if (r.size.x <= 0 || r.size.y <= 0) return;
    // A grown rectangle may now reach others, so merging repeats until it settles.
    for (size_t i = 0; i < _rects.size();) {
        if (near(_rects[i], r, MERGE_GAP)) {
            r = bounding(r, _rects[i]);
            _rects[i] = _rects.back();
            _rects.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    _rects.push_back(r);
    if (_rects.size() > static_cast<size_t>(MAX_RECTS)) {
        Rect2i all = _rects[0];
        for (const Rect2i& o : _rects) all = bounding(all, o);
        _rects.assign(1, all);
    }
}

const std::vector<Rect2i>& FrameDamage::update(std::vector<DrawStamp>& stamps, Vector2i viewport) {
    _rects.clear();
    _full = false;
    if (!_valid || viewport != _viewport) {
        _viewport = viewport;
        _valid = true;
        set_full();
        std::swap(_previous, stamps);
        return _rects;
    }
    const std::vector<DrawStamp>& a = _previous;
    const std::vector<DrawStamp>& b = stamps;
    size_t i = 0, j = 0;
    // Any common subsequence is sound: a pixel outside every unmatched call's bounds is covered
    // by the same calls in the same order in both frames.
    while (i < a.size() && j < b.size()) {
        if (a[i] == b[j]) {
            ++i;
            ++j;
            continue;
        }
        size_t skip_b = 0, skip_a = 0;
        for (size_t k = 1; k <= RESYNC_WINDOW && !skip_a && !skip_b; ++k) {
            if (j + k < b.size() && b[j + k] == a[i])
                skip_b = k;
            else if (i + k < a.size() && a[i + k] == b[j])
                skip_a = k;
        }
        if (skip_b) {
            for (; skip_b > 0; --skip_b) add(b[j++].bounds);
        } else if (skip_a) {
            for (; skip_a > 0; --skip_a) add(a[i++].bounds);
        } else {
            add(a[i++].bounds);
            add(b[j++].bounds);
        }
    }
    for (; i < a.size(); ++i) add(a[i].bounds);
    for (; j < b.size(); ++j) add(b[j].bounds);
    int64_t area = 0;
    for (const Rect2i& r : _rects) area += static_cast<int64_t>(r.size.x) * r.size.y;
    if (area > FULL_SHARE * static_cast<double>(viewport.x) * viewport.y) set_full();
    std::swap(_previous, stamps);
    return _rects;
}
