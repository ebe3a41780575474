// Lays out the note window in the middle of the screen.
#include "client/ui/note_reader.h"

#include "client/ui/interface_layout.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/vbox_container.h"

namespace {
// Both halves of each size become offsets from the screen's middle, 210 to either side and 190 up
// and down, so changing one of these keeps the window centred.
constexpr double WIDTH = 420.0;
constexpr double HEIGHT = 380.0;
}  // namespace

NoteReader::NoteReader() : Control("NoteReader") {
    InterfaceLayout::fill_room(this);
    // The root fills the whole room, so it must not take the mouse itself; the panel and its
    // children still do.
    mouse_filter = MouseFilter::IGNORE;
    _panel = add_child(std::make_unique<Panel>("Panel"));
    _panel->set_anchors_preset(Preset::CENTER);
    _panel->set_offsets(-WIDTH / 2.0, -HEIGHT / 2.0, WIDTH / 2.0, HEIGHT / 2.0);
    auto* margin = _panel->add_child(std::make_unique<MarginContainer>("Margin"));
    margin->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    margin->set_margins(14.0);
    auto* box = margin->add_child(std::make_unique<VBoxContainer>("VBox"));
    box->separation = 10;
    _title = box->add_child(std::make_unique<Label>("TitleLabel"));
    _title->set_font_size(20);
    _title->horizontal_alignment = Label::HAlign::CENTER;
    _title->set_autowrap(true);
    _scroll = box->add_child(std::make_unique<ScrollContainer>("Scroll"));
    // The body's scroll area takes the height that the title and the button leave, so a long note
    // scrolls and the Close button stays inside the panel.
    _scroll->size_flags_vertical = SIZE_EXPAND_FILL;
    _body = _scroll->add_child(std::make_unique<Label>("BodyLabel"));
    _body->set_autowrap(true);
    // Wrapping needs a width to wrap at, and filling the scroll area gives the label one.
    _body->size_flags_horizontal = SIZE_EXPAND_FILL;
    _close = box->add_child(std::make_unique<Button>("CloseButton", "Close"));
    _close->pressed.connect(this, [this] { close(); });
    set_process_input(true);
}

void NoteReader::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<NoteReader>(); });
}

// Hidden on every entry into the tree, so the window stays closed until show_note.
void NoteReader::_enter_tree() {
    Control::_enter_tree();
    hide();
}

void NoteReader::show_note(const String& title, const String& text) {
    _title->set_text(title);
    _body->set_text(text);
    // The same scroll container serves every note, so without this a new note would open at the
    // place where the last one was left.
    _scroll->scroll_to_top();
    show();
}

void NoteReader::close() {
    hide();
}

void NoteReader::_input(const InputEvent& event) {
    // The test for an open window comes first: while it is closed the cancel key passes through
    // untouched for others to use.
    if (!is_open() || !event.is_cancel()) return;
    close();
    if (SceneTree* tree = get_tree()) tree->set_input_as_handled();
}
