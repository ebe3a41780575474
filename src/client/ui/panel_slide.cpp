// The slide is one tween on the bottom margin; a new chat state replaces a running one.
#include "client/ui/panel_slide.h"

#include "platform/core/node.h"
#include "platform/core/tween.h"
#include "platform/ui/control.h"

PanelSlide::PanelSlide(Node* owner, Control* panel) : _owner(owner), _panel(panel) {}

// A panel of 300 by 400 with a right margin of 10 gets the offsets -310, -464, -10 and -64.
void PanelSlide::dock_bottom_right(Control* panel, Vector2 size, double right_margin) {
    panel->anchor_left = panel->anchor_right = 1.0;
    panel->anchor_top = panel->anchor_bottom = 1.0;
    panel->set_offsets(-size.x - right_margin, -BOTTOM_MARGIN - size.y, -right_margin, -BOTTOM_MARGIN);
}

void PanelSlide::place() {
    stop();
    set_margin(margin_for(_chat_open));
}

// The state is stored before the branch because place() reads it. A panel caught halfway, say at
// 150, slides on from 150, since the start is read from its present offset.
void PanelSlide::notify_chat_state(bool chat_open, bool visible) {
    _chat_open = chat_open;
    if (!visible) {
        place();
        return;
    }
    stop();
    _slide = _owner->create_tween();
    if (!_slide) {
        // Outside a running tree there is no clock to slide by.
        set_margin(margin_for(_chat_open));
        return;
    }
    _slide->tween_method([this](double m) { set_margin(m); }, bottom_margin(), margin_for(_chat_open),
                         SLIDE_SECONDS);
}

bool PanelSlide::is_sliding() const {
    // The pointer stays set after a slide has run out, so it alone doesn't tell.
    return _slide && _slide->is_valid();
}

double PanelSlide::bottom_margin() const {
    return -_panel->offset_bottom;
}

// The height is read before the offsets change and carried over: at margin 248 a panel 400 high
// runs from -648 to -248.
void PanelSlide::set_margin(double margin) {
    const double height = _panel->offset_bottom - _panel->offset_top;
    _panel->set_offsets(_panel->offset_left, -margin - height, _panel->offset_right, -margin);
}

// Both place() and a new slide come through here first, so that no older tween goes on moving the
// margin against them.
void PanelSlide::stop() {
    if (_slide) _slide->kill();
    _slide.reset();
}
