// Routing of injected events: layers and the world, focus and key swallowing, popups, mouse
// filters, touch as the left button, hit areas and the on-screen keyboard request.
#include "platform/core/input.h"
#include "platform/render/canvas_layer.h"
#include "platform/ui/circle_mask.h"
#include "platform/ui/hit_area_2d.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/text_edit.h"
#include "platform/ui/vbox_container.h"
#include "ui_fixture.h"

namespace {
// A control that counts the presses it gets and consumes them when asked.
class Pad : public Control {
public:
    explicit Pad(String name, bool consume = true) : Control(std::move(name)), _consume(consume) {}
    int presses = 0;
    int releases = 0;
    int motions = 0;
    int cancelled = 0;
    std::vector<Vector2> positions;

protected:
    void _gui_input(const InputEvent& e) override {
        if (e.type == InputEvent::Type::MOUSE_BUTTON) {
            (e.pressed ? presses : releases)++;
            positions.push_back(e.position);
        }
        if (e.type == InputEvent::Type::MOUSE_MOTION) ++motions;
        if (_consume) accept_event();
    }
    void _press_cancelled() override { ++cancelled; }

private:
    bool _consume;
};
}  // namespace

using InputRoutingTest = UiTest;

TEST_F(InputRoutingTest, TopControlConsumesAndControlsGetLocalPositions) {
    auto* world = make<WorldCatcher>();
    auto* below = make<Pad>("Below");
    below->set_offsets(0, 0, 200, 200);
    auto* above = make<Pad>("Above");
    above->set_offsets(50, 50, 150, 150);
    frame();

    click({60, 70});
    EXPECT_EQ(above->presses, 1);
    EXPECT_EQ(above->releases, 1);
    EXPECT_EQ(above->positions.front(), Vector2(10, 20));
    EXPECT_EQ(below->presses, 0);
    EXPECT_EQ(world->presses, 0);

    click({10, 10});
    EXPECT_EQ(below->presses, 1);
    click({500, 500});
    EXPECT_EQ(world->presses, 1);
}

TEST_F(InputRoutingTest, HigherZDrawsAndHitsAboveLaterSiblings) {
    auto* high = make<Pad>("High");
    high->set_offsets(0, 0, 100, 100);
    high->z_index = 5;
    auto* later = make<Pad>("Later");
    later->set_offsets(0, 0, 100, 100);
    frame();
    click({10, 10});
    EXPECT_EQ(high->presses, 1);
    EXPECT_EQ(later->presses, 0);
}

TEST_F(InputRoutingTest, MouseFiltersStopPassAndIgnore) {
    auto* world = make<WorldCatcher>();
    auto* panel = make<Panel>("Panel");
    panel->set_offsets(0, 0, 300, 300);
    auto* box = child<VBoxContainer>(panel, "Box");  // passes by default
    box->set_offsets(0, 0, 300, 300);
    auto* passer = child<Pad>(box, "Passer", false);
    passer->set_custom_minimum_size({100, 100});
    passer->mouse_filter = Control::MouseFilter::PASS;
    frame();

    // The pad passes the unused press up; the panel stops it, so the world never sees it.
    click({10, 10});
    EXPECT_EQ(passer->presses, 1);
    EXPECT_EQ(world->presses, 0);

    // Ignored controls are not hit at all.
    passer->mouse_filter = Control::MouseFilter::IGNORE;
    click({10, 10});
    EXPECT_EQ(passer->presses, 1);
    EXPECT_EQ(world->presses, 0);

    // With every layer passing, the press reaches the world.
    panel->mouse_filter = Control::MouseFilter::PASS;
    passer->mouse_filter = Control::MouseFilter::PASS;
    click({10, 10});
    EXPECT_EQ(passer->presses, 2);
    EXPECT_EQ(world->presses, 1);

    // Hidden controls take nothing.
    panel->hide();
    click({10, 10});
    EXPECT_EQ(passer->presses, 2);
    EXPECT_EQ(world->presses, 2);
}

