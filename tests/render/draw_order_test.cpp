// Draw order (z, y-sort, tree order, layers) and inherited canvas state, read from recordings.
#include <gtest/gtest.h>

#include "platform/core/node_2d.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/canvas_modulate.h"
#include "render_fixture.h"

namespace {

// Builds small node trees, draws them through Recorder and checks the recorded commands for order,
// colour, transform, culling and clipping. Box records one 4 x 4 white square per draw, so each
// command can be traced back to the node that issued it, and its colour shows exactly what was
// multiplied in. The order tests compare node addresses, which is why they keep the pointers that
// add returns.
class Box : public Node2D, public CanvasDrawable {
public:
    explicit Box(String name, Vector2 pos = {}, int z = 0) : Node2D(std::move(name)) {
        position = pos;
        z_index = z;
    }
    void _draw(Canvas& c) override { c.draw_rect(Rect2(0, 0, 4, 4), Color(1, 1, 1, 1)); }
};

// Makes the node and hands its ownership to parent. The returned pointer is only borrowed and is
// valid as long as the parent keeps the child.
template <typename T, typename... A>
T* add(Node* parent, A&&... args) {
    return parent->add_child(std::make_unique<T>(std::forward<A>(args)...));
}

}  // namespace

TEST(DrawOrder, ZIndexThenTreeOrder) {
    Node root("Root");
    auto* a = add<Box>(&root, "A", Vector2(0, 0), 1);
    auto* b = add<Box>(&root, "B", Vector2(0, 0), 0);
    auto* c = add<Box>(&root, "C", Vector2(0, 0), 0);
    auto* d = add<Box>(&root, "D", Vector2(0, 0), -2);
    Recorder rec;
    // A was added first but has the highest z, so it comes last. B and C share z 0 and keep the
    // order in which they were added.
    EXPECT_EQ(rec.item_order(&root), (std::vector<const void*>{d, b, c, a}));
}

TEST(DrawOrder, RelativeZAddsUpAndAbsoluteZDoesNot) {
    Node root("Root");
    auto* parent = add<Box>(&root, "P", Vector2(), 5);
    auto* rel = add<Box>(parent, "Rel", Vector2(), -1);  // 4
    auto* abs = add<Box>(parent, "Abs", Vector2(), 3);   // 3, absolute
    abs->z_as_relative = false;
    auto* other = add<Box>(&root, "Other", Vector2(), 4);  // ties with Rel, later in tree
    Recorder rec;
    // The parent, at 5, is drawn after both of its children: z is compared across the subtrees and
    // does not keep a parent below its own children.
    EXPECT_EQ(rec.item_order(&root), (std::vector<const void*>{abs, rel, other, parent}));
}

TEST(DrawOrder, YSortedParentOrdersChildrenByYWithTheirSubtrees) {
    Node root("Root");
    auto* layer = add<Node2D>(&root, "Entities");
    layer->y_sort_enabled = true;
    auto* low = add<Box>(layer, "Low", Vector2(0, 100));
    // Its y in the world is 100 - 90 = 10, the same as High's. It still follows Low, because only
    // the direct children of the sorted node are ordered by y.
    auto* low_child = add<Box>(low, "LowChild", Vector2(0, -90));  // drawn with its parent
    auto* high = add<Box>(layer, "High", Vector2(0, 10));
    auto* tie_a = add<Box>(layer, "TieA", Vector2(5, 50));
    auto* tie_b = add<Box>(layer, "TieB", Vector2(0, 50));
    Recorder rec;
    // Both ties have y 50 and stay in tree order. The larger x of TieA plays no part.
    EXPECT_EQ(rec.item_order(&root), (std::vector<const void*>{high, tie_a, tie_b, low, low_child}));
}

TEST(DrawOrder, ZBeatsYSort) {
    Node root("Root");
    auto* layer = add<Node2D>(&root, "Entities");
    layer->y_sort_enabled = true;
    auto* front = add<Box>(layer, "Front", Vector2(0, 100));
    // By y alone this one would be drawn first, at 0 against 100. Its z of 1 puts it last.
    auto* raised = add<Box>(layer, "Raised", Vector2(0, 0), 1);
    Recorder rec;
    EXPECT_EQ(rec.item_order(&root), (std::vector<const void*>{front, raised}));
}

TEST(DrawOrder, CanvasLayersDrawInLayerOrderAroundTheWorld) {
    Node root("Root");
    auto* hud = add<CanvasLayer>(&root, "Hud");
    hud->layer = 5;
    auto* hud_box = add<Box>(hud, "HudBox", Vector2(), 100);  // z does not lift it out of its layer
    auto* back = add<CanvasLayer>(&root, "Back");
    back->layer = -1;
    auto* back_box = add<Box>(back, "BackBox");
    // Even at z -50 the box stays above layer -1, since z only orders items within one layer. The
    // world itself comes after the negative layer and before the positive ones.
    auto* world_box = add<Box>(&root, "WorldBox", Vector2(), -50);
    auto* menu = add<CanvasLayer>(&root, "Menu");
    menu->layer = 2;
    auto* menu_box = add<Box>(menu, "MenuBox");
    Recorder rec;
    EXPECT_EQ(rec.item_order(&root), (std::vector<const void*>{back_box, world_box, menu_box, hud_box}));
}

