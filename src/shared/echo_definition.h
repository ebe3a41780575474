// One echo: a special ability unlocked through a mastery and placed in an echo slot.
#pragma once

#include <string_view>

struct EchoDefinition {
    std::string_view id;  // "" only on the empty row handed out for unknown ids
    std::string_view name;
    std::string_view description;
    std::string_view source_skill;  // "melee", "will", "fishing" or "woodcutting"
    int wp_cost = 0;
    int cooldown_ticks = 0;
    int stack_required = 0;  // charges needed before activation; 0: no charge counter
    bool stack_resets_on_use = false;
    bool is_skilling_echo = false;
    bool pvp_allowed = false;

    constexpr bool empty() const { return id.empty(); }
};
