// A short equipped list leaves the slots it does not reach empty: the payload names two slots,
// and an entry it leaves out is a slot it reports as holding nothing.
#include "shared/echo_state.h"

#include <algorithm>
#include <climits>

EchoState EchoState::parse(const Dictionary& payload) {
    EchoState state;
    const Variant& available = payload.get("echo_slots_available");
    if (available.is_number()) {
        state.slots_available = static_cast<int>(std::clamp<int64_t>(available.as_int(1), INT_MIN, INT_MAX));
    }
    const Variant& equipped = payload.get("echo_slots_equipped");
    if (equipped.is_array()) {
        const Array& list = equipped.as_array();
        for (size_t i = 0; i < EQUIPPED_SLOTS && i < list.size(); ++i) {
            if (list[i].is_string()) state.equipped[i] = list[i].as_string();
        }
    }
    const Variant& unlocked = payload.get("echoes_unlocked");
    if (unlocked.is_array()) {
        for (const Variant& id : unlocked.as_array()) {
            if (id.is_string()) state.unlocked.push_back(id.as_string());
        }
    }
    return state;
}
