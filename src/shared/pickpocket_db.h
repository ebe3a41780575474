// The kinds of people a player can pickpocket, the chance of success and the extra loot a
// success may bring. The server applies it; the client only asks.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/rng.h"
#include "shared/pickpocket_target.h"

class PickpocketDB {
public:
    static const std::array<PickpocketTarget, 6> TARGETS;
    // Ticks after a success before the next attempt.
    static constexpr int SUCCESS_DELAY_TICKS = 2;

    static bool has_target(std::string_view key);
    static const PickpocketTarget& get_target(std::string_view key);
    // Skill level on the 1-99 scale against a target pitched at `req_level` on the mastery scale.
    static double success_chance(int skill_level, int req_level);
    static PickpocketLoot roll_loot(std::string_view key, Rng& rng = Rng::global());
    static PickpocketLoot roll_loot(const PickpocketTarget& target, Rng& rng = Rng::global());

private:
    static const PickpocketTarget* _find(std::string_view key);
};
