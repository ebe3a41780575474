// Derived levels, bonus sums and the inventory and bank rules of the character record.
#include "shared/classes/player_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "shared/buff_db.h"
#include "shared/constants.h"
#include "shared/item_db.h"
#include "shared/mastery_db.h"
#include "shared/xp_table.h"

namespace {

constexpr int64_t INT64_TOP = std::numeric_limits<int64_t>::max();
constexpr int64_t INT64_BOTTOM = std::numeric_limits<int64_t>::min();

// Adds without wrapping. A sum can only overflow when both operands have the same sign, so the
// sign of b alone tells which bound was crossed.
int64_t saturating_add(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT64_TOP : INT64_BOTTOM;
    return out;
}

// Truncation toward zero of a value already known to be a number; the int64 range is
// clamped first because converting anything outside it is undefined.
int64_t truncate_clamped(double amount) {
    // The literal has no exact double and rounds up to 2^63, one past the largest int64, so the
    // comparison must be >= for 2^63 itself to be caught.
    if (amount >= 9223372036854775807.0) return INT64_TOP;  // 2^63
    if (amount <= -9223372036854775808.0) return INT64_BOTTOM;
    return static_cast<int64_t>(amount);
}

// Returns true when the quantity is refused, so callers leave early on true. The item rules below
// run it first; their later arithmetic, such as INT64_TOP - quantity, relies on a quantity of at
// least 1.
bool refuse_quantity(const String& what, int64_t quantity) {
    if (quantity >= 1) return false;
    log_warning("PlayerData",
                str_format("Refused quantity %lld of %s", static_cast<long long>(quantity), what.c_str()));
    return true;
}

const CombatSkillMasteries* find_combat_skill(std::string_view skill) {
    for (const CombatSkillMasteries& row : MasteryDB::COMBAT_SKILLS) {
        if (row.skill == skill) return &row;
    }
    return nullptr;
}

// The integer columns of a catalogue row that an equipment bonus can be asked for.
int64_t item_stat(const ItemDefinition& row, std::string_view key) {
    struct Column {
        std::string_view key;
        int ItemDefinition::*field;
    };
    // Only plain int columns fit this table, because a pointer to an int member cannot point at an
    // optional. The optional columns are tested by name below and count as 0 when the row lacks
    // them.
    static constexpr Column COLUMNS[] = {
        {"value", &ItemDefinition::value},
        {"attack_bonus", &ItemDefinition::attack_bonus},
        {"strength_bonus", &ItemDefinition::strength_bonus},
        {"defence_bonus", &ItemDefinition::defence_bonus},
        {"ranged_bonus", &ItemDefinition::ranged_bonus},
        {"magic_bonus", &ItemDefinition::magic_bonus},
        {"req_level", &ItemDefinition::req_level},
    };
    for (const Column& c : COLUMNS) {
        if (c.key == key) return row.*c.field;
    }
    if (key == "heal_hp") return row.heal_hp.value_or(0);
    if (key == "attack_speed") return row.attack_speed.value_or(0);
    if (key == "attack_range") return row.attack_range.value_or(0);
    if (key == "ranged_strength") return row.ranged_strength.value_or(0);
    // An unknown key adds nothing to a bonus sum and is not logged.
    return 0;
}

}  // namespace

// Seeds every skill, mastery and equipment name up front. The XP methods treat a name missing from
// these maps as unknown and refuse it, so a new skill or mastery must get its entry here before it
// can earn XP.
PlayerData::PlayerData() : tile(Constants::RESPAWN_TILE) {
    skills["hitpoints"] = Constants::HITPOINTS_START_XP;
    skills["melee"] = Constants::COMBAT_SKILL_START_XP;
    skills["archery"] = Constants::COMBAT_SKILL_START_XP;
    skills["will"] = Constants::COMBAT_SKILL_START_XP;
    for (std::string_view mastery : MasteryDB::ALL_MASTERIES) mastery_xp[mastery] = 0;
    inventory.assign(Constants::INVENTORY_SLOTS, std::nullopt);
    for (const char* slot : EQUIPMENT_SLOTS) equipment[slot] = "";
}

// ---- Levels ---------------------------------------------------------------------------------

int PlayerData::get_skill_level(const String& skill) const {
    if (!skills.has(skill)) {
        log_error("PlayerData", str_format("Unknown skill: %s", skill.c_str()));
        return 1;
    }
    // Levels are worked out from total XP on each call and not stored, so there is no second value
    // to keep in step when XP changes.
    return XPTable::get_level(skills.get_int(skill, 0));
}

