// The server's record of one character in the world: identity, place, points, XP, items and
// the state of its quests, buffs and echoes; answers derived levels and keeps the item rules.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/variant.h"
#include "platform/core/vector2i.h"
#include "shared/classes/item_stack.h"

class PlayerData {
public:
    // The equipment slots, in the order EquipmentMap carries them.
    static constexpr const char* EQUIPMENT_SLOTS[] = {"head", "body", "legs",   "hands",  "feet", "cape",
                                                      "neck", "ring", "weapon", "shield", "ammo"};

    // Identity and flags
    String username;
    int character_id = 0;
    int account_id = 0;
    bool is_admin = false;
    bool is_muted = false;

    // Position and appearance
    String zone = "town";
    Vector2i tile;
    String appearance = "male/skin1/cloth1";
    String sable_zone;
    Vector2i sable_tile;
    int sable_variant = 0;

    // Hit points and Will points
    int hp_current = 10;
    int hp_max = 10;
    int wp_current = 10;
    int wp_max = 10;
    int64_t last_damaged_msec = -100000;  // 100 s before the clock's zero

    // Skills and masteries: name -> total XP (int), in their fixed order.
    Dictionary skills;
    Dictionary mastery_xp;

    // Inventory, bank and equipment
    std::vector<std::optional<ItemStack>> inventory;  // exactly INVENTORY_SLOTS entries
    std::vector<ItemStack> bank;                      // no empty rows, no fixed length
    int64_t ammo_quantity = 0;
    Dictionary equipment;  // slot name -> item id, "" = empty

    // Quests, farming, guardian, puzzles
    Dictionary quest_flags;
    Dictionary quest_progress;
    Dictionary farm_patches;
    String guardian_id;
    Dictionary puzzle_state;

    // Buffs and echoes
    Dictionary active_buffs;  // buff id -> the server's state of it
    double buff_drain_carry = 0.0;
    std::vector<String> echoes_unlocked;
    int echo_slots_available = 1;
    std::vector<String> echo_slots_equipped{"", ""};
    Dictionary echo_stacks;
    Dictionary echo_cooldowns;
    Dictionary echo_charged;

    // Working state of single echoes
    int parting_blow_window = 0;
    int stationary_ticks = 0;
    Dictionary consecutive_hits;
    int last_melee_target = -1;
    int last_spell_technique = -1;  // a SpellDB technique, -1 = none
    int spell_cast_count = 0;
    int wisp_bond_reactions_remaining = 0;
    int bounty_last_used_day = -1;
    bool ironclad_active = false;
    bool relentless_primed = false;
    bool parting_blow_primed = false;
    int grit_active_ticks = 0;
    bool executioner_primed = false;
    int war_rhythm_active_ticks = 0;
    bool bloodbound_primed = false;
    int immovable_active_ticks = 0;
    bool residual_spark_primed = false;
    int residual_spark_window = 0;
    bool wellspring_active = false;
    bool overcharge_primed = false;
    int flickerfield_active_ticks = 0;
    bool resonance_primed = false;
    bool spellsurge_primed = false;
    bool void_spell_primed = false;
    int patient_cast_casts_remaining = 0;
    bool keen_eye_active = false;
    bool twinhaul_primed = false;
    int still_waters_active_ticks = 0;
    int bounty_active_ticks = 0;

    // Player versus player
    bool is_skulled = false;
    int skull_ticks_remaining = 0;

    // Cooldowns, gathering and cooking
    int last_attack_tick = -4;
    int last_spell_tick = -4;
    int last_eat_tick = -4;
    int pickpocket_ready_tick = 0;
    bool pickpocket_failed = false;
    bool burnt_last_cook = false;

    // Raised by every XP, inventory or bank change made here; the server clears it on save.
    bool is_dirty = false;

    PlayerData();

    // Levels
    int get_skill_level(const String& skill) const;
    int get_mastery_level(const String& mastery) const;
    String get_mastery_rank(const String& mastery) const;
    void add_mastery_xp(const String& mastery, double amount);
    void add_xp(const String& skill, double amount);
    int get_combat_skill_level(const String& skill) const;
    int mastery_combat_level(const String& skill) const;
    int get_will_level() const;
    int get_highest_combat_level() const;
    int get_combat_level() const;
    int get_mastery_skill_level(const String& mastery) const;
    int get_guild_level(const String& guild) const;
    Dictionary combat_xp() const;                 // the combat entries of XpTotals
    Dictionary serialize_mastery_levels() const;  // MasteryLevels

    // Echoes, buffs, equipment
    bool has_echo_equipped(const String& echo_id) const;
    double get_buff_stat(const String& stat) const;
    int64_t get_equipment_bonus(const String& stat) const;

    // Inventory and bank. Every quantity must be at least 1; an operation that cannot be done
    // in full changes nothing.
    int get_free_slot() const;
    bool has_item(const String& item_id) const;
    int64_t count_item(const String& item_id) const;
    bool has_space_for(const String& item_id, int64_t quantity) const;
    bool add_to_inventory(const String& item_id, int64_t quantity);
    bool remove_from_inventory_slot(int slot, int64_t quantity);
    bool remove_item(const String& item_id, int64_t quantity);
    void add_to_bank(const String& item_id, int64_t quantity);
    bool remove_from_bank(const String& item_id, int64_t quantity);

    // Wire forms
    Array serialize_inventory() const;       // INVENTORY_SLOTS InventoryEntry values, nil when empty
    Dictionary serialize_equipment() const;  // EquipmentMap
    Array serialize_bank() const;            // ItemStackDict per row

private:
    static void _add_xp_to(Dictionary& table, const String& name, double amount);
    int _first_slot_of(const String& item_id) const;
    bool _space_for(const String& item_id, int64_t quantity, bool stackable) const;
};
