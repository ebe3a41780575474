// The login screen filled in for the stand-in server on this machine: its address and alice's
// name and password, as the in-process session tests log in.
#pragma once

#include "client/ui/login_screen.h"
#include "platform/core/log.h"
#include "platform/ui/line_edit.h"

inline void fill_stub_login(LoginScreen& login, int port) {
    login.get_address_field()->set_text(str_format("127.0.0.1:%d", port));
    login.get_username_field()->set_text("alice");
    login.get_password_field()->set_text("hunter2");
}