int PlayerData::get_mastery_level(const String& mastery) const {
    if (!mastery_xp.has(mastery)) {
        log_error("PlayerData", str_format("Unknown mastery: %s", mastery.c_str()));
        return 1;
    }
    return XPTable::get_mastery_level(mastery_xp.get_int(mastery, 0));
}

String PlayerData::get_mastery_rank(const String& mastery) const {
    return String(MasteryDB::get_rank(get_mastery_level(mastery)));
}

// Adds the whole part of an amount to one entry: 12.9 adds 12, and 0.7 adds nothing because
// fractions are not carried over. Callers check the name first, since writing through table[name]
// would create an entry for an unknown one.
void PlayerData::_add_xp_to(Dictionary& table, const String& name, double amount) {
    // NaN has to be stopped here: it fails both range comparisons in truncate_clamped and would
    // reach an undefined conversion.
    if (std::isnan(amount)) {
        log_warning("PlayerData",
                    str_format("Ignored an XP amount that is not a number for %s", name.c_str()));
        return;
    }
    table[name] = saturating_add(table.get_int(name, 0), truncate_clamped(amount));
}

void PlayerData::add_mastery_xp(const String& mastery, double amount) {
    if (!mastery_xp.has(mastery)) {
        log_error("PlayerData", str_format("Unknown mastery: %s", mastery.c_str()));
        return;
    }
    _add_xp_to(mastery_xp, mastery, amount);
    is_dirty = true;
}

void PlayerData::add_xp(const String& skill, double amount) {
    if (!skills.has(skill)) {
        log_error("PlayerData", str_format("Unknown skill: %s", skill.c_str()));
        return;
    }
    _add_xp_to(skills, skill, amount);
    is_dirty = true;
}

// Accepts only names in the combat skill table, then reads the level from the skill's own XP.
// mastery_combat_level instead derives a level for the same skill from its masteries, so the two
// can differ.
int PlayerData::get_combat_skill_level(const String& skill) const {
    if (!find_combat_skill(skill)) {
        log_error("PlayerData", str_format("Unknown combat skill: %s", skill.c_str()));
        return 1;
    }
    return get_skill_level(skill);
}

int PlayerData::mastery_combat_level(const String& skill) const {
    const CombatSkillMasteries* row = find_combat_skill(skill);
    if (!row) {
        log_error("PlayerData", str_format("Unknown combat skill: %s", skill.c_str()));
        return 1;
    }
    // Collects the level of each mastery listed for the skill and leaves the rule for combining
    // them to derive_level, which get_guild_level uses as well.
    std::vector<int> levels;
    for (std::string_view mastery : row->masteries) levels.push_back(get_mastery_level(String(mastery)));
    return MasteryDB::derive_level(levels);
}

int PlayerData::get_will_level() const {
    return get_combat_skill_level("will");
}

int PlayerData::get_highest_combat_level() const {
    return std::max({get_skill_level("melee"), get_skill_level("archery"), get_skill_level("will")});
}

// The mean of the four levels, rounded down by integer division: 10, 11, 12 and 14 sum to 47 and
// give 11.
int PlayerData::get_combat_level() const {
    return (get_skill_level("melee") + get_skill_level("archery") + get_skill_level("will") +
            get_skill_level("hitpoints")) /
           4;
}

int PlayerData::get_mastery_skill_level(const String& mastery) const {
    return MasteryDB::mastery_to_skill_level(get_mastery_level(mastery));
}

int PlayerData::get_guild_level(const String& guild) const {
    for (const GuildDefinition& row : MasteryDB::GUILDS) {
        // Ids are compared row by row, and the first match returns from inside the loop, so the
        // error below is reached only when no guild matched.
        if (row.id != guild) continue;
        std::vector<int> levels;
        for (std::string_view mastery : row.masteries) levels.push_back(get_mastery_level(String(mastery)));
        return MasteryDB::derive_level(levels);
    }
    log_error("PlayerData", str_format("Unknown guild: %s", guild.c_str()));
    return 1;
}

Dictionary PlayerData::combat_xp() const {
    Dictionary out;
    for (const CombatSkillMasteries& row : MasteryDB::COMBAT_SKILLS)
        out[row.skill] = skills.get_int(row.skill, 0);
    return out;
}