TEST(DrawOrder, HiddenSubtreesAreSkippedAndModulateIsInherited) {
    Node root("Root");
    auto* parent = add<Box>(&root, "P");
    parent->modulate = Color(0.5f, 1, 1, 1);
    parent->self_modulate = Color(1, 0, 0, 1);  // parent only
    auto* child = add<Box>(parent, "C");
    child->modulate = Color(1, 0.5f, 1, 1);
    auto* hidden = add<Box>(&root, "H");
    hidden->hide();
    add<Box>(hidden, "UnderHidden");
    Recorder rec;
    const auto& cmds = rec.draw(&root);
    // Two commands for four boxes: hiding H also drops the child below it, which was never hidden
    // itself.
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].item, parent);
    // Both of the parent's colours apply to its own square: red 0.5 x 1, green 1 x 0, blue 1 x 0.
    EXPECT_TRUE(near_color(cmds[0].color, Color(0.5f, 0, 0, 1), 1));
    EXPECT_EQ(cmds[1].item, child);
    // The child takes 0.5 red from the parent's modulate and 0.5 green from its own. Had
    // self_modulate been passed down, green and blue would be 0.
    EXPECT_TRUE(near_color(cmds[1].color, Color(0.5f, 0.5f, 1, 1), 1));
}

TEST(DrawOrder, TransformsCompose) {
    Node root("Root");
    auto* parent = add<Box>(&root, "P", Vector2(10, 20));
    parent->scale = Vector2(2, 2);
    auto* child = add<Box>(parent, "C", Vector2(3, 4));
    Recorder rec;
    const auto& cmds = rec.draw(&root);
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[1].item, child);
    // The parent's scale applies to the child's offset as well as its size: x 10 + 2 x 3 = 16, y
    // 20 + 2 x 4 = 28, and 4 x 2 = 8 for each side.
    EXPECT_EQ(cmds[1].rect, Rect2(16, 28, 8, 8));
}

TEST(DrawOrder, WorldTintMultipliesTheWorldButNotScreenLayers) {
    Node root("Root");
    auto* tint = add<CanvasModulate>(&root, "Tint");
    tint->color = Color(0.5f, 0.25f, 1, 1);
    auto* world = add<Box>(&root, "World");
    auto* hud = add<CanvasLayer>(&root, "Hud");
    auto* hud_box = add<Box>(hud, "HudBox");
    Recorder rec;
    const auto& cmds = rec.draw(&root);
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].item, world);
    EXPECT_TRUE(near_color(cmds[0].color, Color(0.5f, 0.25f, 1, 1), 1));
    EXPECT_EQ(cmds[1].item, hud_box);
    // The box on the layer stays white, although the tint node and the layer hang from the same
    // root.
    EXPECT_TRUE(near_color(cmds[1].color, Color(1, 1, 1, 1), 1));
    EXPECT_TRUE(near_color(rec.renderer.get_world_tint(), tint->color, 1));
}

TEST(DrawOrder, OffViewDrawsAreCulled) {
    Node root("Root");
    add<Box>(&root, "In", Vector2(10, 10));
    add<Box>(&root, "Out", Vector2(1000, 10));
    Recorder rec({320, 240});
    EXPECT_EQ(rec.draw(&root).size(), 1u);
}

namespace {
// An item that clips its children to its own 10 x 10 square.
class Clipper : public Box {
public:
    using Box::Box;
    // The rectangle is in the item's own space, and returning true turns the clip on. For Outer at
    // (20, 20) it covers 20 to 30 on screen on both axes.
    bool _get_children_clip(Rect2& local) const override {
        local = Rect2(0, 0, 10, 10);
        return true;
    }
};
}  // namespace

TEST(DrawOrder, ChildrenOfAClippingItemAreClippedToItsRectangleNested) {
    Node root("Root");
    auto* outer = add<Clipper>(&root, "Outer", Vector2(20, 20));
    auto* inside = add<Box>(outer, "Inside", Vector2(2, 2));
    // Starts at x 50 on screen, well past the clip's edge at 30, so its square is dropped while
    // its clip is still recorded.
    auto* outside = add<Box>(outer, "Outside", Vector2(30, 0));
    auto* inner = add<Clipper>(outer, "Inner", Vector2(5, 5));
    auto* deep = add<Box>(inner, "Deep", Vector2(4, 4));  // at 29..33: past the outer clip at 30
    auto* after = add<Box>(&root, "After", Vector2(100, 100));
    Recorder rec;
    const auto& cmds = rec.draw(&root);
    std::vector<const void*> rects;
    std::vector<Rect2> clips;
    // Squares and clips are collected apart, so each list is checked in its own order but not how
    // the two interleave.
    for (const auto& c : cmds) {
        if (c.kind == DrawCommand::Kind::RECT) rects.push_back(c.item);
        if (c.kind == DrawCommand::Kind::CLIP) clips.push_back(c.rect);
    }
    // The clipping item itself is not clipped by its own rectangle; what falls outside is culled.
    EXPECT_EQ(rects, (std::vector<const void*>{outer, inside, inner, deep, after}));
    // One clip per child drawn: Inside, Outside (culled), Inner, then Deep inside both.
    const Rect2 o(20, 20, 10, 10);
    // Inner's own square runs from 25 to 35. Cut by Outer's clip, which ends at 30, it leaves 5 x
    // 5 for Deep. After has no clipping ancestor and adds no clip.
    EXPECT_EQ(clips, (std::vector<Rect2>{o, o, o, Rect2(25, 25, 5, 5)}));
    (void)outside;
}
