// The guild and combat-skill tables; the mastery list is derived from them at compile time.
#include "shared/mastery_db.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "shared/constants.h"

namespace {

// Builds the fixed tables for guilds, combat skills, masteries and ranks, and answers lookups by
// linear search over them. The name arrays feed the guild and combat rows, and build_all_masteries
// walks those rows at compile time to produce the single ordered list behind ALL_MASTERIES. The
// lookups read these constants and keep no other state, so no call depends on an earlier one. The
// level rules work from their arguments alone, scaling a mastery level of 40 to 99.
constexpr std::string_view EARTH_TIMBER[] = {"mining", "woodcutting", "farming"};
constexpr std::string_view BEAST_STREAM[] = {"fishing", "trapping", "tanning"};
constexpr std::string_view HAMMER_ANVIL[] = {"weaponcraft", "armourcraft", "toolcraft"};
constexpr std::string_view HEARTH_NET[] = {"provisioning", "bakery", "brewing"};
constexpr std::string_view BOW_BOUGH[] = {"bowery", "fletching", "carpentry"};
constexpr std::string_view WORSHIPFUL_CRAFT[] = {"weaving", "jewellery", "leathercraft"};
constexpr std::string_view APOTHECARIES[] = {"herbalism", "alchemy", "toxicology"};
constexpr std::string_view THIEVES[] = {"pickpocketing", "lockpicking", "blackjacking"};
constexpr std::string_view ORDER_WISP[] = {"calling", "casting"};

constexpr std::string_view MELEE_WEAPONS[] = {"swordplay", "axemastery", "hammersmith"};
constexpr std::string_view ARCHERY_WEAPONS[] = {"bowmanship", "crossbowmanship", "throwing"};
// The same two names as ORDER_WISP, so they add nothing to the derived list and keep their guild
// positions there.
constexpr std::string_view WILL_WEAPONS[] = {"calling", "casting"};

constexpr std::array<GuildDefinition, 9> GUILD_ROWS = {{
    {"earth_timber", "Fellowship of Earth & Timber", MasteryDB::TYPE_FRITH, EARTH_TIMBER},
    {"beast_stream", "Fellowship of Beast & Stream", MasteryDB::TYPE_FRITH, BEAST_STREAM},
    {"hammer_anvil", "Hammer & Anvil", MasteryDB::TYPE_CHARTERED, HAMMER_ANVIL},
    {"hearth_net", "Hearth & Net", MasteryDB::TYPE_CHARTERED, HEARTH_NET},
    {"bow_bough", "Bow & Bough", MasteryDB::TYPE_CHARTERED, BOW_BOUGH},
    {"worshipful_craft", "Worshipful Craft", MasteryDB::TYPE_CHARTERED, WORSHIPFUL_CRAFT},
    {"apothecaries", "Apothecaries' Guild", MasteryDB::TYPE_CHARTERED, APOTHECARIES},
    {"thieves", "Thieves' Guild", MasteryDB::TYPE_SHADOW, THIEVES},
    {"order_wisp", "Order of the Wisp", MasteryDB::TYPE_ARCANE, ORDER_WISP},
}};

constexpr std::array<CombatSkillMasteries, 3> COMBAT_ROWS = {{
    {"melee", MELEE_WEAPONS},
    {"archery", ARCHERY_WEAPONS},
    {"will", WILL_WEAPONS},
}};

struct MasteryList {
    std::array<std::string_view, 64> names{};
    size_t count = 0;
};

// Guilds go first and first occurrence wins, which fixes each position. A name added to a guild
// therefore shifts every new name after it, and with it the order character records rely on.
constexpr MasteryList build_all_masteries() {
    MasteryList list;
    auto add = [&](std::string_view m) {
        for (size_t i = 0; i < list.count; ++i) {
            if (list.names[i] == m) return;
        }
        // There is no capacity check: running past the 64 slots during constant evaluation stops
        // the build.
        list.names[list.count++] = m;
    };
    for (const GuildDefinition& g : GUILD_ROWS) {
        for (std::string_view m : g.masteries) add(m);
    }
    for (const CombatSkillMasteries& c : COMBAT_ROWS) {
        for (std::string_view m : c.masteries) add(m);
    }
    return list;
}

constexpr MasteryList MASTERY_LIST = build_all_masteries();
// Eight guilds of three and one of two give 26; the combat rows add six new names, making 32. A
// change to this total must also reach the array sizes below and in the header.
static_assert(MASTERY_LIST.count == 32, "every mastery is listed once");

constexpr std::array<std::string_view, 32> all_mastery_rows() {
    std::array<std::string_view, 32> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = MASTERY_LIST.names[i];
    return out;
}

}  // namespace

// constinit guarantees initialization before any dynamic initializer runs, so other static objects
// may read these tables while being constructed.
constinit const std::array<GuildDefinition, 9> MasteryDB::GUILDS = GUILD_ROWS;
constinit const std::array<CombatSkillMasteries, 3> MasteryDB::COMBAT_SKILLS = COMBAT_ROWS;
constinit const std::array<std::string_view, 32> MasteryDB::ALL_MASTERIES = all_mastery_rows();
constinit const std::array<std::string_view, 4> MasteryDB::RANKS = {"Apprentice", "Journeyman", "Master",
                                                                    "Guildmaster"};

// Weapon masteries outside the guilds, such as "swordplay", pass is_mastery yet yield "" here.
std::string_view MasteryDB::guild_for_mastery(std::string_view mastery) {
    for (const GuildDefinition& g : GUILDS) {
        if (std::find(g.masteries.begin(), g.masteries.end(), mastery) != g.masteries.end()) return g.id;
    }
    return {};
}

std::string MasteryDB::guild_name(std::string_view guild_id) {
    for (const GuildDefinition& g : GUILDS) {
        if (g.id == guild_id) return std::string(g.name);
    }
    return std::string(guild_id);
}

bool MasteryDB::is_mastery(std::string_view name) {
    return std::find(ALL_MASTERIES.begin(), ALL_MASTERIES.end(), name) != ALL_MASTERIES.end();
}

int MasteryDB::mastery_to_skill_level(int mastery_level) {
    // Level 20 gives 49.5 and rounds to 50; level 0 gives 0 and is lifted to 1.
    const double scaled = static_cast<double>(mastery_level) / 40.0 * 99.0;
    return static_cast<int>(std::clamp(std::round(scaled), 1.0, 99.0));
}

std::string_view MasteryDB::get_rank(int mastery_level) {
    // The same boundaries at which echoes unlock; past the last rank's floor, the top rank.
    for (size_t i = 0; i + 1 < RANKS.size(); ++i) {
        // Boundaries are inclusive: a level equal to entry i still has rank i. The first match
        // wins, so the levels must ascend.
        if (mastery_level <= Constants::MASTERY_RANK_LEVELS[i]) return RANKS[i];
    }
    return RANKS.back();
}

int MasteryDB::derive_level(std::span<const int> mastery_levels) {
    // Without this exit an empty span would divide zero by zero, and the resulting NaN would pass
    // through the clamp into the int cast.
    if (mastery_levels.empty()) return 1;
    int64_t sum = 0;
    for (int level : mastery_levels) sum += level;
    const double scaled =
        static_cast<double>(sum) / (static_cast<double>(mastery_levels.size()) * 40.0) * 99.0;
    // Three masteries at 20 give 60 / 120 * 99 = 49.5, floored to 49, where mastery_to_skill_level
    // would answer 50.
    return static_cast<int>(std::clamp(std::floor(scaled), 1.0, 99.0));
}