TEST_F(InputRoutingTest, AConsumedPressEndsThereAndItsReleaseDoesNothingElse) {
    // A mode that takes the press in gui_input: the control's own handling never runs.
    auto* pad = make<Pad>("Slot");
    pad->set_offsets(0, 0, 50, 50);
    int mode_presses = 0;
    pad->gui_input.connect([&](const InputEvent& e) {
        if (e.is_left_press()) {
            ++mode_presses;
            pad->accept_event();
        }
    });
    frame();
    click({5, 5});
    EXPECT_EQ(mode_presses, 1);
    EXPECT_EQ(pad->presses, 0);
    EXPECT_EQ(pad->releases, 1);
}

TEST_F(InputRoutingTest, FocusedTextFieldSwallowsKeysUntilFocusLeaves) {
    auto* world = make<WorldCatcher>();
    auto* field = make<LineEdit>("Chat");
    field->set_offsets(0, 0, 200, 30);
    frame();

    key(Key::M);
    EXPECT_EQ(world->keys, 1);

    click({10, 10});
    ASSERT_TRUE(field->has_focus());
    key(Key::M);
    key(Key::J);
    type("mj");
    EXPECT_EQ(world->keys, 1);
    EXPECT_EQ(field->get_text(), "mj");

    // A press on the world takes the focus away; shortcuts work again.
    click({600, 600});
    EXPECT_FALSE(field->has_focus());
    key(Key::J);
    EXPECT_EQ(world->keys, 2);
    EXPECT_EQ(world->key_list.back(), Key::J);
}

TEST_F(InputRoutingTest, EscapeLeavesTheFieldAndGoesOnAsTheCancelAction) {
    auto* world = make<WorldCatcher>();
    auto* field = make<LineEdit>("Chat");
    field->set_offsets(0, 0, 200, 30);
    frame();
    field->grab_focus();
    key(Key::ESCAPE);
    EXPECT_FALSE(field->has_focus());
    ASSERT_EQ(world->keys, 1);
    EXPECT_EQ(world->key_list.back(), Key::ESCAPE);
}

TEST_F(InputRoutingTest, HidingOrFreeingTheFocusedFieldReleasesTheKeyboard) {
    auto* world = make<WorldCatcher>();
    auto* field = make<LineEdit>("Chat");
    frame();
    field->grab_focus();
    ASSERT_TRUE(gui->is_text_input_active());
    field->hide();
    EXPECT_EQ(gui->get_focus_owner(), nullptr);
    EXPECT_FALSE(gui->is_text_input_active());
    field->show();
    field->grab_focus();
    field->queue_free();
    frame();
    EXPECT_EQ(gui->get_focus_owner(), nullptr);
    key(Key::M);
    EXPECT_EQ(world->keys, 1);
}

TEST_F(InputRoutingTest, FocusAsksForTheOnScreenKeyboardOverTheField) {
    std::vector<std::pair<bool, Rect2>> requests;
    gui->set_text_input_hook([&](bool on, Rect2 area) { requests.emplace_back(on, area); });
    auto* field = make<LineEdit>("Name");
    field->set_offsets(100, 200, 300, 230);
    auto* other = make<TextEdit>("Body");
    other->set_offsets(100, 300, 300, 400);
    frame();
    click({110, 210});
    click({110, 310});  // focus moves between text fields: the keyboard stays up
    click({900, 600});
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].first);
    EXPECT_EQ(requests[0].second, Rect2(100, 200, 200, 30));
    EXPECT_FALSE(requests[1].first);
}

TEST_F(InputRoutingTest, NodeInputRunsBeforeControlsAndUnhandledAfter) {
    struct Early : Node {
        Early() : Node("Early") { set_process_input(true); }
        int seen = 0;
        void _input(const InputEvent& e) override {
            if (e.is_cancel()) {
                ++seen;
                get_tree()->set_input_as_handled();
            }
        }
    };
    auto* early = make<Early>();
    auto* world = make<WorldCatcher>();
    auto* field = make<LineEdit>("Text");
    frame();
    field->grab_focus();
    key(Key::ESCAPE);
    // A panel that closes on the cancel key in its _input sees it first.
    EXPECT_EQ(early->seen, 1);
    EXPECT_TRUE(field->has_focus());
    EXPECT_EQ(world->keys, 0);
}

