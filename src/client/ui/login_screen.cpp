// Local checks before a login leaves the screen; the screen never re-enables itself.
#include "client/ui/login_screen.h"

#include "shared/constants.h"
#include "shared/net_transport.h"

namespace {

String trimmed(const String& text) {
    const char* space = " \t\n\r\f\v";
    const size_t first = text.find_first_not_of(space);
    if (first == String::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Characters, not bytes: a name in any script counts by its letters.
size_t utf8_length(const String& text) {
    size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

}  // namespace

LoginScreen::LoginScreen() : Node("LoginScreen") {}

// Release builds point players at the hosted server; debug builds leave the field empty,
// which means the local one.
void LoginScreen::_enter_tree() {
#ifdef NDEBUG
    server_address = String(Constants::HOSTED_SERVER);
#endif
}

void LoginScreen::attempt_login(bool is_register) {
    const String address = trimmed(server_address);
    const String name = trimmed(username);
    const size_t length = utf8_length(name);
    if (length < USERNAME_MIN_LENGTH || length > USERNAME_MAX_LENGTH) {
        show_status("Username must be 3–20 characters.");
        return;
    }
    if (password.empty()) {
        show_status("Password cannot be empty.");
        return;
    }
    const ParsedAddress parsed = NetTransport::parse_address(address);
    set_interactable(false);
    show_status("Connecting…");
    login_submitted.emit(parsed.host, parsed.port, name, password, is_register);
}

void LoginScreen::show_status(const String& message) {
    _status = message;
}

void LoginScreen::set_interactable(bool enabled) {
    _interactable = enabled;
}

String LoginScreen::invite_code() const {
    return trimmed(invite);
}
