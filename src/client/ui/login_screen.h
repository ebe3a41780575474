// The login screen's logic: checks what was typed, shows the statuses the client shell hands
// it and reports a submission. Its controls are stand-in fields until the screen is drawn.
#pragma once

#include "platform/core/node.h"
#include "platform/core/signal.h"

class LoginScreen : public Node {
public:
    static constexpr int USERNAME_MIN_LENGTH = 3;
    static constexpr int USERNAME_MAX_LENGTH = 20;

    LoginScreen();

    // What the text fields hold.
    String server_address;
    String username;
    String password;
    String invite;

    // host, port, username (trimmed), password (as typed), register flag.
    Signal<const String&, int, const String&, const String&, bool> login_submitted;

    // The login button (false) or the register button (true).
    void attempt_login(bool is_register);
    void show_status(const String& message);
    void set_interactable(bool enabled);
    String invite_code() const;

    const String& get_status() const { return _status; }
    bool is_interactable() const { return _interactable; }

protected:
    void _enter_tree() override;

private:
    String _status;
    bool _interactable = true;
};