TEST_F(InputRoutingTest, TouchCountsAsTheLeftButton) {
    auto* world = make<WorldCatcher>();
    auto* pad = make<Pad>("Pad");
    pad->set_offsets(0, 0, 100, 100);
    frame();
    touch({20, 30}, true);
    touch({20, 30}, false);
    EXPECT_EQ(pad->presses, 1);
    EXPECT_EQ(pad->releases, 1);
    EXPECT_EQ(world->presses, 0);
    touch({500, 500}, true);
    touch({500, 500}, false);
    EXPECT_EQ(world->presses, 1);
}

TEST_F(InputRoutingTest, HitAreasTakeWhatControlsLeaveBeforeTheWorld) {
    auto* world = make<WorldCatcher>();
    auto* panel = make<Panel>("Panel");
    panel->set_offsets(0, 0, 100, 100);
    auto* area = make<HitArea2D>("Npc");
    area->position = {50, 50};
    area->rect = {-20, -20, 40, 40};
    auto* back = make<HitArea2D>("Behind");
    back->position = {45, 45};
    back->rect = {-20, -20, 40, 40};
    int npc = 0, behind = 0;
    Vector2 at;
    area->input_event.connect([&](const InputEvent& e) {
        if (e.type == InputEvent::Type::MOUSE_BUTTON && e.pressed) {
            ++npc;
            at = e.position;
            area->accept_event();
        }
    });
    back->input_event.connect([&](const InputEvent&) { ++behind; });
    frame();

    click({50, 50});  // the panel covers the area
    EXPECT_EQ(npc, 0);
    panel->hide();
    // The camera shows the world shifted by (1000, 0).
    gui->set_screen_to_world([](Vector2 p) { return p + Vector2(1000, 0); });
    area->position = {1050, 50};
    back->position = {1045, 45};
    press({52, 55});
    EXPECT_EQ(npc, 1);
    EXPECT_EQ(behind, 0);  // the lower area on screen is drawn on top
    EXPECT_EQ(at, Vector2(1052, 55));
    EXPECT_EQ(world->presses, 0);

    // An area that does not consume lets the event go on to the world.
    area->input_pickable = false;
    press({52, 55});
    EXPECT_EQ(behind, 1);
    EXPECT_EQ(world->presses, 1);
}

TEST_F(InputRoutingTest, PopupClosesOnAPressElsewhereWhichGoesNoFurther) {
    auto* world = make<WorldCatcher>();
    auto* under = make<Pad>("Under");
    under->set_offsets(400, 400, 600, 600);
    auto* menu = make<PopupMenu>("ContextMenu");
    menu->add_item("Walk here", 7);
    menu->add_item("Examine", 9);
    int chosen = -1, hidden = 0;
    menu->id_pressed.connect([&](int id) { chosen = id; });
    menu->popup_hide.connect([&] { ++hidden; });
    frame();

    menu->popup({100, 100});
    EXPECT_TRUE(menu->is_open());
    EXPECT_EQ(menu->get_global_position(), Vector2(100, 100));
    click({500, 500});
    EXPECT_FALSE(menu->is_open());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(under->presses, 0);
    EXPECT_EQ(world->presses, 0);

    // Open again: a choice emits its id and closes the list.
    menu->popup({100, 100});
    const Rect2 second = menu->get_item_rect(1);
    click(Vector2(100, 100) + second.get_center());
    EXPECT_EQ(chosen, 9);
    EXPECT_FALSE(menu->is_open());

    // The cancel key closes it too.
    menu->popup({100, 100});
    key(Key::ESCAPE);
    EXPECT_FALSE(menu->is_open());
    EXPECT_EQ(world->keys, 0);
}

TEST_F(InputRoutingTest, PopupStaysOnTheScreen) {
    auto* menu = make<PopupMenu>("Menu");
    menu->add_item("A");
    menu->add_item("B");
    frame();
    menu->popup({1270, 710});
    const Rect2 r = menu->get_global_rect();
    EXPECT_LE(r.end().x, 1280);
    EXPECT_LE(r.end().y, 720);
    EXPECT_GE(r.position.x, 0);
}

