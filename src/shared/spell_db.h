// The spell book: sixteen Will spells in four tiers, gated by Will level.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "shared/spell_definition.h"

class SpellDB {
public:
    using Technique = SpellTechnique;

    // Rows in the order the player's list shows them.
    static const std::array<SpellDefinition, 16> SPELLS;
    static const std::array<std::string_view, 16> SPELL_ORDER;

    // The table's own row; an unknown id logs and gives the empty row.
    static const SpellDefinition& get_spell(std::string_view spell_id);
    static std::vector<std::string_view> get_spells_available_at_level(int will_level);
    // The strongest base of the spell's tier that the level has unlocked, its own base included;
    // 0 for an unknown id, without a log.
    static int get_effective_max_hit(std::string_view spell_id, int will_level);

private:
    static const SpellDefinition* find(std::string_view spell_id);
};
