// The account screens' tree, input routing, fixed text metrics and content root for the item
// windows, with helpers that press their controls the way the pointer would and build
// inventory lists.
#pragma once

#include <filesystem>
#include <string>

#include "account_fixture.h"
#include "client/ui/item_icons.h"

class ItemPanelTest : public AccountScreenTest {
protected:
    ItemPanelTest() { ItemIcons::clear_cache(); }
    ~ItemPanelTest() override { ItemIcons::clear_cache(); }

    // A 16 x 16 icon for the item below the content root.
    void write_icon(const std::string& item_id, Color color = Color(0.9f, 0.2f, 0.2f, 1.0f)) const {
        Image img(16, 16);
        img.fill(color);
        write_png("assets/items/" + item_id + ".png", img);
    }

    static Vector2 centre_of(const Control* control) {
        Gui::flush_layouts();
        const Rect2 r = control->get_global_rect();
        return r.position + r.size * 0.5;
    }
    void press(const Control* control, MouseButton b = MouseButton::LEFT) {
        tree.push_input(InputEvent::mouse_button(centre_of(control), b, true));
    }
    void release(const Control* control, MouseButton b = MouseButton::LEFT) {
        tree.push_input(InputEvent::mouse_button(centre_of(control), b, false));
    }
    void click(const Control* control, MouseButton b = MouseButton::LEFT) {
        press(control, b);
        release(control, b);
    }
    void right_click(const Control* control) { click(control, MouseButton::RIGHT); }

    static Dictionary stack(const String& item_id, int64_t quantity) {
        return Dictionary{{"item_id", item_id}, {"quantity", quantity}};
    }
    // 27 entries: the given ones first, the rest empty.
    static Array inventory(std::initializer_list<Variant> first) {
        Array list{std::vector<Variant>(first)};
        if (list.size() < 27) list.resize(27);
        return list;
    }
};
