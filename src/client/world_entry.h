// The login payload (MSG_LOGIN_OK) read once into typed fields, each with its default, for
// the steps of world entry.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/variant.h"
#include "platform/core/vector2i.h"

struct WorldEntry {
    String zone = "town";
    Vector2i tile{32, 32};
    String username;
    int hp_current = 10;
    int hp_max = 10;
    int wp_current = 10;
    int wp_max = 10;
    String appearance;
    Dictionary skills;      // skill name -> total XP
    Dictionary mastery_xp;  // mastery name -> total XP
    Array inventory;        // InventoryEntry per slot
    Dictionary equipment;   // EquipmentMap
    int will_level = 1;
    Dictionary masteries;  // MasteryLevels
    // The string ids of "echoes_unlocked"; none when the payload carries no such list.
    std::optional<std::vector<String>> echoes_unlocked;

    static WorldEntry from_payload(const Dictionary& payload);
};
