// A short equipped list leaves the slots it does not reach empty: the payload names two slots,
// and an entry it leaves out is a slot it reports as holding nothing.
#include "shared/echo_state.h"

#include <algorithm>
#include <climits>

EchoState EchoState::parse(const Dictionary& payload) {
    EchoState state;
    state.slots_available = read_slots_available(payload);
    const Variant& equipped = payload.get("echo_slots_equipped");
    if (equipped.is_array()) {
        const Array& list = equipped.as_array();
        for (size_t i = 0; i < EQUIPPED_SLOTS && i < list.size(); ++i) {
            if (list[i].is_string()) state.equipped[i] = list[i].as_string();
        }
    }
    const Variant& unlocked = payload.get("echoes_unlocked");
    if (unlocked.is_array()) state.unlocked = string_ids(unlocked.as_array());
    return state;
}

int EchoState::read_slots_available(const Dictionary& payload) {
    const Variant& available = payload.get("echo_slots_available");
    if (!available.is_number()) return 1;
    return static_cast<int>(std::clamp<int64_t>(available.as_int(1), INT_MIN, INT_MAX));
}

std::vector<String> EchoState::string_ids(const Array& ids) {
    std::vector<String> out;
    for (const Variant& id : ids) {
        if (id.is_string()) out.push_back(id.as_string());
    }
    return out;
}