TEST_F(InputRoutingTest, ScreenLayersAreAskedTopLayerFirstInTheirOwnSpace) {
    auto* world = make<WorldCatcher>();
    auto* hud = make<CanvasLayer>("Hud");
    hud->layer = 5;
    auto* chat = make<CanvasLayer>("Chat");  // later in the tree, but a lower layer
    chat->layer = 1;
    auto* on_hud = child<Pad>(hud, "Bar");
    on_hud->set_offsets(0, 0, 100, 100);
    auto* on_chat = child<Pad>(chat, "Log");
    on_chat->set_offsets(0, 0, 300, 300);
    auto* shifted = make<CanvasLayer>("Shifted");
    shifted->layer = 2;
    shifted->offset = {500, 0};
    auto* moved = child<Pad>(shifted, "Moved");
    moved->set_offsets(0, 0, 50, 50);
    frame();

    click({50, 50});
    EXPECT_EQ(on_hud->presses, 1);
    EXPECT_EQ(on_chat->presses, 0);
    click({150, 150});
    EXPECT_EQ(on_chat->presses, 1);
    click({510, 20});
    ASSERT_EQ(moved->presses, 1);
    EXPECT_EQ(moved->positions.front(), Vector2(10, 20));
    // A hidden layer takes nothing.
    hud->visible = false;
    click({50, 50});
    EXPECT_EQ(on_hud->presses, 1);
    EXPECT_EQ(on_chat->presses, 2);
    EXPECT_EQ(world->presses, 0);
}

TEST_F(InputRoutingTest, TheInterfaceScalesWithTheWindow) {
    auto* hud = make<CanvasLayer>("Hud");
    auto* bar = child<Pad>(hud, "Bar");
    bar->set_anchors_preset(Control::Preset::BOTTOM_WIDE);
    bar->set_offsets(0, -40, 0, 0);
    gui->set_window_size({1920, 1080});
    frame();
    EXPECT_DOUBLE_EQ(gui->get_ui_scale(), 1.5);
    EXPECT_EQ(hud->scale, Vector2(1.5, 1.5));
    // Laid out in design pixels; pressed in window pixels.
    EXPECT_EQ(bar->get_rect(), Rect2(0, 680, 1280, 40));
    click({1900, 1070});
    ASSERT_EQ(bar->presses, 1);
    EXPECT_TRUE(bar->positions.front().is_equal_approx(Vector2(1900 / 1.5, 1070 / 1.5 - 680)));
    // A layer made later takes the scale too; a wide window keeps the height's ratio.
    auto* late = make<CanvasLayer>("Late");
    child<Pad>(late, "Pad");
    EXPECT_EQ(late->scale, Vector2(1.5, 1.5));
    gui->set_window_size({2560, 720});
    EXPECT_EQ(late->scale, Vector2(1, 1));
    EXPECT_EQ(gui->get_viewport_size(), Vector2(2560, 720));
    // Popups stay on the window.
    gui->set_window_size({640, 360});
    auto* menu = child<PopupMenu>(hud, "Menu");
    menu->add_item("Examine");
    frame();
    menu->popup({630, 350});
    const Rect2 r = menu->get_global_rect();
    EXPECT_LE((r.end() * 0.5).x, 640.0 * 1.0001);
    EXPECT_LE((r.end() * 0.5).y, 360.0 * 1.0001);
}

TEST_F(InputRoutingTest, AWorldAreaLosesTheHoverWhenAControlCoversThePointer) {
    auto* area = make<HitArea2D>("Npc");
    area->position = {100, 100};
    area->rect = {-100, -100, 200, 200};
    auto* panel = make<Panel>("Window");
    panel->set_offsets(100, 0, 300, 300);
    std::vector<String> seen;
    area->mouse_entered.connect([&] { seen.push_back("entered"); });
    area->mouse_exited.connect([&] { seen.push_back("exited"); });
    frame();

    move({50, 50});
    move({150, 150});  // onto the window that covers the rest of the area
    move({60, 60});
    EXPECT_EQ(seen, (std::vector<String>{"entered", "exited", "entered"}));
    // A press held on the window keeps the pointer for the window even over the world.
    press({150, 150});
    EXPECT_EQ(seen.back(), "exited");
    move({50, 50}, {}, 1);
    EXPECT_EQ(seen.back(), "exited");
    release({50, 50});
    move({51, 50});
    EXPECT_EQ(seen.back(), "entered");
}

