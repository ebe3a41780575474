// The login screen: server address, name, password and invite code in a centred frame over the
// drifting backdrop. Checks what was typed, shows the statuses the client shell hands it and
// reports a submission; it never talks to the network itself.
#pragma once

#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class Label;
class LineEdit;
class LoginBackdrop;

class LoginScreen : public Control {
public:
    static constexpr int USERNAME_MIN_LENGTH = 3;
    static constexpr int USERNAME_MAX_LENGTH = 20;

    LoginScreen();

    // host, port, username (trimmed), password (as typed), register flag.
    Signal<const String&, int, const String&, const String&, bool> login_submitted;

    // The login button, Enter in the name or password field (false), or the register button (true).
    void attempt_login(bool is_register);
    void show_status(const String& message);
    // Enables or disables both the login and the register button.
    void set_interactable(bool enabled);
    // The invite field's text, trimmed.
    String invite_code() const;

    const String& get_status() const;
    bool is_interactable() const;

    LineEdit* get_address_field() const { return _address; }
    LineEdit* get_username_field() const { return _username; }
    LineEdit* get_password_field() const { return _password; }
    LineEdit* get_invite_field() const { return _invite; }
    Button* get_login_button() const { return _login; }
    Button* get_register_button() const { return _register; }
    Label* get_status_label() const { return _status; }
    LoginBackdrop* get_backdrop() const { return _backdrop; }

protected:
    void _enter_tree() override;

private:
    LoginBackdrop* _backdrop = nullptr;
    LineEdit* _address = nullptr;
    LineEdit* _username = nullptr;
    LineEdit* _password = nullptr;
    LineEdit* _invite = nullptr;
    Button* _login = nullptr;
    Button* _register = nullptr;
    Label* _status = nullptr;
};
