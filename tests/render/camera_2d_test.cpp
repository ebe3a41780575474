// Camera transforms, zoom, limits, the current camera and the canvas it drives.
#include "platform/render/camera_2d.h"

#include <gtest/gtest.h>

#include "platform/core/scene_tree.h"
#include "render_fixture.h"

namespace {
// Checks Camera2D directly through its coordinate conversions and limits, then through the
// renderer and the find_current lookup. A camera made current wins, and otherwise the first
// enabled one in tree order is used, counting only cameras below the node that was asked about.
// Box draws one square at its own origin, so the position of a recorded rectangle shows where the
// chosen camera put that box on screen.
class Box : public Node2D, public CanvasDrawable {
public:
    using Node2D::Node2D;
    void _draw(Canvas& c) override { c.draw_rect(Rect2(0, 0, 10, 10), Color()); }
};
}  // namespace

TEST(Camera2D, CentresOnItsGlobalPositionAndZooms) {
    Node2D player("Player");
    player.position = Vector2(500, 300);
    auto* cam = player.add_child(std::make_unique<Camera2D>());
    cam->set_viewport_size(Vector2(1280, 720));
    EXPECT_TRUE(cam->world_to_screen(Vector2(500, 300)).is_equal_approx(Vector2(640, 360)));
    EXPECT_TRUE(cam->world_to_screen(Vector2(510, 300)).is_equal_approx(Vector2(650, 360)));
    cam->zoom = Vector2(2, 2);
    EXPECT_TRUE(cam->world_to_screen(Vector2(510, 300)).is_equal_approx(Vector2(660, 360)));
    // At zoom 2 the 1280 x 720 viewport shows only 640 x 360 units of world, so its top left
    // corner lies 320 and 180 units from the centre.
    EXPECT_TRUE(cam->screen_to_world(Vector2(0, 0)).is_equal_approx(Vector2(500 - 320, 300 - 180)));
    for (Vector2 p : {Vector2(3, 4), Vector2(-100, 900)})
        EXPECT_TRUE(cam->screen_to_world(cam->world_to_screen(p)).is_equal_approx(p));
}

TEST(Camera2D, LimitsKeepTheViewInsideAndLeftTopWinWhenTooSmall) {
    Camera2D cam;
    cam.set_viewport_size(Vector2(100, 100));
    cam.limit_left = 0;
    cam.limit_top = 0;
    cam.limit_right = 1000;
    cam.limit_bottom = 500;
    struct Case {
        Vector2 pos;
        Vector2 centre;
    };
    // The centre must stay half a view, 50 units, inside each limit. That leaves x 50 to 950 and y
    // 50 to 450, so (990, 499) is pulled back to (950, 450).
    for (const Case& c :
         {Case{{10, 10}, {50, 50}}, Case{{500, 250}, {500, 250}}, Case{{990, 499}, {950, 450}}}) {
        cam.position = c.pos;
        EXPECT_TRUE(cam.get_screen_center_position().is_equal_approx(c.centre)) << c.pos.to_string();
    }
    cam.zoom = Vector2(0.05, 0.05);  // 2000 x 2000 of world: wider and taller than the limits
    cam.position = Vector2(500, 250);
    // Centred on (500, 250) this view would start at (-500, -750). It cannot fit between the
    // limits, so its start is held at left and top and it runs over on the right and bottom.
    EXPECT_TRUE(cam.get_visible_world_rect().position.is_equal_approx(Vector2(0, 0)));
}

TEST(Camera2D, RendererUsesTheCurrentCamera) {
    Node root("Root");
    auto* box = root.add_child(std::make_unique<Box>("Box"));
    box->position = Vector2(100, 100);
    auto* a = root.add_child(std::make_unique<Camera2D>("A"));
    a->position = Vector2(100, 100);
    auto* b = root.add_child(std::make_unique<Camera2D>("B"));
    b->position = Vector2(50, 50);
    Recorder rec({200, 200});
    rec.draw(&root);
    EXPECT_EQ(rec.renderer.get_current_camera(), a);  // first enabled one
    ASSERT_EQ(rec.commands.size(), 1u);
    // A stands where the box does, and the middle of the 200 x 200 canvas is (100, 100).
    EXPECT_EQ(rec.commands[0].rect.position, Vector2(100, 100));
    b->make_current();
    rec.draw(&root);
    EXPECT_EQ(rec.renderer.get_current_camera(), b);
    ASSERT_EQ(rec.commands.size(), 1u);
    // B looks at (50, 50), so the box is 50 units further right and down: 100 + 50 = 150 on each
    // axis.
    EXPECT_EQ(rec.commands[0].rect.position, Vector2(150, 150));
    EXPECT_EQ(b->get_viewport_size(), Vector2(200, 200));  // kept at the canvas size
}

TEST(Camera2D, FindCurrentInATreeAnswersAsATreeOrderWalkWould) {
    SceneTree tree;
    Node* root = tree.get_root();
    auto* branch = root->add_child(std::make_unique<Node2D>("Branch"));
    auto* b = root->add_child(std::make_unique<Camera2D>("B"));
    // A joins the cameras after B but comes first in tree order.
    auto* a = branch->add_child(std::make_unique<Camera2D>("A"));
    EXPECT_EQ(Camera2D::find_current(root), a) << "the first enabled one in tree order";
    a->enabled = false;
    EXPECT_EQ(Camera2D::find_current(root), b);
    a->enabled = true;
    b->make_current();
    EXPECT_EQ(Camera2D::find_current(root), b) << "made current last";
    EXPECT_EQ(Camera2D::find_current(branch), a) << "only cameras below the given node";
    // The returned pointer owns the camera from here on. It has to be kept, since b is used again
    // below.
    std::unique_ptr<Node> gone = root->remove_child(b);
    EXPECT_EQ(Camera2D::find_current(root), a) << "a camera that left the tree is no candidate";
    // Outside every tree the walk answers the same way.
    Node detached("Detached");
    detached.add_child(std::move(gone));
    EXPECT_EQ(Camera2D::find_current(&detached), b);
    EXPECT_EQ(Camera2D::find_current(nullptr), nullptr);
}
