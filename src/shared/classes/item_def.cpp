// Copying a catalogue row into the typed server record.
#include "shared/classes/item_def.h"

#include "platform/core/log.h"
#include "shared/item_db.h"

// Looks the id up once and copies the row field by field into strings and integers the record
// owns, so it does not lean on the catalogue's views afterwards.
std::optional<ItemDef> ItemDef::from_id(std::string_view item_id) {
    const ItemDefinition& row = ItemDB::get_item(item_id);
    // An empty row is how the catalogue lookup reports an unknown id here, so this test must come
    // before any copying.
    if (row.empty()) {
        log_error("ItemDef", str_format("Item not found in ItemDB: %.*s", static_cast<int>(item_id.size()),
                                        item_id.data()));
        return std::nullopt;
    }
    ItemDef def;
    def.id = String(row.id);
    def.name = String(row.name);
    def.type = row.type;
    def.stackable = row.stackable;
    def.value = row.value;
    // A row with no healing value and one with an explicit 0 both end up as 0 in the record.
    def.heal_hp = row.heal_hp.value_or(0);
    def.attack_bonus = row.attack_bonus;
    def.strength_bonus = row.strength_bonus;
    def.defence_bonus = row.defence_bonus;
    def.ranged_bonus = row.ranged_bonus;
    def.magic_bonus = row.magic_bonus;
    def.req_level = row.req_level;
    def.req_mastery = String(row.req_mastery);
    return def;
}
