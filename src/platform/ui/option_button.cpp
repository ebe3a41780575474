// The list is a popup child of the button, opened under it at the button's width.
#include "platform/ui/option_button.h"

#include <algorithm>

#include "platform/render/canvas.h"
#include "platform/ui/gui.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/theme.h"

namespace {
// Shows the selected item as the button's text and leaves the item list to a popup child.
// _activate() opens or closes the popup, and a choice comes back through
// _on_popup_index_pressed(), which selects the item and emits item_selected. Calling select()
// directly does not emit it. _selected is an index into the popup's items, or -1 for none.
constexpr double ARROW_ROOM = 20.0;
}

OptionButton::OptionButton(String name) : Button(std::move(name)) {
    alignment = Align::LEFT;
    action_mode = ActionMode::PRESS;
    _popup = add_child(std::make_unique<PopupMenu>("Popup"));
    _popup->index_pressed.connect(this, &OptionButton::_on_popup_index_pressed);
}

void OptionButton::add_item(String text, int id) {
    _popup->add_item(std::move(text), id);
    // With nothing selected, adding an item selects the first one, without a signal.
    if (_selected < 0) select(0);
    update_minimum_size();
}

void OptionButton::clear() {
    _popup->clear();
    _selected = -1;
    set_text("");
    update_minimum_size();
}

int OptionButton::get_item_count() const {
    return _popup->get_item_count();
}
String OptionButton::get_item_text(int index) const {
    return _popup->get_item_text(index);
}
int OptionButton::get_item_id(int index) const {
    return _popup->get_item_id(index);
}
int OptionButton::get_selected_id() const {
    return _selected < 0 ? -1 : _popup->get_item_id(_selected);
}

void OptionButton::select(int index) {
    if (index < 0 || index >= get_item_count()) {
        _selected = -1;
        set_text("");
        return;
    }
    _selected = index;
    set_text(_popup->get_item_text(index));
}

void OptionButton::_activate() {
    if (_popup->is_open()) {
        _popup->hide();
        return;
    }
    // Takes off the popup's own margins: a 120 wide button with margins of 4 on each side passes
    // 112.
    _popup->min_width = get_size().x - Theme::get().popup.horizontal_margins();
    // The button's lower left corner goes through its own transform and then its layer's, so the
    // list follows a moved or scaled layer.
    const Transform2D screen = Gui::layer_transform_of(this) * get_global_transform();
    _popup->popup(screen.xform(Vector2(0.0, get_size().y)));
}

void OptionButton::_on_popup_index_pressed(int index) {
    // Picking the current item again reports nothing.
    if (index == _selected) return;
    select(index);
    item_selected.emit(index);
}

Vector2 OptionButton::_get_minimum_size() const {
    const StyleBox& s = Theme::get().button_normal;
    double w = 0.0;
    // Measures all items, not just the selected one, so the width does not change with the
    // selection.
    for (int i = 0; i < get_item_count(); ++i)
        w = std::max(w, TextMetrics::get().text_width(get_item_text(i), get_font_size()));
    return {w + ARROW_ROOM + s.horizontal_margins(),
            TextMetrics::get().line_height(get_font_size()) + s.vertical_margins()};
}

void OptionButton::_draw(Canvas& canvas) {
    Button::_draw(canvas);
    const Vector2 s = get_size();
    const Color c = get_current_font_color();
    // At width 120 with a right margin of 8, the arrow is centred on 106 and runs from 101 to 111,
    // inside the ARROW_ROOM kept by the minimum size.
    const double cx = s.x - Theme::get().button_normal.margin_right - 6.0, cy = std::floor(s.y * 0.5);
    canvas.draw_line({cx - 5.0, cy - 2.0}, {cx, cy + 3.0}, c, 2.0);
    canvas.draw_line({cx, cy + 3.0}, {cx + 5.0, cy - 2.0}, c, 2.0);
}
