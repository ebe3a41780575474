// The interface at the window sizes players use, in a real window: every panel opened alone and
// beside the chat and the quest tracker keeps clear of the HUD's fixed furniture and of the other
// open windows, every visible button takes a press at its centre and nothing else does, and
// popup menus open at the pointer. Presses travel through the window system's event queue.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "client/client.h"
#include "client/client_window_fixture.h"
#include "client/stub_login.h"
#include "client/ui/bank_panel.h"
#include "client/ui/char_slot.h"
#include "client/ui/character_panel.h"
#include "client/ui/character_select.h"
#include "client/ui/chat_panel.h"
#include "client/ui/dialogue_box.h"
#include "client/ui/echo_panel.h"
#include "client/ui/feedback_panel.h"
#include "client/ui/hotbar_panel.h"
#include "client/ui/hud.h"
#include "client/ui/inventory_slot.h"
#include "client/ui/login_screen.h"
#include "client/ui/mastery_panel.h"
#include "client/ui/minimap.h"
#include "client/ui/note_reader.h"
#include "client/ui/npc_dialogue_panel.h"
#include "client/ui/quest_journal.h"
#include "client/ui/quest_tracker.h"
#include "client/ui/settings_panel.h"
#include "client/ui/shop_panel.h"
#include "client/ui/skill_panel.h"
#include "client/ui/smithing_panel.h"
#include "client/ui/tip_popup.h"
#include "client/ui/trade_panel.h"
#include "client/ui/will_hotbar_panel.h"
#include "client/ui/will_picker.h"
#include "client/ui/will_tutorial.h"
#include "client/ui/world_context_menu.h"
#include "client/ui/xp_drops.h"
#include "client/ui/zone_indicator.h"
#include "placeholder_world.h"
#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/render/camera_2d.h"
#include "platform/render/game_loop.h"
#include "platform/render/render_window.h"
#include "platform/render/sdl_event_injector.h"
#include "platform/ui/base_button.h"
#include "platform/ui/button.h"
#include "platform/ui/gui.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/theme.h"
#include "services/scene_transition.h"
#include "shared/constants.h"
#include "shared/quests/quest_db.h"
#include "shared/world_map.h"
#include "support/stub_scenario.h"
#include "support/stub_server.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Fixture for checking the interface through a real window. The checks share one pattern: put the
// panels into a state, run a few frames so that layout and queued events are worked off, then
// compare rectangles in window pixels or see which controls a press reached. check_every_window
// combines most of the helpers; the tests call it once per size, after enter_world, because the
// helpers need the client and its panels.
class LayoutWindow : public ClientWindowTest {
protected:
    // The window system's own window: resized like a player's, fed by its event queue.
    LayoutWindow() : ClientWindowTest(RenderWindow::Mode::WINDOWED) {}

