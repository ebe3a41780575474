// Popups are top-level controls registered with input routing while open.
#include "platform/ui/popup_menu.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"
#include "platform/ui/gui.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/theme.h"

namespace {
// Keeps a column of entries, finds the one under the mouse from the theme's popup style, and turns
// a press and release on it into signals. popup() measures, places and shows the list, then
// registers it with the Gui. The visibility_changed handler does the clean-up for closing, and
// choose() hides the list before it reports the choice.
const PopupMenu::Item EMPTY_ITEM{};
constexpr double SEPARATOR_HEIGHT = 8.0;
}  // namespace

PopupMenu::PopupMenu(String name) : Control(std::move(name)) {
    set_as_top_level(true);
    on_popup_layer = true;
    CanvasItem::hide();
    // Connected after the hide() above, so that first hide does not emit popup_hide. Resetting
    // here rather than in choose() covers closes that come without a choice.
    visibility_changed.connect(this, [this] {
        if (is_visible()) return;
        _hovered = -1;
        _pressed_index = -1;
        if (Gui* gui = get_gui()) gui->close_popup(this);
        popup_hide.emit();
    });
}

void PopupMenu::add_item(String text, int id) {
    // Separators count towards automatic ids: after one entry and one separator, the next entry
    // gets id 2.
    _items.push_back({std::move(text), id < 0 ? static_cast<int>(_items.size()) : id, false, false});
    update_minimum_size();
}

void PopupMenu::add_separator() {
    _items.push_back({"", -1, true, true});
    update_minimum_size();
}

void PopupMenu::clear() {
    _items.clear();
    _hovered = -1;
    update_minimum_size();
}

// Out-of-range indices get a shared blank entry with id -1. Otherwise the reference points into
// _items and lasts only until entries are added or cleared.
const PopupMenu::Item& PopupMenu::get_item(int index) const {
    return (index < 0 || index >= get_item_count()) ? EMPTY_ITEM : _items[static_cast<size_t>(index)];
}

// The first match wins when ids repeat. Looking up -1 finds nothing, since add_item() turns
// negative ids into indices and separators are skipped.
int PopupMenu::get_item_index(int id) const {
    for (int i = 0; i < get_item_count(); ++i)
        if (!_items[static_cast<size_t>(i)].separator && _items[static_cast<size_t>(i)].id == id) return i;
    return -1;
}

void PopupMenu::set_item_disabled(int index, bool disabled) {
    if (index >= 0 && index < get_item_count()) _items[static_cast<size_t>(index)].disabled = disabled;
}

double PopupMenu::get_item_height() const {
    return TextMetrics::get().line_height(Theme::get().font_size) + 8.0;
}

Rect2 PopupMenu::get_item_rect(int index) const {
    if (index < 0 || index >= get_item_count()) return {};
    const StyleBox& s = Theme::get().popup;
    // Rows have two heights, so the top is summed from the rows above. With a top margin of 4 and
    // entries 20 high, the row after one entry and one separator starts at 4 + 20 + 8 = 32.
    double y = s.margin_top;
    for (int i = 0; i < index; ++i)
        y += _items[static_cast<size_t>(i)].separator ? SEPARATOR_HEIGHT : get_item_height();
    const double h = _items[static_cast<size_t>(index)].separator ? SEPARATOR_HEIGHT : get_item_height();
    return {s.margin_left, y, std::max(0.0, get_size().x - s.horizontal_margins()), h};
}

int PopupMenu::get_index_at(Vector2 local) const {
    for (int i = 0; i < get_item_count(); ++i)
        if (get_item_rect(i).has_point(local)) return _items[static_cast<size_t>(i)].separator ? -1 : i;
    return -1;
}

Vector2 PopupMenu::_get_minimum_size() const {
    const StyleBox& s = Theme::get().popup;
    double w = min_width, h = 0.0;
    for (const Item& it : _items) {
        w = std::max(w, TextMetrics::get().text_width(it.text, Theme::get().font_size) + 24.0);
        h += it.separator ? SEPARATOR_HEIGHT : get_item_height();
    }
    return {w + s.horizontal_margins(), h + s.vertical_margins()};
}

void PopupMenu::popup(Vector2 screen_position) {
    const Vector2 size = get_combined_minimum_size();
    const Gui* gui = get_gui();
    const Vector2 screen = gui ? gui->get_screen_size() : Vector2(1280.0, 720.0);
    // Kept inside the screen as this popup's layer sees it.
    const Transform2D inv = Gui::layer_transform_of(this).affine_inverse();
    const Vector2 lo = inv.xform({}), hi = inv.xform(screen);
    Vector2 local = inv.xform(screen_position);
    // The upper bound is raised to at least lo because std::clamp needs ordered bounds; a list
    // larger than the screen is thus pinned to the top left. With no layer transform, a list 200
    // wide asked for at x 1200 on a 1280 screen opens at 1080.
    local.x = std::clamp(local.x, lo.x, std::max(lo.x, hi.x - size.x));
    local.y = std::clamp(local.y, lo.y, std::max(lo.y, hi.y - size.y));
    set_offsets(local.x, local.y, local.x + size.x, local.y + size.y);
    _hovered = -1;
    show();
    if (Gui* g = get_gui()) g->open_popup(this);
    layout_now();
}

void PopupMenu::choose(int index) {
    const Item& it = get_item(index);
    if (index < 0 || it.separator || it.disabled) return;
    // Copied before hide(), whose handlers may change _items and so invalidate `it`.
    const int id = it.id;
    NodeRef<PopupMenu> self(this);
    hide();
    if (!self.get()) return;
    id_pressed.emit(id);
    if (self.get()) index_pressed.emit(index);
}

void PopupMenu::_gui_input(const InputEvent& e) {
    if (e.type == InputEvent::Type::MOUSE_MOTION) {
        _hovered = get_index_at(e.position);
        accept_event();
        return;
    }
    if (e.type != InputEvent::Type::MOUSE_BUTTON) return;
    // Accepted before the button is checked, so the wheel and other buttons over the list are
    // consumed too.
    accept_event();
    if (e.button != MouseButton::LEFT && e.button != MouseButton::RIGHT) return;
    const int index = get_index_at(e.position);
    if (e.pressed) {
        _pressed_index = index;
        return;
    }
    // A choice is a press and release on the same entry.
    if (index >= 0 && index == _pressed_index) choose(index);
    _pressed_index = -1;
}

void PopupMenu::_draw(Canvas& canvas) {
    const Theme& t = Theme::get();
    t.popup.draw(canvas, Rect2({}, get_size()));
    const double lh = TextMetrics::get().line_height(t.font_size);
    for (int i = 0; i < get_item_count(); ++i) {
        const Item& it = _items[static_cast<size_t>(i)];
        const Rect2 r = get_item_rect(i);
        if (it.separator) {
            canvas.draw_rect(Rect2(r.position.x + 4, std::floor(r.get_center().y), r.size.x - 8, 1),
                             t.separator);
            continue;
        }
        if (i == _hovered && !it.disabled) canvas.draw_rect(r, t.popup_hover);
        // A row is one line plus 8 high, so the text sits 4 below the row's top before flooring to
        // a whole pixel.
        canvas.draw_string({r.position.x + 8.0, std::floor(r.position.y + (r.size.y - lh) * 0.5)}, it.text,
                           t.font_size, it.disabled ? t.font_disabled_color : t.font_color);
    }
}
