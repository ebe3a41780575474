// Builds the login form and runs the local checks before a login leaves the screen; the screen
// never re-enables its buttons itself.
#include "client/ui/login_screen.h"

#include "client/ui/account_text.h"
#include "client/ui/login_backdrop.h"
#include "platform/ui/button.h"
#include "platform/ui/center_container.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/vbox_container.h"
#include "shared/constants.h"
#include "shared/net_transport.h"

namespace {

// Lays out the form once in the constructor and funnels both buttons and the Enter key into
// attempt_login. That method validates the fields, locks the buttons, shows a status and only then
// emits login_submitted. Whoever listens must call set_interactable(true) after a failure, or the
// form stays locked. The invite code is not part of the signal and has to be fetched through
// invite_code. The child pointers kept as members do not own their nodes; the tree does.
constexpr double FIELD_WIDTH = 300.0;

// Ownership moves to the parent, and the returned pointer is good only as long as the field stays
// in the tree.
LineEdit* add_field(Node* parent, const char* name, const char* placeholder) {
    auto field = std::make_unique<LineEdit>(name);
    field->placeholder_text = placeholder;
    field->focus_mode = Control::FocusMode::ALL;
    field->set_custom_minimum_size(Vector2(FIELD_WIDTH, 0.0));
    return parent->add_child(std::move(field));
}

}  // namespace

LoginScreen::LoginScreen() : Control("LoginScreen") {
    set_anchors_and_offsets_preset(Preset::FULL_RECT);
    mouse_filter = MouseFilter::IGNORE;
    _backdrop = add_child(std::make_unique<LoginBackdrop>());
    _backdrop->set_name("Backdrop");

    auto center = std::make_unique<CenterContainer>("Center");
    center->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    center->mouse_filter = MouseFilter::IGNORE;
    auto* frame = add_child(std::move(center))->add_child(std::make_unique<PanelContainer>("Frame"));
    auto* box = frame->add_child(std::make_unique<VBoxContainer>("VBox"));
    box->separation = 8;

    auto* title = box->add_child(std::make_unique<Label>("Title", "Welcome, traveller"));
    title->horizontal_alignment = Label::HAlign::CENTER;
    title->set_font_size(24);

    _address = add_field(box, "ServerAddress", "Server address (empty: this computer)");
    _username = add_field(box, "UsernameField", "Username");
    _password = add_field(box, "PasswordField", "Password");
    _password->secret = true;
    _invite = add_field(box, "InviteField", "Invite code (to register)");

    auto* buttons = box->add_child(std::make_unique<HBoxContainer>("Buttons"));
    buttons->separation = 8;
    _login = buttons->add_child(std::make_unique<Button>("LoginButton", "Log in"));
    _register = buttons->add_child(std::make_unique<Button>("RegisterButton", "Register"));
    // The buttons take focus by click alone, while the text fields accept it in every way, so
    // keyboard focus stays among the fields.
    for (Button* b : {_login, _register}) {
        b->size_flags_horizontal = SIZE_EXPAND_FILL;
        b->focus_mode = FocusMode::CLICK;
    }

    _status = box->add_child(std::make_unique<Label>("StatusLabel"));
    _status->horizontal_alignment = Label::HAlign::CENTER;
    // Wrapping needs a width to wrap at, so a long message grows downwards instead of widening the
    // frame.
    _status->set_autowrap(true);
    _status->set_custom_minimum_size(Vector2(FIELD_WIDTH, 0.0));

    _login->pressed.connect(this, [this] { attempt_login(false); });
    _register->pressed.connect(this, [this] { attempt_login(true); });
    // Enter stands for the login button, so it is dead while the buttons are: a second Enter
    // while connecting would otherwise replace the connection that is being opened.
    const auto submit_by_enter = [this](const String&) {
        // attempt_login does not look at the button state itself, so this test is what stops Enter
        // during a running attempt.
        if (is_interactable()) attempt_login(false);
    };
    _username->text_submitted.connect(this, submit_by_enter);
    _password->text_submitted.connect(this, submit_by_enter);
}

// Release builds point players at the hosted server; debug builds leave the field empty,
// which means the local one.
void LoginScreen::_enter_tree() {
    Control::_enter_tree();
#ifdef NDEBUG
    _address->set_text(String(Constants::HOSTED_SERVER));
#endif
}

// Checks run in the order name, password, address, and the first failure sets the status and
// returns with the buttons untouched and nothing emitted.
void LoginScreen::attempt_login(bool is_register) {
    const String address = AccountText::trimmed(_address->get_text());
    const String name = AccountText::trimmed(_username->get_text());
    // Unlike the name, the password is not trimmed, because spaces may belong to it; a single
    // space therefore passes the empty check.
    const String& password = _password->get_text();
    const size_t length = AccountText::length(name);
    // Both bounds are inclusive and apply after trimming: "  Bob " counts as 3 and passes, while
    // 21 is refused.
    if (length < USERNAME_MIN_LENGTH || length > USERNAME_MAX_LENGTH) {
        show_status("Username must be 3–20 characters.");
        return;
    }
    if (password.empty()) {
        show_status("Password cannot be empty.");
        return;
    }
    const ParsedAddress parsed = NetTransport::parse_address(address);
    // A port outside 1-65535 can never connect; saying so beats a vague connection failure.
    if (!parsed.valid) {
        show_status("Invalid server address.");
        return;
    }
    // Lock and status come before the emit, so a listener that fails at once can show its own
    // message and unlock the buttons without being overwritten here.
    set_interactable(false);
    show_status("Connecting…");
    login_submitted.emit(parsed.host, parsed.port, name, password, is_register);
}

void LoginScreen::show_status(const String& message) {
    _status->set_text(message);
}

const String& LoginScreen::get_status() const {
    return _status->get_text();
}

void LoginScreen::set_interactable(bool enabled) {
    _login->set_disabled(!enabled);
    _register->set_disabled(!enabled);
}

// Both buttons must be enabled; if either one is disabled from outside, Enter is blocked too.
bool LoginScreen::is_interactable() const {
    return !_login->is_disabled() && !_register->is_disabled();
}

// Read from the field at the time of the call, so it reflects edits made after the submission. An
// empty code is returned as it is, since attempt_login does not check it.
String LoginScreen::invite_code() const {
    return AccountText::trimmed(_invite->get_text());
}
