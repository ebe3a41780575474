// The game's quests and the rules that read them: may a quest start, has a state been
// reached, which quests an event moves on, and what the journal shows.
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"
#include "shared/quests/interact_place.h"
#include "shared/quests/journal_line.h"
#include "shared/quests/quest_definition.h"

// Objective id -> count for the current state of one quest, as the server sends it.
using QuestProgress = Dictionary;
// The caller's view of a character: quest id -> current state ("" = not started).
using QuestStateLookup = std::function<String(const String& quest_id)>;

class QuestDBTestScope;

class QuestDB {
public:
    static constexpr std::array<std::string_view, 11> EVENTS = {
        "talk_npc", "dialogue_end", "interact", "gather", "cook",   "eat",
        "craft",    "kill",         "buy",      "sell",   "deposit"};

    static const std::vector<QuestDefinition> QUESTS;
    static const std::vector<InteractPlace> INTERACT_PLACES;

    static std::vector<String> all_quest_ids();
    static bool has_quest(std::string_view quest_id);
    static const QuestDefinition& get_quest(std::string_view quest_id);
    static const std::vector<String>& get_states(std::string_view quest_id);
    static const std::vector<QuestObjective>& objectives_for(std::string_view quest_id,
                                                             std::string_view state);
    static bool objectives_done(std::string_view quest_id, std::string_view state,
                                const QuestProgress& progress);
    static bool has_reached(std::string_view quest_id, std::string_view needed_state,
                            std::string_view current_state);
    static bool can_start(std::string_view quest_id, const QuestStateLookup& state_of);
    static std::vector<String> quests_advanced_by(std::string_view event, std::string_view target,
                                                  const QuestStateLookup& state_of);
    static std::vector<JournalLine> journal_lines(std::string_view quest_id, std::string_view state,
                                                  const QuestProgress& progress);

private:
    friend class QuestDBTestScope;
    // Replaces QUESTS while it holds any quest; only QuestDBTestScope (tests) fills it.
    static std::vector<QuestDefinition> test_quests;

    static const std::vector<QuestDefinition>& _active();
    static const QuestDefinition* _find(std::string_view quest_id);
    static const QuestStep* _step(const QuestDefinition& quest, std::string_view state);
    static int _position(const QuestDefinition& quest, std::string_view state);
};
