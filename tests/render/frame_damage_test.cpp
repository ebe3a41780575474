// What a frame must redraw, from two frames' draw-call fingerprints: nothing for an unchanged
// frame, the old and new place of what moved, inserted and removed calls, merging and the fall
// back to the whole view.
#include "platform/render/frame_damage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds FrameDamage hand-made frames, each a list of stamps holding a key and a pixel rectangle,
// and checks which rectangles it asks to redraw. The object remembers the last frame it was given,
// so a test first passes a starting frame and then looks at the answer for the next one. Calls
// match only when both key and bounds agree.
DrawStamp st(uint64_t key, int x, int y, int w, int h) {
    return DrawStamp{key, Rect2i(x, y, w, h)};
}

// Each call also makes this frame the one that the next call is compared with, so the order of
// calls matters.
std::vector<Rect2i> damage(FrameDamage& d, std::vector<DrawStamp> frame, Vector2i view = {400, 300}) {
    return d.update(frame, view);
}

}  // namespace

TEST(FrameDamage, TheFirstFrameAndAnyInvalidationDrawTheWholeView) {
    FrameDamage d;
    const std::vector<DrawStamp> frame = {st(1, 0, 0, 10, 10)};
    EXPECT_EQ(damage(d, frame), std::vector<Rect2i>{Rect2i(0, 0, 400, 300)});
    EXPECT_TRUE(d.is_full());
    EXPECT_TRUE(damage(d, frame).empty());
    EXPECT_FALSE(d.is_full());
    d.invalidate();
    EXPECT_EQ(damage(d, frame), std::vector<Rect2i>{Rect2i(0, 0, 400, 300)});
    // A new view size: nothing on the old surface can be kept.
    EXPECT_EQ(damage(d, frame, {200, 100}), std::vector<Rect2i>{Rect2i(0, 0, 200, 100)});
    EXPECT_TRUE(damage(d, frame, {200, 100}).empty());
}

TEST(FrameDamage, OnlyCallsThatDifferAreRedrawnAtTheirOldAndNewBounds) {
    const std::vector<DrawStamp> base = {st(1, 0, 0, 400, 300), st(2, 10, 10, 20, 20),
                                         st(3, 200, 150, 30, 30), st(4, 350, 20, 10, 10)};
    // Every case is the second frame after base. Inserting or removing a stamp shifts those behind
    // it by one place, and they must still count as unchanged. In the small move, 10 to 30 and 14
    // to 34 join to a width of 24, and 10 to 30 and 12 to 32 to a height of 22.
    const struct {
        const char* name;
        std::vector<DrawStamp> next;
        std::vector<Rect2i> want;
    } cases[] = {
        {"unchanged", base, {}},
        {"one moved far",
         {base[0], base[1], st(3, 100, 200, 30, 30), base[3]},
         {Rect2i(200, 150, 30, 30), Rect2i(100, 200, 30, 30)}},
        {"one moved a little: old and new merge",
         {base[0], st(2, 14, 12, 20, 20), base[2], base[3]},
         {Rect2i(10, 10, 24, 22)}},
        {"changed in place (same bounds, other pixels)",
         {base[0], st(9, 10, 10, 20, 20), base[2], base[3]},
         {Rect2i(10, 10, 20, 20)}},
        {"inserted", {base[0], base[1], st(7, 300, 250, 5, 5), base[2], base[3]}, {Rect2i(300, 250, 5, 5)}},
        {"removed", {base[0], base[1], base[3]}, {Rect2i(200, 150, 30, 30)}},
        {"appended", {base[0], base[1], base[2], base[3], st(8, 0, 290, 10, 10)}, {Rect2i(0, 290, 10, 10)}},
        {"clipped to the view",
         {base[0], base[1], base[2], base[3], st(8, 390, 295, 50, 50)},
         {Rect2i(390, 295, 10, 5)}},
        {"the background changed: the whole view",
         {st(5, 0, 0, 400, 300), base[1], base[2], base[3]},
         {Rect2i(0, 0, 400, 300)}},
    };
    for (const auto& c : cases) {
        // A fresh object per case keeps the cases apart. The answer for base is dropped, as a
        // first frame is always the whole view.
        FrameDamage d;
        damage(d, base);
        EXPECT_EQ(damage(d, c.next), c.want) << c.name;
    }
}

TEST(FrameDamage, ManyScatteredChangesBecomeOneBoundingRectangle) {
    std::vector<DrawStamp> a, b;
    // One change more than the limit. The squares are 4 wide, 20 apart and on alternating rows, so
    // no two of them touch.
    for (int i = 0; i < FrameDamage::MAX_RECTS + 1; ++i) {
        a.push_back(st(100 + i, i * 20, (i % 2) * 40, 4, 4));
        b.push_back(st(200 + i, i * 20, (i % 2) * 40, 4, 4));
    }
    FrameDamage d;
    damage(d, a, {1000, 1000});
    const std::vector<Rect2i> got = damage(d, b, {1000, 1000});
    ASSERT_EQ(got.size(), 1u);
    // The last square starts at MAX_RECTS * 20 and is 4 wide, and the lower row ends at 40 + 4 =
    // 44. This is smaller than the view, so it is not a full redraw.
    EXPECT_EQ(got[0], Rect2i(0, 0, FrameDamage::MAX_RECTS * 20 + 4, 44));
    EXPECT_FALSE(d.is_full());
}
