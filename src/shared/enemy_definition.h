// One enemy type of the bestiary with its drops, quest drops and special attacks. Optional
// columns are std::optional so a reader can tell an absent field from one holding the default.
#pragma once

#include <optional>
#include <span>
#include <string_view>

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

struct EnemyQuestItem {
    std::string_view item_id;
    int quantity = 1;
};

struct EnemyQuestDrop {
    std::string_view quest{};
    std::span<const std::string_view> states{};
    std::span<const EnemyQuestItem> items{};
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
