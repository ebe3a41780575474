// A typed server address split into the host and port that a connection is made to.
#pragma once

#include "platform/core/variant.h"

struct ParsedAddress {
    String host;
    int port = 0;
    // False when the typed port lies outside 1-65535; the login screen reports it
    // instead of trying a connection that cannot work.
    bool valid = true;

    bool operator==(const ParsedAddress&) const = default;
};
