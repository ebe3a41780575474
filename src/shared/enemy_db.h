// Every enemy type as one constant table, the lookups the client reads, and the drop roll
// the server makes when an enemy dies.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/rng.h"
#include "platform/core/variant.h"
#include "shared/enemy_definition.h"

class EnemyDB {
public:
    static const std::array<EnemyDefinition, 19> ENEMIES;

    // Guidance for whoever balances drop tables; nothing enforces them.
    static constexpr double RESOURCE_MAX_RATE = 1.0 / 12.0;
    static constexpr int RESOURCE_MAX_QTY = 3;
    static constexpr double PRODUCT_MAX_RATE = 1.0 / 32.0;
    static constexpr double EQUIPMENT_MAX_RATE = 1.0 / 64.0;

    // The table's own row; an unknown type logs and gives the empty row.
    static const EnemyDefinition& get_enemy_def(std::string_view enemy_type);
    static bool has_enemy(std::string_view enemy_type);

    // The field or its default, for unknown types too, without a log.
    static std::string_view attack_style(std::string_view enemy_type);
    static int attack_range(std::string_view enemy_type);
    static std::string_view projectile(std::string_view enemy_type);
    static bool is_aggressive(std::string_view enemy_type);
    static bool is_training(std::string_view enemy_type);

    // A list of {"item_id", "quantity"} maps: the always-drops, then at most one table drop.
    static Array roll_drops(std::string_view enemy_type, Rng& rng = Rng::global());

    // "a/b" as a real; any other form logs and counts as 0.
    static double parse_rate(std::string_view rate);

private:
    static const EnemyDefinition* find(std::string_view enemy_type);
};
