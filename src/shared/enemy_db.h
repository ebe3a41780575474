// Every enemy type as one constant table, the lookups the client reads, and the drop roll
// the server makes when an enemy dies.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "platform/core/rng.h"
#include "platform/core/variant.h"

struct EnemyDropEntry {
    std::string_view item_id;
    int min = 1;
    int max = 1;
    // "a/b"; an entry written without a rate never drops.
    std::string_view rate = "0/1";
};

struct EnemyDrops {
    std::span<const EnemyDropEntry> always{};
    // Walked in order; at most one entry drops per kill.
    std::span<const EnemyDropEntry> table{};
};

struct ItemQuantity {
    std::string_view item_id;
    int quantity = 1;
};

struct EnemyQuestDrop {
    std::string_view quest{};
    std::span<const std::string_view> states{};
    std::span<const ItemQuantity> items{};
    std::string_view unless_held{};
};

struct EnemySpecialAttack {
    int every = 0;         // ticks between uses
    int charge_ticks = 0;  // warning before it lands
    int max_hit = 0;
    std::optional<int> range{};   // beam, sweep, burst
    std::optional<int> radius{};  // spin
    std::optional<int> ticks{};   // sweep: how long it lasts
};

struct EnemyDefinition {
    std::string_view id{};  // the enemy type; empty for the row of an unknown type
    std::string_view name{};
    int level = 0;
    int hp = 0;
    int attack_bonus = 0;
    int strength_bonus = 0;
    int defence_level = 0;
    int defence_bonus = 0;
    int attack_speed = 0;  // ticks between attacks
    int respawn_ticks = 0;
    std::optional<EnemyDrops> drops{};
    std::optional<std::string_view> attack_style{};
    std::optional<int> attack_range{};
    std::optional<std::string_view> projectile{};
    std::optional<bool> aggressive{};
    std::optional<bool> training{};
    std::span<const EnemyQuestDrop> quest_drops{};
    std::optional<EnemySpecialAttack> beam{};
    std::optional<EnemySpecialAttack> sweep{};
    std::optional<EnemySpecialAttack> spin{};
    std::optional<EnemySpecialAttack> burst{};

    bool empty() const { return id.empty(); }
};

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
