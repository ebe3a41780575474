// Masteries and how they group: the nine guilds, the weapon masteries of the combat skills,
// the ordered list of all masteries, ranks, and the rules that lift mastery levels to 1-99.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "shared/guild_definition.h"

struct CombatSkillMasteries {
    std::string_view skill;
    std::span<const std::string_view> masteries;
};

class MasteryDB {
public:
    static constexpr std::string_view TYPE_FRITH = "frith";
    static constexpr std::string_view TYPE_CHARTERED = "chartered";
    static constexpr std::string_view TYPE_SHADOW = "shadow";
    static constexpr std::string_view TYPE_ARCANE = "arcane";

    static constexpr std::string_view UNARMED_MELEE_MASTERY = "hammersmith";

    // Declaration order is data: it orders ALL_MASTERIES and the mastery panel's pages.
    static const std::array<GuildDefinition, 9> GUILDS;
    static const std::array<CombatSkillMasteries, 3> COMBAT_SKILLS;
    // Guild masteries in guild order, then weapon masteries not yet listed. Character
    // records keep their mastery XP in this order.
    static const std::array<std::string_view, 32> ALL_MASTERIES;
    static const std::array<std::string_view, 4> RANKS;

    // "" when no guild lists the mastery.
    static std::string_view guild_for_mastery(std::string_view mastery);
    // An id that is not a guild comes back as its own name.
    static std::string guild_name(std::string_view guild_id);
    static bool is_mastery(std::string_view name);
    // Rounded to nearest (halves away from zero), clamped to 1-99.
    static int mastery_to_skill_level(int mastery_level);
    static std::string_view get_rank(int mastery_level);
    // The guild level or a combat skill's mastery level: rounded down, clamped to 1-99.
    static int derive_level(std::span<const int> mastery_levels);
};