Dictionary PlayerData::serialize_mastery_levels() const {
    Dictionary out;
    for (const auto& [key, xp] : mastery_xp) out[key] = XPTable::get_mastery_level(xp.as_int(0));
    return out;
}

// ---- Echoes, buffs, equipment -----------------------------------------------------------------

bool PlayerData::has_echo_equipped(const String& echo_id) const {
    // Only the unlocked slots count: with 1 available and 2 entries, an echo in the second entry
    // is not found. The count is raised to 0 before the cast because a negative int would become a
    // huge size_t, and the list's length caps it so the loop stays in bounds.
    const size_t usable =
        std::min<size_t>(static_cast<size_t>(std::max(echo_slots_available, 0)), echo_slots_equipped.size());
    for (size_t i = 0; i < usable; ++i) {
        if (echo_slots_equipped[i] == echo_id) return true;
    }
    return false;
}

double PlayerData::get_buff_stat(const String& stat) const {
    double total = 0.0;
    // Only the buff id matters to the sum; the state stored beside it is not read. A buff
    // therefore counts for as long as its entry is in the map, whatever that state says.
    for (const auto& [buff_id, state] : active_buffs) {
        total += BuffDB::get_buff(buff_id.as_string()).stat(stat);
    }
    return total;
}

int64_t PlayerData::get_equipment_bonus(const String& stat) const {
    int64_t total = 0;
    for (const auto& [slot, item] : equipment) {
        const String& item_id = item.as_string();
        // Empty slots hold "", so they are skipped before the catalogue is asked about them.
        if (item_id.empty()) continue;
        total = saturating_add(total, item_stat(ItemDB::get_item(item_id), stat));
    }
    return total;
}

// ---- Inventory and bank ----------------------------------------------------------------------

int PlayerData::get_free_slot() const {
    // Lowest index first, so new items fill the earliest gap. The -1 for a full inventory must be
    // ruled out before the result is used as an index.
    for (size_t i = 0; i < inventory.size(); ++i) {
        if (!inventory[i]) return static_cast<int>(i);
    }
    return -1;
}

int PlayerData::_first_slot_of(const String& item_id) const {
    for (size_t i = 0; i < inventory.size(); ++i) {
        if (inventory[i] && inventory[i]->item_id == item_id) return static_cast<int>(i);
    }
    return -1;
}

bool PlayerData::has_item(const String& item_id) const {
    return _first_slot_of(item_id) >= 0;
}

int64_t PlayerData::count_item(const String& item_id) const {
    int64_t total = 0;
    for (const auto& stack : inventory) {
        if (stack && stack->item_id == item_id) total = saturating_add(total, stack->quantity);
    }
    return total;
}

bool PlayerData::has_space_for(const String& item_id, int64_t quantity) const {
    if (refuse_quantity(item_id, quantity)) return false;
    return _space_for(item_id, quantity, ItemDB::is_stackable(item_id));
}

// Expects a quantity already checked to be at least 1. A stackable item needs room in its existing
// stack or, failing that, one free slot; any other item needs one free slot per unit.
bool PlayerData::_space_for(const String& item_id, int64_t quantity, bool stackable) const {
    if (stackable) {
        const int slot = _first_slot_of(item_id);
        if (slot >= 0) return inventory[static_cast<size_t>(slot)]->quantity <= INT64_TOP - quantity;
        return get_free_slot() >= 0;
    }
    int64_t free = 0;
    for (const auto& stack : inventory) {
        // The count rises only on empty slots and the scan stops once there are enough. Asking for
        // 3 with 2 slots free runs to the end and gives false.
        if (!stack && ++free >= quantity) return true;
    }
    return false;
}

bool PlayerData::add_to_inventory(const String& item_id, int64_t quantity) {
    if (refuse_quantity(item_id, quantity)) return false;
    // Asked once: an unknown id logs on every lookup.
    const bool stackable = ItemDB::is_stackable(item_id);
    // Everything is decided before the first write, which keeps the add all-or-nothing. It also
    // guarantees that the sum below cannot overflow and that get_free_slot does not return -1 in
    // either branch.
    if (!_space_for(item_id, quantity, stackable)) return false;
    if (stackable) {
        const int slot = _first_slot_of(item_id);
        if (slot >= 0) {
            inventory[static_cast<size_t>(slot)]->quantity += quantity;
        } else {
            inventory[static_cast<size_t>(get_free_slot())] = ItemStack(item_id, quantity);
        }
    } else {
        for (int64_t i = 0; i < quantity; ++i)
            inventory[static_cast<size_t>(get_free_slot())] = ItemStack(item_id, 1);
    }
    is_dirty = true;
    return true;
}