    // Injected events wait in the queue until a frame takes them out, so each press or resize in
    // this class is followed by a call to this.
    void frames(int n) {
        for (int i = 0; i < n; ++i) loop->run_frame(FRAME);
    }
    void resize(Vector2i size) {
        window.set_size(size);
        // The interface is given the size the window really has, which may differ from the one
        // asked for when the system limits it.
        gui->set_window_size(Vector2(window.get_size().x, window.get_size().y));
        frames(3);
        // Rectangles are read straight after a resize, so layouts still pending after the three
        // frames are worked out now.
        Gui::flush_layouts();
    }
    // Maps two opposite corners through the control's own transform and then its layer's, giving
    // window pixels that can be compared across layers. The smaller coordinate and the absolute
    // difference keep the size positive even for a mirrored control: corners (300, 40) and (100,
    // 90) give position (100, 40) and size (200, 50).
    static Rect2 on_screen(const Control* c) {
        const Transform2D t = Gui::layer_transform_of(c) * c->get_global_transform();
        const Vector2 a = t.xform(Vector2()), b = t.xform(c->get_size());
        return Rect2(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    // ---- what is on the screen ----
    struct Named {
        String name;
        // A snapshot in window pixels. It does not follow the control, so it has to be taken again
        // after anything moves.
        Rect2 rect;
    };
    // The HUD's fixed furniture as drawn, in window pixels.
    std::vector<Named> furniture() const {
        const InterfacePanels& p = client()->get_panels();
        std::vector<Named> out;
        const auto add = [&](const String& name, const Control* c) {
            // Missing and hidden controls are left out, so the quest tracker, for one, only counts
            // while it is showing.
            if (c && Gui::is_control_shown(c)) out.push_back({name, on_screen(c)});
        };
        HUD* hud = p.hud.get();
        add("bottom bar", hud->get_bar());
        add("Dash", hud->get_dash_button());
        add("coordinates", hud->get_coords_label());
        add("zone badge", hud->get_zone_indicator());
        add("minimap", p.minimap.get());
        // Each bar is measured by its two inner panels, not by its root, so a window may use space
        // that belongs to the root but has nothing drawn in it.
        for (const char* name : {"BarPanel", "SlotsPanel"}) {
            add(String("hotbar ") + name, p.hotbar->get_node_as<Control>(name));
            add(String("Will bar ") + name, p.will_bar->get_node_as<Control>(name));
        }
        add("quest tracker", p.quest_tracker->get_panel());
        return out;
    }
    static bool overlap(const Rect2& a, const Rect2& b) {
        // Touching edges (and the renderers' rounding) is not an overlap.
        return a.grow(-1.0).intersects(b.grow(-1.0));
    }
    static std::string text(const Rect2& r) {
        return str_format("(%.0f, %.0f)-(%.0f, %.0f)", r.position.x, r.position.y, r.end().x, r.end().y);
    }
    Vector2 window_size() const { return Vector2(window.get_size().x, window.get_size().y); }

    // (a) Each open window lies on the screen, clear of the furniture and of the other windows.
    void expect_clear(const std::vector<Named>& windows, const std::string& where) {
        const Rect2 screen(Vector2(), window_size());
        // The furniture is measured once per call, so the layout must have settled before this is
        // called.
        const std::vector<Named> fixed = furniture();
        for (size_t i = 0; i < windows.size(); ++i) {
            const Named& w = windows[i];
            // With the top left and the bottom right corner both on the screen, the whole
            // rectangle is. One pixel of slack allows for rounding.
            EXPECT_TRUE(screen.grow(1.0).has_point(w.rect.position) &&
                        screen.grow(1.0).has_point(w.rect.end()))
                << where << ": " << w.name << " " << text(w.rect) << " runs off the screen";
            for (const Named& f : fixed)
                EXPECT_FALSE(overlap(w.rect, f.rect)) << where << ": " << w.name << " " << text(w.rect)
                                                      << " lies over the " << f.name << " " << text(f.rect);
            // Starting at i + 1 compares each pair once and never a window with itself.
            for (size_t j = i + 1; j < windows.size(); ++j)
                EXPECT_FALSE(overlap(w.rect, windows[j].rect))
                    << where << ": " << w.name << " " << text(w.rect) << " lies over " << windows[j].name
                    << " " << text(windows[j].rect);
        }
    }

    // (b) A press at a visible button's centre reaches that button and no other: presses go
    // through the window system's queue; the release is made away from the button, so nothing
    // the button does runs.
    void expect_buttons_take_their_presses(const std::vector<Control*>& roots, const std::string& where) {
        std::vector<BaseButton*> buttons;
        // Gathers the buttons below a node; the node itself is not considered. Hidden, disabled
        // and zero-width buttons are passed over, since a press on them proves nothing, but the
        // search still goes on into their children.
        const std::function<void(Node*)> collect = [&](Node* n) {
            for (const auto& c : n->get_children()) {
                if (auto* b = dynamic_cast<BaseButton*>(c.get());
                    b && Gui::is_control_shown(b) && !b->is_disabled() && b->get_size().x > 0)
                    buttons.push_back(b);
                collect(c.get());
            }
        };
        for (Control* r : roots)
            if (r) collect(r);
        // Every control the press is offered to, in the order it meets them.
        std::vector<Control*> downs;
        std::vector<Connection> watches;
        // Connects to the controls below a node, whether they are buttons or not. Only mouse
        // button presses are noted: moves and releases would also arrive here and spoil the
        // comparison.
        const std::function<void(Node*)> watch = [&](Node* n) {
            for (const auto& c : n->get_children()) {
                if (auto* control = dynamic_cast<Control*>(c.get()))
                    watches.push_back(control->gui_input.connect([&downs, control](const InputEvent& e) {
                        if (e.type == InputEvent::Type::MOUSE_BUTTON && e.pressed) downs.push_back(control);
                    }));
                watch(c.get());
            }
        };
        // The watch covers the whole interface, not just the roots being tested, so that a control
        // of another panel lying over a button shows up when it takes the press.
        watch(client()->get_node_or_null("UI"));
        for (BaseButton* b : buttons) {
            // Handling the press might free the button. The reference notices this, and the
            // assertion after the frame stops the test before the plain pointer is used again.
            const NodeRef<BaseButton> ref(b);
            // Measured anew just before each press, because an earlier one may have shifted the
            // layout.
            const Vector2 centre = on_screen(b).get_center();
            downs.clear();
            ASSERT_TRUE(SdlEventInjector::mouse_button(centre, MouseButton::LEFT, true));
            frames(1);
            ASSERT_TRUE(ref.get()) << where;
            // The list must hold this button and nothing else. A control lying on top would come
            // first or stand alone, and a press that travels on past the button would add a second
            // entry.
            EXPECT_EQ(downs, std::vector<Control*>{b})
                << where << ": the press at " << b->get_name() << "'s centre " << text(on_screen(b))
                << " reached " << (downs.empty() ? String("no control") : downs.front()->get_name())
                << " (under it now: "
                << (gui->get_control_at(centre) ? gui->get_control_at(centre)->get_name() : String("nothing"))
                << (gui->has_open_popup() ? ", a popup open" : "") << ")";
            // Being offered the press is not enough: the interface must also regard the button as
            // the one held down.
            EXPECT_EQ(gui->get_pressed_control(), b) << where << ": " << b->get_name();
            ASSERT_TRUE(
                SdlEventInjector::mouse_button(Vector2(window_size().x - 2, 2), MouseButton::LEFT, false));
            frames(1);
            // A list button opened its list: put it away before the next press (Escape would go
            // on to the window and close it too).
            close_popups(client());
        }
        for (Connection& c : watches) c.disconnect();
    }

    // (c) A right press at `pointer` opens `menu` there (moved in only by the screen's edges).
    void expect_menu_at_pointer(PopupMenu* menu, Vector2 pointer, double within, const std::string& where) {
        // Press and release are both queued before any frame runs, so the menu has to survive the
        // release that directly follows its opening.
        ASSERT_TRUE(SdlEventInjector::mouse_button(pointer, MouseButton::RIGHT, true));
        ASSERT_TRUE(SdlEventInjector::mouse_button(pointer, MouseButton::RIGHT, false));
        frames(2);
        ASSERT_TRUE(menu->is_open()) << where;
        const Rect2 r = on_screen(menu);
        // The expected corner is the pointer, pulled back just far enough for the menu to fit. In
        // a 1280 px wide window, a 150 px wide menu opened at x 1200 should start at 1280 - 150 =
        // 1130.
        const Vector2 corner(std::min(pointer.x, window_size().x - r.size.x),
                             std::min(pointer.y, window_size().y - r.size.y));
        // The limit is a distance in window pixels, measured between the menu's top left corner
        // and the expected one.
        EXPECT_LE(r.position.distance_to(corner), within)
            << where << ": the menu opened at " << text(r) << ", the pointer at (" << pointer.x << ", "
            << pointer.y << ")";
        // An open popup would get in the way of the next press, so the menu is put away and a
        // frame is run before returning.
        close_popups(client());
        frames(1);
    }

    // Walks the whole tree below the node and goes on into popups as well, so a popup nested in
    // another is closed too.
    static void close_popups(Node* n) {
        for (const auto& c : n->get_children()) {
            if (auto* popup = dynamic_cast<PopupMenu*>(c.get()); popup && popup->is_open()) popup->hide();
            close_popups(c.get());
        }
    }

    // ---- the windows, one by one ----
    struct WindowCase {
        // Used in messages and also as a key: check_every_window compares it with "shop" to
        // include the inventory that opens along with it. Renaming that case would silently drop
        // those checks.
        const char* name;
        std::function<void()> open;
        // Asked for after open has run, not when the case is built, so the lookup sees the panel
        // as it is then.
        std::function<Control*()> frame;  // the window's visible rectangle
        std::function<void()> close;
    };
    // Clicks the HUD button through the event queue at the place where it is drawn, so a covered
    // or misplaced button fails here as it would for a player. The assertions leave only this
    // function; a window that stayed closed is caught by the check after open.
    void click_hud(const char* button) {
        Button* b = client()->get_panels().hud->get_button(button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(SdlEventInjector::click(on_screen(b).get_center()));
        frames(2);
    }
    // Builds the list of windows and, as a side effect, fills the inventories of three panels.
    // Nothing is opened yet; that happens when a case's open is called.
    std::vector<WindowCase> window_cases() {
        const InterfacePanels& p = client()->get_panels();
        // Gives back a function that looks up the root's "Panel" child when called. That child is
        // the visible rectangle, and a root that does not exist gives null, which the caller
        // reports as a window that did not open.
        const auto frame_of = [](Control* root) {
            return [root]() -> Control* { return root ? root->get_node_as<Control>("Panel") : nullptr; };
        };
        Array inventory;
        inventory.push_back(Dictionary{{"item_id", "bronze_bar"}, {"quantity", 5}});
        inventory.push_back(Dictionary{{"item_id", "bread"}, {"quantity", 2}});
        Array shop_items;
        for (const char* id : {"bronze_sword", "bronze_shield", "bread", "bronze_bar", "iron_battleaxe"})
            shop_items.push_back(Dictionary{{"item_id", id}, {"price", 10}, {"stock", 5}});
        p.character_panel->apply_inventory(inventory);
        p.bank_window->apply_inventory(inventory);
        p.trade_window->apply_inventory(inventory);
        // The functions run after this one has returned, so those that need the inventory or the
        // shop's goods hold their own copies of them.
        std::vector<WindowCase> out = {
            {"skills", [this] { click_hud("SkillsButton"); }, frame_of(p.skills.get()),
             [&p] { p.skills->hide(); }},
            {"quest journal", [this] { click_hud("QuestsButton"); }, frame_of(p.quest_journal.get()),
             [&p] { p.quest_journal->hide(); }},
            {"inventory", [this] { click_hud("InventoryButton"); }, frame_of(p.character_panel.get()),
             [&p] { p.character_panel->hide(); }},
            {"equipment", [this] { click_hud("EquipmentButton"); }, frame_of(p.character_panel.get()),
             [&p] { p.character_panel->hide(); }},
            {"settings", [this] { click_hud("SettingsButton"); }, frame_of(p.settings_panel.get()),
             [&p] { p.settings_panel->hide(); }},
            {"echoes", [this] { click_hud("EchoButton"); }, frame_of(p.echo_panel.get()),
             [&p] { p.echo_panel->close(); }},
            {"Will picker", [this] { click_hud("WillButton"); }, frame_of(p.will_picker.get()),
             [&p] { p.will_picker->hide(); }},
            {"masteries", [&p] { p.masteries->toggle(); }, frame_of(p.masteries.get()),
             [&p] { p.masteries->hide(); }},
            {"bank",
             [&p, inventory] {
                 p.bank_window->apply_bank_data(inventory);
                 p.bank_window->show_bank();
             },
             frame_of(p.bank_window.get()), [&p] { p.bank_window->hide(); }},
            {"crafting", [&p, inventory] { p.crafting_window->open("anvil", inventory, Dictionary{}); },
             frame_of(p.crafting_window.get()), [&p] { p.crafting_window->close(); }},
            {"trade", [&p] { p.trade_window->show_trade("Bob"); }, frame_of(p.trade_window.get()),
             [&p] { p.trade_window->hide(); }},
            {"dialogue",
             [&p] { p.dialogue_box->show_page("Mara", "The bridge is out. Take the ford.", 0, 2); },
             frame_of(p.dialogue_box.get()), [&p] { p.dialogue_box->hide_dialogue(); }},
            {"NPC choices", [&p] { p.npc_dialogue->show_dialogue("michael"); },
             frame_of(p.npc_dialogue.get()), [&p] { p.npc_dialogue->hide_dialogue(); }},
            {"note", [&p] { p.note_reader->show_note("A note", "Meet me by the well."); },
             frame_of(p.note_reader.get()), [&p] { p.note_reader->close(); }},
            {"Will tutorial", [&p] { p.will_tutorial->show_tutorial(); }, frame_of(p.will_tutorial.get()),
             [&p] { p.will_tutorial->hide(); }},
            {"feedback", [&p] { p.feedback_panel->open({}, Dictionary{}, ""); },
             frame_of(p.feedback_panel.get()), [&p] { p.feedback_panel->close(); }},
            {"tip", [&p] { p.tip_popup->show_tip("run"); }, frame_of(p.tip_popup.get()),
             [&p] { p.tip_popup->get_got_it_button()->pressed.emit(); }},
        };
        // The shop opens with the inventory beside it, in sell mode.
        out.push_back({"shop",
                       [&p, shop_items] {
                           // Three calls make up one case: the shop, the inventory's sell mode,
                           // then the inventory itself. Closing has to put both windows away, or
                           // the inventory would still be open during whichever case comes next.
                           p.shop_window->show_shop("general_store", shop_items);
                           p.character_panel->set_sell_mode(true);
                           p.character_panel->open_to("inventory");
                       },
                       frame_of(p.shop_window.get()),
                       [&p] {
                           p.shop_window->force_close();
                           p.character_panel->hide();
                       }});
        return out;
    }
    void set_chat_and_tracker(bool open) {
        const InterfacePanels& p = client()->get_panels();
        // The button toggles the chat, so it is clicked only when the chat is not yet in the
        // wanted state; an unconditional click would close a chat that is already open.
        if (p.chat->is_visible() != open) click_hud("ChatButton");
        const std::vector<String>& states = QuestDB::get_states("the_awakening");
        // Opening shows the quest's second state, index 1. The at() call throws if the quest has
        // fewer than two, so a change to the quest data is noticed here.
        p.quest_tracker->show_quest("the_awakening", open ? states.at(1) : String(), QuestProgress{});
        frames(2);
    }

    // Every window alone, then beside the open chat and the quest tracker, at the current size.
    void check_every_window(const std::string& size) {
        const InterfacePanels& p = client()->get_panels();
        // The plain round comes first, then the one with the chat and the tracker open. The second
        // leaves both open, so check_menus and check_xp_drops set the state they need themselves.
        for (bool extras : {false, true}) {
            set_chat_and_tracker(extras);
            const std::string with = size + (extras ? " with the chat and the tracker" : "");
            ASSERT_EQ(p.chat->is_visible(), extras) << with;
            // The HUD's own buttons, over the chat as over the world.
            expect_buttons_take_their_presses({p.hud.get()->get_bar(), p.hud->get_dash_button()}, with);
            // The cases are built anew for each round, which also resets the inventories to the
            // same contents.
            for (WindowCase& c : window_cases()) {
                const std::string where = with + ", " + c.name;
                // The order matters: open, let frames run, flush the layout, and only then ask for
                // the frame. Measured earlier, the rectangle could still be the one from before
                // the layout.
                c.open();
                frames(3);
                Gui::flush_layouts();
                Control* frame = c.frame();
                ASSERT_TRUE(frame && Gui::is_control_shown(frame)) << where << ": the window did not open";
                std::vector<Named> windows = {{c.name, on_screen(frame)}};
                // The shop is the one case that opens two windows, so the inventory beside it
                // joins both lists: the rectangles that must stay clear of each other and the
                // roots whose buttons are pressed.
                if (String(c.name) == "shop")
                    windows.push_back({"inventory", on_screen(p.character_panel->get_panel())});
                if (extras) windows.push_back({"chat", on_screen(p.chat->get_panel())});
                expect_clear(windows, where);
                std::vector<Control*> roots = {frame};
                if (String(c.name) == "shop") roots.push_back(p.character_panel->get_panel());
                if (extras) roots.push_back(p.chat->get_panel());
                expect_buttons_take_their_presses(roots, where);
                // Closed before the next case opens; otherwise the two windows would be on the
                // screen together and the wrong one could take the presses.
                c.close();
                frames(2);
                // A failed ASSERT leaves only the function it stands in, so the loop has to look
                // for one in the helpers itself. Carrying on from a broken state would bury the
                // first message under others.
                if (HasFatalFailure()) return;
            }
        }
    }

    // XP drops rise clear of the HUD's furniture, the quest tracker's box above all: a drop that
    // rises under it is read only half way.
    void check_xp_drops(const std::string& size) {
        const InterfacePanels& p = client()->get_panels();
        // The tracker must be showing, since furniture() leaves hidden controls out and the check
        // against its box would then be skipped.
        set_chat_and_tracker(true);
        Gui::flush_layouts();
        const Control* column = p.xp_drops->get_node_as<Control>("Column");
        ASSERT_TRUE(column) << size;
        // The column's rectangle stands for the whole path of the drops, so no drop has to be
        // created or followed over time.
        const Rect2 rise = on_screen(column);
        for (const Named& f : furniture())
            EXPECT_FALSE(overlap(rise, f.rect)) << size << ": the XP drops rise through " << text(rise)
                                                << " under the " << f.name << " " << text(f.rect);
        set_chat_and_tracker(false);
    }

    // Item, equipment and world menus open at the pointer.
    void check_menus(const std::string& size) {
        const InterfacePanels& p = client()->get_panels();
        // Starts with the chat and the tracker closed, so that neither covers a slot or the tile
        // that is clicked.
        set_chat_and_tracker(false);
        Array inventory;
        inventory.push_back(Dictionary{{"item_id", "bronze_sword"}, {"quantity", 1}});
        p.character_panel->apply_inventory(inventory);
        p.character_panel->apply_equipment(Dictionary{{"weapon", "bronze_sword"}});
        p.character_panel->open_to("inventory");
        frames(3);
        // The pointer is off the slot's centre on purpose of the check: a menu placed at the
        // centre would be sqrt(25 + 9) = 5.8 px away, more than the 2 px allowed.
        expect_menu_at_pointer(p.character_panel->get_context_menu(),
                               on_screen(p.character_panel->get_slot(0)).get_center() + Vector2(5, 3), 2.0,
                               size + ", item menu");
        p.character_panel->open_to("equipment");
        frames(3);
        // The same idea with another offset: a menu at the button's centre would miss by sqrt(16 +
        // 36) = 7.2 px.
        expect_menu_at_pointer(
            p.character_panel->get_context_menu(),
            on_screen(p.character_panel->get_equip_button("weapon")).get_center() + Vector2(-4, 6), 2.0,
            size + ", equipment menu");
        p.character_panel->hide();
        frames(2);
        // The world menu opens at the corner of the tile under the pointer.
        const Camera2D* camera = Camera2D::find_current(tree.get_root());
        ASSERT_NE(camera, nullptr);
        // A tile near the player's start, so it is in view, yet not the start tile itself.
        const Vector2i tile = StubScenario::START_TILE + Vector2i(2, 1);
        const Vector2 corner = camera->world_to_screen(Vector2(tile.x, tile.y) * Constants::TILE_SIZE);
        const Vector2 centre = camera->world_to_screen(WorldMap::tile_center(tile));
        // The press is at the tile's centre while the menu belongs at its corner, so the limit is
        // the distance between the two plus 2 px. With 32 px tiles drawn at double size that is
        // 45.3 + 2 = 47.3 px.
        expect_menu_at_pointer(p.context_menu->get_popup(), centre, centre.distance_to(corner) + 2.0,
                               size + ", world menu");
        expect_menu_over_the_bar(size);
    }

    // A world menu opened just above the bottom bar reaches over it: drawn over the bar, it takes
    // the press there, and the bar's button under it does not.
    void expect_menu_over_the_bar(const std::string& size) {
        const InterfacePanels& p = client()->get_panels();
        PopupMenu* menu = p.context_menu->get_popup();
        // Used without a null check here, because check_menus has already asserted that a current
        // camera exists before calling this.
        const Camera2D* camera = Camera2D::find_current(tree.get_root());
        const Rect2 bar = on_screen(p.hud->get_bar());
        // The gap of 12 grows with the interface scale, so the pointer stays equally close to the
        // bar at each size: at a scale of 1.5 it is 18 px above the bar.
        const Vector2 pointer(bar.get_center().x, bar.position.y - 12.0 * gui->get_ui_scale());
        const Vector2 world = camera->screen_to_world(pointer);
        // The tile is only used in the failure message. Rounding down before the conversion
        // matters left of or above the world, where a plain conversion would turn -0.5 into 0
        // instead of -1.
        const Vector2i tile(static_cast<int>(std::floor(world.x / Constants::TILE_SIZE)),
                            static_cast<int>(std::floor(world.y / Constants::TILE_SIZE)));
        ASSERT_TRUE(SdlEventInjector::mouse_button(pointer, MouseButton::RIGHT, true));
        ASSERT_TRUE(SdlEventInjector::mouse_button(pointer, MouseButton::RIGHT, false));
        frames(2);
        ASSERT_TRUE(menu->is_open()) << size << " at tile " << tile.x << ", " << tile.y;
        const Rect2 drawn = on_screen(menu);
        // The shared area runs from the larger of the two starts to the smaller of the two ends. A
        // menu from y 600 to 690 over a bar from 670 to 720 shares 670 to 690, which is 20 px.
        const Vector2 lo(std::max(drawn.position.x, bar.position.x),
                         std::max(drawn.position.y, bar.position.y));
        const Vector2 hi(std::min(drawn.end().x, bar.end().x), std::min(drawn.end().y, bar.end().y));
        const Rect2 over(lo, hi - lo);
        // If the two do not meet, the height comes out negative and this fails. The minimum also
        // leaves some rows to scan once the edges are trimmed below.
        ASSERT_GT(over.size.y, 4.0) << size << ": the menu " << text(on_screen(menu))
                                    << " does not reach the bar";
        const Vector2 at = over.get_center();
        // Drawn over the bar: most of the overlap shows the menu's own dark field, not the bar.
        const Image img = loop->capture_screen();
        const Color field = Theme::get().popup.bg;
        int menu_pixels = 0, all = 0;
        // The scan leaves out a pixel at the top and bottom and six at the left and right, which
        // keeps the edges of the overlap out of the count.
        for (int y = static_cast<int>(over.position.y) + 1; y < static_cast<int>(over.end().y) - 1; ++y)
            for (int x = static_cast<int>(over.position.x) + 6; x < static_cast<int>(over.end().x) - 6; ++x) {
                const Color c = img.get_pixel(x, y);
                ++all;
                // Colour parts run from 0 to 1, so 0.05 is a small allowance for blending and
                // rounding. Alpha is not compared.
                if (std::abs(c.r - field.r) < 0.05f && std::abs(c.g - field.g) < 0.05f &&
                    std::abs(c.b - field.b) < 0.05f)
                    ++menu_pixels;
            }
        // Half is enough because the menu's text covers part of its background. An overlap too
        // narrow to scan fails as well, since 0 > 0 is false.
        EXPECT_GT(menu_pixels, all / 2) << size << ": the menu is drawn under the bar";
        std::vector<Control*> offered;
        std::vector<Connection> watches;
        // Only the menu, the bar and the children of the bar's box are watched: the controls that
        // could compete for a press at this spot.
        for (Control* c : {static_cast<Control*>(menu), static_cast<Control*>(p.hud->get_bar())})
            watches.push_back(c->gui_input.connect([&offered, c](const InputEvent& e) {
                if (e.type == InputEvent::Type::MOUSE_BUTTON && e.pressed) offered.push_back(c);
            }));
        for (const auto& b : p.hud->get_bar()->get_node_or_null("HBox")->get_children())
            if (auto* button = dynamic_cast<Control*>(b.get()))
                watches.push_back(button->gui_input.connect([&offered, button](const InputEvent& e) {
                    if (e.type == InputEvent::Type::MOUSE_BUTTON && e.pressed) offered.push_back(button);
                }));
        ASSERT_TRUE(SdlEventInjector::mouse_button(at, MouseButton::LEFT, true));
        frames(1);
        // Looks right is not enough; the press must also go to the menu alone. An entry for the
        // bar or one of its buttons would mean that drawing order and input order disagree.
        EXPECT_EQ(offered, std::vector<Control*>{menu})
            << size << ": the press over the bar went to "
            << (offered.empty() ? String("nothing") : offered.front()->get_name());
        // The button is let go in the window's top right corner, away from the menu, so that no
        // entry is chosen.
        ASSERT_TRUE(
            SdlEventInjector::mouse_button(Vector2(window_size().x - 2, 2), MouseButton::LEFT, false));
        frames(1);
        for (Connection& c : watches) c.disconnect();
        close_popups(client());
        frames(1);
    }

    // The interface as the player sees it, kept beside the build.
    void keep_screenshot(const std::string& name) {
        const InterfacePanels& p = client()->get_panels();
        set_chat_and_tracker(true);
        p.character_panel->open_to("inventory");
        frames(3);
        const Image img = loop->capture_screen();
        // On Linux this link leads to the running program. Taking the parent twice drops the file
        // name and then its directory: /b/tests/run gives /b.
        const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
        fs::create_directories(build / "screenshots");
        EXPECT_TRUE(img.save_png((build / "screenshots" / ("layout_" + name + ".png")).string()));
        // Puts the inventory, the chat and the tracker away again, so the next size starts from
        // the same state.
        p.character_panel->hide();
        set_chat_and_tracker(false);
    }
};

}  // namespace

TEST_F(LayoutWindow, EveryWindowStaysClearAndTakesItsPressesAtEveryDesktopSize) {
    // The scenario is set up on the stub server before the client enters, because entering the
    // world is already answered by it.
    StubScenario scenario(server);
    enter_world(scenario);
    for (const Vector2i size :
         {Vector2i(1280, 720), Vector2i(1920, 1080), Vector2i(1024, 768), Vector2i(2560, 1080)}) {
        resize(size);
        // Without this, a window the system refused to resize would be tested at its old size and
        // reported under the new name.
        ASSERT_EQ(window.get_size(), size);
        const std::string name = str_format("%dx%d", size.x, size.y);
        check_every_window(name);
        check_menus(name);
        check_xp_drops(name);
        keep_screenshot(name);
        // Stops before the next size, since a fatal failure may have left a window open or a
        // button held.
        if (HasFatalFailure()) return;
    }
}

TEST_F(LayoutWindow, OnAPhoneTheLargerBarKeepsRunClearOfDash) {
    // The platform flag is global to the process, so its old value is kept and put back at the end
    // for the tests that run later.
    const bool was_mobile = Constants::IS_MOBILE;
    // Has to come before entering the world, so that the interface is built with the phone
    // settings already in force.
    Constants::init_platform("Android");
    StubScenario scenario(server);
    enter_world(scenario);
    const Vector2i size(2340, 1080);
    resize(size);
    HUD* hud = client()->get_panels().hud.get();
    // The bar's own width times the interface scale is what it would measure without extra
    // enlargement; the drawn width must exceed that by over a tenth. A 400 unit bar at a scale of
    // 1.5 has to be wider than 660 px.
    EXPECT_GT(on_screen(hud->get_bar()).size.x, hud->get_bar()->get_size().x * gui->get_ui_scale() * 1.1)
        << "the bar is drawn larger";
    EXPECT_FALSE(overlap(on_screen(hud->get_run_button()), on_screen(hud->get_dash_button())));
    check_every_window("phone");
    check_menus("phone");
    keep_screenshot("phone");
    // Fatal failures inside the check functions return only from those functions, so this line is
    // still reached after one.
    Constants::IS_MOBILE = was_mobile;
}
