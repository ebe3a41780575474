// The buff table with its stat percentages, and the tier gates.
#include "shared/buff_db.h"

#include "platform/core/log.h"

namespace {

using C = BuffDB::BuffCategory;
using Tier = BuffDB::BuffTier;
using S = BuffDB::StatPct;

// Holds the buffs as constant data and answers lookups by scanning it. Each buff's percentages sit
// in an array of their own, and its row in BUFFS refers to that array through a span. Drain and
// Will level both go through get_buff(), so an unknown id is logged in one place and yields the
// shared empty row. The level itself comes from the tier table, not from the buff's row.
constexpr S STEADY_AIM[] = {{"melee_accuracy_pct", 5.0}};
constexpr S IRON_SKIN[] = {{"melee_defence_pct", 5.0}};
constexpr S BATTLE_FOCUS[] = {{"melee_max_hit_pct", 5.0}};
constexpr S WARLORDS_MIGHT[] = {{"melee_accuracy_pct", 10.0}, {"melee_max_hit_pct", 10.0}};
constexpr S STONE_GUARD[] = {{"damage_reduction_pct", 10.0}};
// A trade-off buff: stat("melee_defence_pct") on its row gives -5.0, so code that sums percentages
// has to accept negative ones.
constexpr S BERSERKERS_PACT[] = {{"melee_max_hit_pct", 15.0}, {"melee_defence_pct", -5.0}};
constexpr S UNBREAKABLE[] = {{"damage_reduction_pct", 15.0}};
constexpr S EAGLE_EYE[] = {{"ranged_accuracy_pct", 5.0}};
constexpr S LEATHER_HIDE[] = {{"ranged_defence_pct", 5.0}};
constexpr S SWIFT_DRAW[] = {{"ranged_max_hit_pct", 5.0}};
constexpr S MARKSMANS_GRACE[] = {{"ranged_accuracy_pct", 10.0}, {"ranged_max_hit_pct", 10.0}};
constexpr S DEFLECTION[] = {{"damage_reduction_pct", 10.0}};
constexpr S DEADEYE[] = {{"ranged_max_hit_pct", 15.0}};
constexpr S ARROW_WARD[] = {{"block_chance_pct", 20.0}};
constexpr S ARCANE_MIND[] = {{"spell_accuracy_pct", 5.0}};
constexpr S SPIRIT_VEIL[] = {{"magic_defence_pct", 5.0}};
constexpr S CHANNEL[] = {{"spell_damage_pct", 5.0}};
constexpr S SPELL_SURGE[] = {{"spell_accuracy_pct", 10.0}, {"spell_damage_pct", 10.0}};
constexpr S ARCANE_WARD[] = {{"damage_reduction_pct", 10.0}};
constexpr S ARCANE_TEMPEST[] = {{"spell_damage_pct", 20.0}};
constexpr S NULLIFICATION[] = {{"block_chance_pct", 20.0}};

// Lives as long as the program because get_buff() returns a reference to it. Its id is empty, its
// drain 0 and its stats empty, so callers can read it like any other row.
const BuffDefinition EMPTY_BUFF{};

}  // namespace

// constinit makes the compiler reject a table that would need code at start-up, so other static
// initializers can read it in any order. Each tier used in BUFFS needs an entry here; one without
// would fall back to level 1.
constinit const std::array<BuffDB::TierRequirement, 3> BuffDB::TIER_WILL_REQ = {{
    {Tier::T1, 1},
    {Tier::T2, 20},
    {Tier::T3, 40},
}};

// clang-format off
constinit const std::array<BuffDefinition, 21> BuffDB::BUFFS = {{
    {"steady_aim",      "Steady Aim",       C::MELEE,  Tier::T1, 1, STEADY_AIM},
    {"iron_skin",       "Iron Skin",        C::MELEE,  Tier::T1, 1, IRON_SKIN},
    {"battle_focus",    "Battle Focus",     C::MELEE,  Tier::T1, 1, BATTLE_FOCUS},
    {"warlords_might",  "Warlord's Might",  C::MELEE,  Tier::T2, 2, WARLORDS_MIGHT},
    {"stone_guard",     "Stone Guard",      C::MELEE,  Tier::T2, 2, STONE_GUARD},
    {"berserkers_pact", "Berserker's Pact", C::MELEE,  Tier::T3, 4, BERSERKERS_PACT},
    {"unbreakable",     "Unbreakable",      C::MELEE,  Tier::T3, 4, UNBREAKABLE},
    {"eagle_eye",       "Eagle Eye",        C::RANGED, Tier::T1, 1, EAGLE_EYE},
    {"leather_hide",    "Leather Hide",     C::RANGED, Tier::T1, 1, LEATHER_HIDE},
    {"swift_draw",      "Swift Draw",       C::RANGED, Tier::T1, 1, SWIFT_DRAW},
    {"marksmans_grace", "Marksman's Grace", C::RANGED, Tier::T2, 2, MARKSMANS_GRACE},
    {"deflection",      "Deflection",       C::RANGED, Tier::T2, 2, DEFLECTION},
    {"deadeye",         "Deadeye",          C::RANGED, Tier::T3, 4, DEADEYE},
    {"arrow_ward",      "Arrow Ward",       C::RANGED, Tier::T3, 4, ARROW_WARD},
    {"arcane_mind",     "Arcane Mind",      C::MAGIC,  Tier::T1, 1, ARCANE_MIND},
    {"spirit_veil",     "Spirit Veil",      C::MAGIC,  Tier::T1, 1, SPIRIT_VEIL},
    {"channel",         "Channel",          C::MAGIC,  Tier::T1, 1, CHANNEL},
    {"spell_surge",     "Spell Surge",      C::MAGIC,  Tier::T2, 2, SPELL_SURGE},
    {"arcane_ward",     "Arcane Ward",      C::MAGIC,  Tier::T2, 2, ARCANE_WARD},
    {"arcane_tempest",  "Arcane Tempest",   C::MAGIC,  Tier::T3, 4, ARCANE_TEMPEST},
    {"nullification",   "Nullification",    C::MAGIC,  Tier::T3, 4, NULLIFICATION},
}};
// clang-format on

const BuffDefinition& BuffDB::get_buff(std::string_view buff_id) {
    for (const BuffDefinition& row : BUFFS) {
        if (row.id == buff_id) return row;
    }
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    log_error("BuffDB",
              str_format("Unknown buff_id: %.*s", static_cast<int>(buff_id.size()), buff_id.data()));
    return EMPTY_BUFF;
}

// An unknown id drains 0, after the error log in get_buff().
int BuffDB::get_wp_drain(std::string_view buff_id) {
    return get_buff(buff_id).wp_drain;
}

int BuffDB::get_req_will_level(std::string_view buff_id) {
    const BuffDefinition& row = get_buff(buff_id);
    // The empty row carries the default tier T1; returning here keeps the answer for an unknown id
    // independent of what T1 demands.
    if (row.empty()) return 1;
    for (const TierRequirement& req : TIER_WILL_REQ) {
        // For "spell_surge" the row says T2, whose entry gives 20.
        if (req.tier == row.tier) return req.will_level;
    }
    return 1;
}

std::vector<std::string_view> BuffDB::get_buffs_for_category(BuffCategory category) {
    std::vector<std::string_view> out;
    for (const BuffDefinition& row : BUFFS) {
        // Keeps table order: MELEE gives seven ids, from "steady_aim" to "unbreakable". The views
        // point at string literals, so they stay valid after the vector is gone.
        if (row.category == category) out.push_back(row.id);
    }
    return out;
}