TEST_F(InputRoutingTest, AHiddenScreenLayerHoldsNeitherFocusNorPopups) {
    auto* world = make<WorldCatcher>();
    auto* chat = make<CanvasLayer>("ChatPanel");
    auto* field = child<LineEdit>(chat, "ChatInput");
    field->set_offsets(0, 0, 200, 30);
    auto* menu = child<PopupMenu>(chat, "ContextMenu");
    menu->add_item("Walk here");
    auto* pad = make<Pad>("Pad");
    pad->set_offsets(400, 400, 500, 500);
    frame();

    field->grab_focus();
    menu->popup({100, 100});
    chat->visible = false;
    // Shortcuts work again while the chat layer is hidden, and the keyboard request ends.
    key(Key::M);
    EXPECT_EQ(world->keys, 1);
    EXPECT_EQ(gui->get_focus_owner(), nullptr);
    EXPECT_FALSE(gui->is_text_input_active());
    // The menu on the hidden layer does not swallow the next press.
    EXPECT_FALSE(gui->has_open_popup());
    click({450, 450});
    EXPECT_EQ(pad->presses, 1);
    // Nothing on a hidden layer can take the focus.
    field->grab_focus();
    EXPECT_EQ(gui->get_focus_owner(), nullptr);
}

TEST_F(InputRoutingTest, APressHeldByOneButtonIsNotEndedByAnother) {
    auto* held = make<Pad>("Held");
    held->set_offsets(0, 0, 100, 100);
    auto* other = make<Pad>("Other");
    other->set_offsets(200, 0, 300, 100);
    frame();

    press({10, 10});
    click({250, 50}, MouseButton::RIGHT);  // the right button while the left is held
    EXPECT_EQ(gui->get_pressed_control(), held);
    EXPECT_EQ(other->presses, 0);
    move({20, 20}, {10, 10}, 1);
    EXPECT_EQ(held->motions, 1);
    release({20, 20});
    EXPECT_EQ(gui->get_pressed_control(), nullptr);
    // The holder saw both buttons' presses and releases, its own release last.
    EXPECT_EQ(held->presses, 2);
    EXPECT_EQ(held->releases, 2);

    // A release the window never reported: the next press of that button starts afresh.
    press({10, 10});
    press({250, 50});
    EXPECT_EQ(held->cancelled, 1);
    EXPECT_EQ(other->presses, 1);
    EXPECT_EQ(gui->get_pressed_control(), other);
}

TEST_F(InputRoutingTest, TheKeyboardRequestCoversTheScaledField) {
    std::vector<Rect2> areas;
    gui->set_text_input_hook([&](bool on, Rect2 area) {
        if (on) areas.push_back(area);
    });
    auto* chat = make<CanvasLayer>("ChatPanel");
    auto* field = child<LineEdit>(chat, "ChatInput");
    field->set_offsets(100, 200, 300, 230);
    gui->set_window_size({1920, 1080});
    frame();
    field->grab_focus();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], Rect2(150, 300, 300, 45));
}

TEST_F(InputRoutingTest, ARoundMaskTakesOnlyPressesInsideItsCircle) {
    auto* world = make<WorldCatcher>();
    auto* mask = make<CircleMask>("Mask");
    mask->set_offsets(100, 100, 200, 200);
    auto* map = child<Pad>(mask, "Map");
    map->set_anchors_and_offsets_preset(Control::Preset::FULL_RECT);
    frame();

    click({150, 150});
    click({105, 150});  // inside, near the left edge
    ASSERT_EQ(map->presses, 2);
    EXPECT_EQ(map->positions.front(), Vector2(50, 50));
    // The square's corners lie outside the circle: they belong to what is under the minimap.
    click({104, 104});
    click({196, 196});
    EXPECT_EQ(map->presses, 2);
    EXPECT_EQ(world->presses, 2);
}
