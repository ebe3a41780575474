// Tooltip timing runs in the popup's own processing, so it follows the frame clock.
#include "platform/ui/tooltip_popup.h"

#include <algorithm>

#include "platform/render/canvas.h"
#include "platform/ui/gui.h"
#include "platform/ui/theme.h"

// Runs a small state machine: arm() hides the box, stores the text and starts the countdown,
// _process() counts it down, then places and shows the box once, and disarm() cancels or hides it.
// The text is laid out at arming, because the minimum size, the placement and the drawing all rely
// on that layout.
TooltipPopup::TooltipPopup(String name) : Control(std::move(name)) {
    set_as_top_level(true);
    mouse_filter = MouseFilter::IGNORE;
    z_index = 4000;
    z_as_relative = false;
    hide();
    set_process(true);
}

void TooltipPopup::arm(const String& text, Vector2 pointer, double delay) {
    hide();
    _text = text;
    _pointer = pointer;
    _wait = delay;
    _armed = true;
    _layout = TextLayout::layout({{_text, {}}}, Theme::get().small_font_size, 0.0);
    update_minimum_size();
}

void TooltipPopup::disarm() {
    _armed = false;
    hide();
}

void TooltipPopup::pointer_moved(Vector2 pointer) {
    // A visible box stays where it opened; until then the latest position replaces the one given
    // to arm().
    if (!is_visible()) _pointer = pointer;
}

void TooltipPopup::_process(double delta) {
    if (!_armed) return;
    _wait -= delta;
    if (_wait > 0.0) return;
    // Cleared before showing, so the box is placed once per arming; is_armed() is false while it
    // is visible.
    _armed = false;
    place();
    show();
}

Vector2 TooltipPopup::_get_minimum_size() const {
    const StyleBox& s = Theme::get().tooltip;
    return {_layout.width + s.horizontal_margins(), _layout.height + s.vertical_margins()};
}

void TooltipPopup::place() {
    const Vector2 size = get_combined_minimum_size();
    const Gui* gui = get_gui();
    // The pointer and the screen size are brought into the layer's own coordinates, since the
    // offsets set below are in those.
    const Transform2D inv = Gui::layer_transform_of(this).affine_inverse();
    const Vector2 screen = inv.xform(gui ? gui->get_screen_size() : Vector2(1280.0, 720.0));
    const Vector2 pointer = inv.xform(_pointer);
    Vector2 p = pointer + pointer_offset;
    // Flips to the other side of the pointer on overflow: with a 1280 wide screen, a 200 wide box
    // and the pointer at 1200, 1214 + 200 is too far, so x becomes 1200 - 200 - 4 = 996. The clamp
    // keeps the left edge on the screen.
    if (p.x + size.x > screen.x) p.x = std::max(0.0, pointer.x - size.x - 4.0);
    if (p.y + size.y > screen.y) p.y = std::max(0.0, pointer.y - size.y - 4.0);
    set_offsets(p.x, p.y, p.x + size.x, p.y + size.y);
    layout_now();
}

void TooltipPopup::_draw(Canvas& canvas) {
    const StyleBox& s = Theme::get().tooltip;
    s.draw(canvas, Rect2({}, get_size()));
    TextLayout::draw(canvas, _layout, {s.margin_left, s.margin_top}, _layout.width, 0,
                     Theme::get().font_color);
}
