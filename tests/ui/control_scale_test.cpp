// A control scaled about its pivot: drawn and hit where it appears, its neighbours and its
// own layout untouched.
#include "platform/render/canvas_layer.h"
#include "platform/ui/button.h"
#include "platform/ui/color_rect.h"
#include "support/draw_recording.h"
#include "ui_fixture.h"

namespace {

class ControlScaleTest : public UiTest {};

TEST_F(ControlScaleTest, AScaledControlIsDrawnAndHitAboutItsPivot) {
    auto* layer = make<CanvasLayer>("Hud");
    auto* button = child<Button>(layer, "Grown", "");
    button->set_rect(Rect2(100, 100, 40, 20));
    button->pivot_offset = Vector2(20, 20);  // middle of the bottom edge
    button->scale = Vector2(2, 2);
    auto* inner = child<ColorRect>(button, "Inner");
    inner->color = Color(1, 0, 0);
    inner->set_rect(Rect2(10, 10, 10, 10));
    frame();

    EXPECT_EQ(button->get_size(), Vector2(40, 20)) << "layout ignores the scale";
    bool found = false;
    for (const DrawCommand& c : record_draws(tree.get_root(), {1280, 720}))
        if (c.item == inner) {
            found = true;
            // (10, 10) local -> 100 + 20 - 40 + 20 = 100, 100 + 20 - 40 + 20 = 100; 10 px -> 20.
            EXPECT_EQ(c.rect, Rect2(100, 100, 20, 20));
        }
    EXPECT_TRUE(found);

    int presses = 0;
    button->pressed.connect([&] { ++presses; });
    click(Vector2(150, 115));  // right of the unscaled rectangle, inside the scaled one
    EXPECT_EQ(presses, 1);
    click(Vector2(150, 75));  // above both
    EXPECT_EQ(presses, 1);
}

}  // namespace
