// What a network handler hands its sender, recorded, and what one sender call writes, so a test
// compares the messages that left with the route it expects.
#pragma once

#include <functional>
#include <vector>

#include "client/network_handler.h"

struct Sent {
    int32_t type;
    Dictionary payload;
    bool operator==(const Sent&) const = default;
};

inline std::vector<Sent> written_by(const std::function<void(NetworkHandler&)>& call) {
    NetworkHandler reference;
    std::vector<Sent> out;
    reference.set_sender([&out](int32_t type, const Dictionary& payload) {
        out.push_back({type, payload});
        return true;
    });
    call(reference);
    return out;
}
