// Lays out the feedback form in the middle of the screen and checks a report before it goes.
#include "client/ui/feedback_panel.h"

#include "client/ui/account_text.h"
#include "client/ui/interface_layout.h"
#include "client/ui/window_style.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/check_box.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/link_button.h"
#include "platform/ui/option_button.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/text_edit.h"
#include "platform/ui/vbox_container.h"
#include "shared/constants.h"

namespace {
// Builds the feedback form once, hidden, and reuses it for each report. open fills it, send checks
// the text, closes the form and emits the report as a dictionary, and show_send_failure brings the
// same form back with a reason. Closing only hides the form, so text, kind and screenshot stay
// until the next open. KIND_CAPTIONS is what the player reads, while KINDS holds the words that go
// into the report, matched by index.
constexpr const char* KIND_CAPTIONS[] = {"Bug", "Idea", "Other"};
// Catches a caption added without its kind, or the reverse. It compares counts only, so the order
// has to be kept by hand.
static_assert(std::size(KIND_CAPTIONS) == FeedbackPanel::KINDS.size());
constexpr double TEXT_HEIGHT = 160.0;
}  // namespace

FeedbackPanel::FeedbackPanel() : Control("FeedbackPanel") {
    InterfaceLayout::fill_room(this);
    mouse_filter = MouseFilter::IGNORE;

    _panel = add_child(std::make_unique<PanelContainer>("Panel"));
    _panel->style_override = WindowStyle::opaque_panel();
    auto* vbox = _panel->add_child(std::make_unique<VBoxContainer>("VBox"));
    vbox->separation = 8;
    auto* title = vbox->add_child(std::make_unique<Label>("TitleLabel", "Send feedback"));
    title->horizontal_alignment = Label::HAlign::CENTER;

    auto* kind_row = vbox->add_child(std::make_unique<HBoxContainer>("KindRow"));
    kind_row->add_child(std::make_unique<Label>("KindLabel", "Kind"));
    _kind = kind_row->add_child(std::make_unique<OptionButton>("KindOption"));
    _kind->size_flags_horizontal = SIZE_EXPAND_FILL;
    for (const char* caption : KIND_CAPTIONS) _kind->add_item(caption);

    _text = vbox->add_child(std::make_unique<TextEdit>("TextEdit"));
    _text->placeholder_text = "What happened, or what would you like?";
    _text->set_custom_minimum_size({WIDTH - 24.0, TEXT_HEIGHT});
    _text->focus_mode = FocusMode::ALL;

    _shot = vbox->add_child(std::make_unique<CheckBox>("ShotCheck", "Include a screenshot"));
    _shot->toggle_mode = true;

    _link = vbox->add_child(std::make_unique<LinkButton>("CommunityLink", "Join the community chat"));
    _link->uri = String(Constants::COMMUNITY_INVITE_URL);
    _link->set_visible(!Constants::COMMUNITY_INVITE_URL.empty());

    _status = vbox->add_child(std::make_unique<Label>("StatusLabel"));
    _status->set_autowrap(true);

    auto* buttons = vbox->add_child(std::make_unique<HBoxContainer>("Buttons"));
    buttons->separation = 8;
    _send = buttons->add_child(std::make_unique<Button>("SendButton", "Send"));
    _send->size_flags_horizontal = SIZE_EXPAND_FILL;
    _send->pressed.connect(this, [this] { send(); });
    _cancel = buttons->add_child(std::make_unique<Button>("CancelButton", "Cancel"));
    _cancel->size_flags_horizontal = SIZE_EXPAND_FILL;
    _cancel->pressed.connect(this, [this] { close(); });

    // Measured after the children are added, since their minimum sizes decide it. The offsets then
    // run half the size to each side of the centre: 460 wide gives -230 to 230.
    const Vector2 size = _panel->get_combined_minimum_size();
    _panel->set_anchors_preset(Preset::CENTER);
    _panel->set_offsets(-size.x / 2.0, -size.y / 2.0, size.x / 2.0, size.y / 2.0);
    // Input processing stays on while the form is hidden, which is why _input tests is_open first.
    set_process_input(true);
    hide();
}

void FeedbackPanel::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<FeedbackPanel>(); });
}

void FeedbackPanel::_enter_tree() {
    Control::_enter_tree();
    hide();
}

void FeedbackPanel::open(const PackedByteArray& screenshot, const Dictionary& context, const String& text) {
    _screenshot = screenshot;
    _context = context;
    _kind->select(0);
    _text->set_text(text);
    _status->set_text("");
    // Sets the tick without raising the box's signal, as this is not the player's choice.
    _shot->set_pressed_no_signal(!_screenshot.empty());
    _shot->set_disabled(_screenshot.empty());
    show();
    // Taken after show, so the field is visible when it gets the keyboard.
    _text->grab_focus();
}

void FeedbackPanel::close() {
    // Gives the keyboard back, so that typing does not go on into a hidden field.
    _text->release_focus();
    hide();
}

// Sets only the status. The text, the kind and the tick are untouched since send, so the player
// need not enter them again.
void FeedbackPanel::show_send_failure(const String& reason) {
    _status->set_text(reason);
    show();
    _text->grab_focus();
}

void FeedbackPanel::send() {
    // The checks and the report use the trimmed text: "  ok " counts as 2 characters and is
    // refused, as MIN_CHARS is 3. A refused text leaves the form open with the reason in the
    // status line.
    const String text = AccountText::trimmed(_text->get_text());
    const size_t length = AccountText::length(text);
    if (length < static_cast<size_t>(MIN_CHARS)) {
        _status->set_text("Please write a little about it first.");
        return;
    }
    if (length > static_cast<size_t>(Constants::FEEDBACK_MAX_CHARS)) {
        _status->set_text(str_format("That's a bit long — please keep it under %d characters.",
                                     Constants::FEEDBACK_MAX_CHARS));
        return;
    }
    const int selected = _kind->get_selected();
    // An index outside KINDS, such as -1 for no selection, falls back to 0, "bug"; index 1 gives
    // "idea".
    const size_t kind = selected >= 0 && selected < static_cast<int>(KINDS.size()) ? selected : 0;
    Dictionary report{{"kind", String(KINDS[kind])}, {"text", text}, {"context", _context}};
    // The key is left out altogether when no picture goes along, so a receiver has to test for it.
    if (_shot->is_pressed() && !_screenshot.empty()) report["shot"] = _screenshot;
    // Closed first: the client may open the form again at once when the report cannot leave.
    close();
    send_requested.emit(report);
}

void FeedbackPanel::_input(const InputEvent& event) {
    if (!is_open() || !event.is_cancel()) return;
    close();
    // Marks the cancel key as used, so the same press does not also act on something behind the
    // form. The tree is null when the form is outside one.
    if (SceneTree* tree = get_tree()) tree->set_input_as_handled();
}
