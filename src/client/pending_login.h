// What the login screen submitted, kept until the connection stands and the login can go out.
// The password is a secret: it is never logged and goes as soon as it is sent or given up.
#pragma once

#include "platform/core/variant.h"

struct PendingLogin {
    String username;
    String password;
    bool is_register = false;
    String invite;
};
