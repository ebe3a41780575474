// The spell table and its level gates.
#include "shared/spell_db.h"

#include <algorithm>

#include "platform/core/log.h"

namespace {

using T = SpellDB::Technique;

// Static, so get_spell can return a reference to it when the id is unknown.
const SpellDefinition EMPTY_SPELL{};

}  // namespace

// clang-format off
constinit const std::array<SpellDefinition, 16> SpellDB::SPELLS = {{
    {"bolt_i",     "Energy Bolt I",     T::BOLT,   1, 3,  1,  2},
    {"lance_i",    "Energy Lance I",    T::LANCE,  1, 3,  5,  2},
    {"siphon_i",   "Energy Siphon I",   T::SIPHON, 1, 4,  9,  3},
    {"nova_i",     "Energy Nova I",     T::NOVA,   1, 5,  13, 3},
    {"bolt_ii",    "Energy Bolt II",    T::BOLT,   2, 7,  18, 4},
    {"lance_ii",   "Energy Lance II",   T::LANCE,  2, 8,  24, 5},
    {"siphon_ii",  "Energy Siphon II",  T::SIPHON, 2, 9,  30, 6},
    {"nova_ii",    "Energy Nova II",    T::NOVA,   2, 10, 36, 7},
    {"bolt_iii",   "Energy Bolt III",   T::BOLT,   3, 13, 42, 8},
    {"lance_iii",  "Energy Lance III",  T::LANCE,  3, 15, 48, 10},
    {"siphon_iii", "Energy Siphon III", T::SIPHON, 3, 17, 54, 11},
    {"nova_iii",   "Energy Nova III",   T::NOVA,   3, 19, 60, 13},
    {"bolt_iv",    "Energy Bolt IV",    T::BOLT,   4, 24, 66, 14},
    {"lance_iv",   "Energy Lance IV",   T::LANCE,  4, 28, 74, 17},
    {"siphon_iv",  "Energy Siphon IV",  T::SIPHON, 4, 32, 82, 19},
    {"nova_iv",    "Energy Nova IV",    T::NOVA,   4, 37, 90, 22},
}};

// Sets the order of get_spells_available_at_level. A new spell needs an entry here as well as in
// SPELLS, or get_spell finds it while the level list leaves it out.
constinit const std::array<std::string_view, 16> SpellDB::SPELL_ORDER = {
    "bolt_i",   "lance_i",   "siphon_i",   "nova_i",
    "bolt_ii",  "lance_ii",  "siphon_ii",  "nova_ii",
    "bolt_iii", "lance_iii", "siphon_iii", "nova_iii",
    "bolt_iv",  "lance_iv",  "siphon_iv",  "nova_iv",
};
// clang-format on

const SpellDefinition* SpellDB::find(std::string_view spell_id) {
    for (const SpellDefinition& row : SPELLS) {
        // Exact match on the id; the result points into the static table, or is null when no row
        // fits.
        if (row.id == spell_id) return &row;
    }
    return nullptr;
}

const SpellDefinition& SpellDB::get_spell(std::string_view spell_id) {
    if (const SpellDefinition* row = find(spell_id)) return *row;
    log_error("SpellDB",
              str_format("Unknown spell_id: %.*s", static_cast<int>(spell_id.size()), spell_id.data()));
    return EMPTY_SPELL;
}

std::vector<std::string_view> SpellDB::get_spells_available_at_level(int will_level) {
    std::vector<std::string_view> out;
    for (std::string_view id : SPELL_ORDER) {
        const SpellDefinition* row = find(id);
        // The null test skips an id that has no row in SPELLS. The gate is inclusive: at level 13
        // the list holds the four tier 1 spells, nova_i being just reached.
        if (row && row->req_level <= will_level) out.push_back(id);
    }
    return out;
}

// A spell hits as hard as the strongest unlocked spell of its tier, whatever the technique. At
// level 13, bolt_i takes nova_i's max hit; at 12, nova_i doesn't count yet.
int SpellDB::get_effective_max_hit(std::string_view spell_id, int will_level) {
    const SpellDefinition* spell = find(spell_id);
    if (!spell) return 0;
    // Starting from the spell's own value means the result never drops below it, even when
    // will_level is under the spell's own requirement. Whether the spell may be cast is not
    // checked here.
    int best = spell->base_max_hit;
    for (const SpellDefinition& row : SPELLS) {
        if (row.tier == spell->tier && row.req_level <= will_level) best = std::max(best, row.base_max_hit);
    }
    return best;
}