bool PlayerData::remove_from_inventory_slot(int slot, int64_t quantity) {
    // Tests the vector's real size as well as the fixed slot count, because the inventory is a
    // public member that other code can resize.
    if (slot < 0 || slot >= Constants::INVENTORY_SLOTS || static_cast<size_t>(slot) >= inventory.size())
        return false;
    auto& stack = inventory[static_cast<size_t>(slot)];
    // The slot may be empty at this point, so the warning falls back to the slot number as its
    // label. Emptiness itself is tested only afterwards.
    if (refuse_quantity(stack ? stack->item_id : String("slot ") + std::to_string(slot), quantity))
        return false;
    if (!stack || stack->quantity < quantity) return false;
    stack->quantity -= quantity;
    // A stack that reaches 0 must become an empty slot, since get_free_slot looks only at whether
    // a stack is present and would treat a zero stack as occupied.
    if (stack->quantity == 0) stack.reset();
    is_dirty = true;
    return true;
}

bool PlayerData::remove_item(const String& item_id, int64_t quantity) {
    if (refuse_quantity(item_id, quantity)) return false;
    // Comparing with the total first means the loop can always take the full amount and never
    // stops halfway. With stacks of 2 and 5, removing 4 empties the first and leaves 3 in the
    // second.
    if (count_item(item_id) < quantity) return false;
    int64_t remaining = quantity;
    for (auto& stack : inventory) {
        if (remaining == 0) break;
        if (!stack || stack->item_id != item_id) continue;
        const int64_t take = std::min(stack->quantity, remaining);
        stack->quantity -= take;
        remaining -= take;
        if (stack->quantity == 0) stack.reset();
    }
    is_dirty = true;
    return true;
}

void PlayerData::add_to_bank(const String& item_id, int64_t quantity) {
    if (refuse_quantity(item_id, quantity)) return;
    // Only stackable items merge into an existing row. Any other item gets a new row for each
    // deposit, holding the whole quantity, so one item id may appear in several rows.
    if (ItemDB::is_stackable(item_id)) {
        for (ItemStack& row : bank) {
            if (row.item_id != item_id) continue;
            // Compares by subtraction because adding first could overflow. A row without enough
            // room is left as it was.
            if (row.quantity > INT64_TOP - quantity) {
                log_warning("PlayerData", str_format("Bank row of %s is full", item_id.c_str()));
                return;
            }
            row.quantity += quantity;
            is_dirty = true;
            return;
        }
    }
    bank.emplace_back(item_id, quantity);
    is_dirty = true;
}

bool PlayerData::remove_from_bank(const String& item_id, int64_t quantity) {
    if (refuse_quantity(item_id, quantity)) return false;
    for (auto it = bank.begin(); it != bank.end(); ++it) {
        if (it->item_id != item_id) continue;
        if (it->quantity < quantity) return false;
        it->quantity -= quantity;
        // Erasing invalidates the iterator, which is harmless only because the method returns
        // without advancing it.
        if (it->quantity == 0) bank.erase(it);
        is_dirty = true;
        return true;
    }
    return false;
}

// ---- Wire forms ------------------------------------------------------------------------------

Array PlayerData::serialize_inventory() const {
    Array out;
    // The array has its full length from the start, so index and slot number agree and empty slots
    // stay nil. Filling stops at the shorter of the two lengths if the inventory differs in size.
    out.resize(Constants::INVENTORY_SLOTS);  // nil = empty slot
    const size_t filled = std::min(inventory.size(), static_cast<size_t>(Constants::INVENTORY_SLOTS));
    for (size_t i = 0; i < filled; ++i) {
        if (!inventory[i]) continue;
        Dictionary entry;
        entry["slot"] = static_cast<int64_t>(i);
        entry["item_id"] = inventory[i]->item_id;
        entry["quantity"] = inventory[i]->quantity;
        out[i] = std::move(entry);
    }
    return out;
}

Dictionary PlayerData::serialize_equipment() const {
    return equipment;
}

Array PlayerData::serialize_bank() const {
    Array out;
    out.reserve(bank.size());
    for (const ItemStack& row : bank) out.push_back(row.to_dict());
    return out;
}
