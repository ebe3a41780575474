// Builds the talk windows' shared frame.
#include "client/ui/talk_frame.h"

#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/vbox_container.h"

namespace {
// Above the bottom of the room the window is laid over (already clear of the bar).
constexpr double BOTTOM_GAP = 16.0;
}  // namespace

// Hangs a panel of the given size at the bottom centre of the window and stacks the speaker's name
// over the wrapped words in it. Ownership goes to the tree through add_child, which returns a
// plain pointer, so the frame owns nothing and its pointers last only as long as those nodes.
TalkFrame TalkFrame::build(Control* window, double width, double height) {
    TalkFrame frame;
    frame.panel = window->add_child(std::make_unique<Panel>("Panel"));
    frame.panel->set_anchors_preset(Control::Preset::CENTER_BOTTOM);
    // For width 400 and height 150 the offsets are -200, -166, 200 and -16: centred, 150 high and
    // 16 above the bottom edge.
    frame.panel->set_offsets(-width / 2.0, -height - BOTTOM_GAP, width / 2.0, -BOTTOM_GAP);
    frame.box = frame.panel->add_child(std::make_unique<VBoxContainer>("VBox"));
    frame.box->set_anchors_and_offsets_preset(Control::Preset::FULL_RECT);
    frame.box->set_offsets(14.0, 10.0, -14.0, -10.0);
    frame.box->separation = 6;
    frame.box->mouse_filter = Control::MouseFilter::IGNORE;
    frame.speaker = frame.box->add_child(std::make_unique<Label>("SpeakerLabel"));
    frame.speaker->set_font_size(18);
    frame.speaker->set_font_color(Color(1.0f, 0.86f, 0.35f));
    frame.speaker->mouse_filter = Control::MouseFilter::IGNORE;
    frame.text = frame.box->add_child(std::make_unique<Label>("TextLabel"));
    frame.text->set_autowrap(true);
    frame.text->size_flags_vertical = Control::SIZE_EXPAND_FILL;
    frame.text->mouse_filter = Control::MouseFilter::IGNORE;
    return frame;
}
