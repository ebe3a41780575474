// The sentence "Examine" shows for an NPC, an enemy, a gathering node or an item: a written
// one where there is one, otherwise one built from the name, so every examine has an answer.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "shared/examine_text.h"

class ExamineDB {
public:
    static const std::array<ExamineText, 31> NPCS;
    static const std::array<ExamineText, 19> ENEMIES;
    static const std::array<ExamineText, 16> RESOURCES;

    static std::string npc(std::string_view npc_id, std::string_view display_name = "");
    static std::string enemy(std::string_view enemy_type, std::string_view display_name = "");
    static std::string resource(std::string_view kind);
    static std::string item(std::string_view item_id);
};
