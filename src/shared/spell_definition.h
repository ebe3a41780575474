// One spell of the spell book: technique, tier, cost, Will-level gate and base max hit.
#pragma once

#include <string_view>

enum class SpellTechnique : int { BOLT = 0, LANCE = 1, SIPHON = 2, NOVA = 3 };

struct SpellDefinition {
    std::string_view id;  // empty for the row of an unknown spell
    std::string_view name;
    SpellTechnique technique = SpellTechnique::BOLT;
    int tier = 0;
    int wp_cost = 0;
    int req_level = 1;
    int base_max_hit = 0;

    bool empty() const { return id.empty(); }
};
