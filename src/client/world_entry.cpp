// Every key is optional: a missing or wrong-typed one keeps its default.
#include "client/world_entry.h"

#include <cstdint>

#include "shared/echo_state.h"

namespace {

// Login data becomes a WorldEntry by starting from the struct's defaults and passing each number's
// current value as its own fallback. Numbers are read as 64 bits and range-checked before
// narrowing, so an hp_max of 3000000000 yields 10 instead of a wrapped value.
int read_int(const Dictionary& payload, std::string_view key, int def) {
    const int64_t v = payload.get_int(key, def);
    return (v < INT32_MIN || v > INT32_MAX) ? def : static_cast<int>(v);
}

}  // namespace

WorldEntry WorldEntry::from_payload(const Dictionary& p) {
    WorldEntry e;
    e.zone = p.get_string("zone", e.zone);
    const Dictionary& tile = p.get_dict("tile");
    // The coordinates fall back separately: a tile holding just x = 5 gives (5, 32).
    e.tile = Vector2i(read_int(tile, "x", e.tile.x), read_int(tile, "y", e.tile.y));
    e.username = p.get_string("username", "");
    e.hp_current = read_int(p, "hp_current", e.hp_current);
    e.hp_max = read_int(p, "hp_max", e.hp_max);
    e.wp_current = read_int(p, "wp_current", e.wp_current);
    e.wp_max = read_int(p, "wp_max", e.wp_max);
    e.appearance = p.get_string("appearance", "");
    e.skills = p.get_dict("skills");
    e.mastery_xp = p.get_dict("mastery_xp");
    e.inventory = p.get_array("inventory");
    e.equipment = p.get_dict("equipment");
    e.will_level = read_int(p, "will_level", e.will_level);
    e.masteries = p.get_dict("masteries");
    // Checking for an array first keeps an empty list distinct from an absent one, which leaves
    // the optional unset.
    if (const Variant& echoes = p.get("echoes_unlocked"); echoes.is_array())
        e.echoes_unlocked = EchoState::string_ids(echoes.as_array());
    return e;
}
