// Presses meet controls in the order the renderer draws them: a nested screen layer after its
// parent's controls, layers of one number in tree order, z within a layer, popups above every
// screen layer. Each point of a crowded screen is checked against what was drawn last there.
#include <set>

#include "platform/render/canvas.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/draw_command.h"
#include "platform/ui/button.h"
#include "platform/ui/panel.h"
#include "platform/ui/popup_menu.h"
#include "ui_fixture.h"

namespace {

using DrawOrderRoutingTest = UiTest;

Panel* panel_at(Node* parent, const String& name, Rect2 r) {
    auto* p = parent->add_child(std::make_unique<Panel>(name));
    p->set_offsets(r.position.x, r.position.y, r.end().x, r.end().y);
    return p;
}

}  // namespace

TEST_F(DrawOrderRoutingTest, EveryPointGoesToTheControlDrawnLastThere) {
    // The interface as the game builds it: one screen layer holding panels and, between them,
    // nested layers of the same number (the HUD first, a bar layer later).
    auto* ui = make<CanvasLayer>("UI");
    auto* journal = panel_at(ui, "Journal", Rect2(0, 0, 200, 200));
    auto* hud = child<CanvasLayer>(ui, "HUD");
    auto* bar = panel_at(hud, "Bar", Rect2(100, 150, 200, 40));
    auto* chat = panel_at(ui, "Chat", Rect2(50, 120, 120, 100));  // after the HUD in the tree
    auto* raised = panel_at(ui, "Raised", Rect2(250, 0, 60, 60));
    raised->z_index = 5;
    auto* later = panel_at(ui, "Later", Rect2(260, 10, 60, 60));  // later, but lower z
    auto* drops = child<CanvasLayer>(ui, "Drops");
    auto* drop = panel_at(drops, "Drop", Rect2(280, 40, 40, 40));
    auto* menu = child<PopupMenu>(chat, "Menu");
    menu->add_item("Examine");
    menu->popup({140, 160});  // over the chat and the HUD's bar
    // A layer of a higher number, earlier in the tree, still above them all but the popup.
    auto* top = make<CanvasLayer>("Top");
    top->layer = 2;
    tree.get_root()->move_child(top, 0);
    auto* badge = panel_at(top, "Badge", Rect2(180, 100, 30, 30));
    frame();
    Gui::flush_layouts();

    Canvas canvas;
    canvas.set_viewport_size({400, 300});
    std::vector<DrawCommand> commands;
    canvas.set_recording(&commands);
    CanvasRenderer renderer;
    renderer.render(tree.get_root(), canvas);

    const std::vector<const Control*> all = {journal, bar, chat, raised, later, drop, menu, badge};
    std::set<const Control*> met;
    for (int y = 2; y < 300; y += 4) {
        for (int x = 2; x < 400; x += 4) {
            const Vector2 p(x, y);
            const Control* drawn = nullptr;
            for (const DrawCommand& c : commands)
                for (const Control* control : all)
                    if (c.item == control && c.rect.has_point(p)) drawn = control;
            const Control* hit = gui->get_control_at(p);
            ASSERT_EQ(hit, drawn) << "at (" << x << ", " << y << "): hit "
                                  << (hit ? hit->get_name() : String("nothing")) << ", drawn "
                                  << (drawn ? drawn->get_name() : String("nothing"));
            if (drawn) met.insert(drawn);
        }
    }
    EXPECT_EQ(met.size(), all.size()) << "every control is on top somewhere";
}

TEST_F(DrawOrderRoutingTest, APressOnTheHudOverAnOpenWindowReachesTheHud) {
    auto* ui = make<CanvasLayer>("UI");
    auto* hud = child<CanvasLayer>(ui, "HUD");
    auto* echoes = child<Button>(hud, "EchoButton", "Echoes");
    echoes->set_offsets(100, 600, 180, 640);
    auto* chat = panel_at(ui, "Chat", Rect2(0, 400, 440, 300));
    int pressed = 0;
    echoes->pressed.connect([&] { ++pressed; });
    frame();
    click({140, 620});
    EXPECT_EQ(pressed, 1) << "the HUD is drawn over the chat, so it takes the press";
    EXPECT_EQ(gui->get_control_at({20, 620}), chat);
}

TEST_F(DrawOrderRoutingTest, ControlsInsideAHiddenWindowTakeNothingEvenOnANestedLayer) {
    auto* ui = make<CanvasLayer>("UI");
    auto* window = panel_at(ui, "Window", Rect2(0, 0, 300, 300));
    auto* inner = child<CanvasLayer>(window, "Inner");
    auto* button = panel_at(inner, "Inner", Rect2(10, 10, 50, 50));
    frame();
    EXPECT_EQ(gui->get_control_at({20, 20}), button);
    window->hide();
    EXPECT_EQ(gui->get_control_at({20, 20}), nullptr) << "not drawn, so not hit";
}
