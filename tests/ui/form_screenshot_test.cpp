// One offscreen frame of a small form (labels, a line edit, buttons, a check box) drawn by the
// software renderer, checked by pixel probes. Set CLIENT_UI_SCREENSHOT to a path to keep it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/input.h"
#include "platform/core/scene_tree.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/image.h"
#include "platform/render/render_window.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/check_box.h"
#include "platform/ui/gui.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/theme.h"
#include "platform/ui/vbox_container.h"

namespace {
bool near(Color a, Color b, int tol = 4) {
    return std::abs(a.r8() - b.r8()) <= tol && std::abs(a.g8() - b.g8()) <= tol &&
           std::abs(a.b8() - b.b8()) <= tol;
}

// Composite of a translucent colour over black, as the frame is cleared.
Color over_black(Color c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, 1.0f};
}

// Whether some pixel of the rectangle is close to the colour (text strokes).
bool any_pixel(const Image& img, Rect2 r, Color c, int tol) {
    for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.end().y); ++y)
        for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.end().x); ++x)
            if (near(img.get_pixel(x, y), c, tol)) return true;
    return false;
}

template <typename T, typename... A>
T* add(Node* parent, A&&... args) {
    return parent->add_child(std::make_unique<T>(std::forward<A>(args)...));
}
}  // namespace

TEST(FormScreenshot, LabelsFieldButtonsAndCheckBoxAreWhereTheLayoutPutThem) {
    TextMetrics::set(nullptr);  // the fonts the renderer draws with
    if (TextRenderer::line_height(16) <= 0) GTEST_SKIP() << "no font installed";
    Input::reset();
    RenderWindow window;
    RenderWindow::Settings settings;
    settings.size = {400, 300};
    ASSERT_TRUE(window.open(RenderWindow::Mode::OFFSCREEN, settings));
    Canvas canvas(window.renderer());
    canvas.set_viewport_size(window.get_size());
    CanvasRenderer renderer;

    SceneTree tree;
    Gui gui(tree);
    gui.set_viewport_size({400, 300});
    auto* layer = add<CanvasLayer>(tree.get_root(), "Form");
    auto* panel = add<PanelContainer>(layer, "Panel");
    panel->set_offsets(20, 20, 380, 20);
    auto* column = add<VBoxContainer>(panel, "VBox");
    column->separation = 8;
    add<Label>(column, "Title", "Sign in");
    auto* name = add<LineEdit>(column, "UsernameField");
    name->set_text("Ann");
    auto* remember = add<CheckBox>(column, "Remember", "Remember me");
    remember->set_pressed_no_signal(true);
    auto* row = add<HBoxContainer>(column, "Buttons");
    auto* login = add<Button>(row, "LoginButton", "Log in");
    login->size_flags_horizontal = Control::SIZE_EXPAND_FILL;
    auto* cancel = add<Button>(row, "CancelButton", "Cancel");
    cancel->set_disabled(true);
    tree.step(1.0 / 60.0);
    name->grab_focus();
    // The pointer rests on the login button.
    tree.push_input(InputEvent::mouse_motion(login->get_global_rect().get_center()));

    window.begin_frame(Color(0, 0, 0, 1));
    renderer.render(tree.get_root(), canvas);
    const Image img = window.capture_frame();
    if (const char* keep = std::getenv("CLIENT_UI_SCREENSHOT")) img.save_png(keep);

    const Theme& t = Theme::get();
    const Rect2 p = panel->get_global_rect();
    // Outside the panel: the clear colour; its border and its fill inside the margin.
    EXPECT_TRUE(near(img.get_pixel(5, 5), Color(0, 0, 0)));
    EXPECT_TRUE(near(img.get_pixel(static_cast<int>(p.position.x), 100), over_black(t.panel.border)));
    EXPECT_TRUE(near(img.get_pixel(static_cast<int>(p.position.x) + 4, static_cast<int>(p.end().y) - 4),
                     over_black(t.panel.bg)));

    // The focused field: its accent border, its dark fill, and light text inside it.
    const Rect2 f = name->get_global_rect();
    EXPECT_TRUE(near(img.get_pixel(static_cast<int>(f.get_center().x), static_cast<int>(f.position.y)),
                     t.field_focus.border));
    EXPECT_TRUE(
        near(img.get_pixel(static_cast<int>(f.end().x) - 4, static_cast<int>(f.get_center().y)), t.field.bg));
    EXPECT_TRUE(
        any_pixel(img, Rect2(f.position.x + 6, f.position.y + 4, 30, f.size.y - 8), t.font_color, 40));

    // The title's text is drawn in the label's rectangle, in the font colour.
    const Rect2 title =
        column->get_child(0) ? static_cast<Control*>(column->get_child(0))->get_global_rect() : Rect2();
    EXPECT_TRUE(any_pixel(img, title, t.font_color, 40));

    // The ticked box shows its mark in its middle.
    const Rect2 box = remember->get_indicator_rect();
    const Vector2 mark = remember->get_global_position() + box.get_center();
    EXPECT_TRUE(near(img.get_pixel(static_cast<int>(mark.x), static_cast<int>(mark.y)), t.check_mark));

    // The hovered login button in its hover colour, the disabled cancel button in its own.
    const Rect2 l = login->get_global_rect();
    EXPECT_TRUE(near(img.get_pixel(static_cast<int>(l.position.x) + 3, static_cast<int>(l.position.y) + 3),
                     t.button_hover.bg));
    const Rect2 c = cancel->get_global_rect();
    EXPECT_TRUE(near(img.get_pixel(static_cast<int>(c.position.x) + 3, static_cast<int>(c.position.y) + 3),
                     t.button_disabled.bg));
    EXPECT_GT(l.size.x, c.size.x);  // the expanding button takes the rest of the row
    EXPECT_EQ(l.end().y, c.end().y);
}
