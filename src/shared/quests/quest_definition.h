// Typed rows of the quest table: a quest's ordered states, its triggers, steps and objectives.
#pragma once

#include <utility>
#include <vector>

#include "platform/core/variant.h"

// An item and how many of it, as quests hand items in and out.
struct QuestItem {
    String item_id{};
    int quantity = 0;
};

// XP granted on completion to one skill or mastery.
struct QuestXp {
    String skill{};
    int xp = 0;
};

struct QuestRewards {
    std::vector<QuestXp> xp{};
    std::vector<QuestItem> items{};
};

// Another quest that must have reached `state` before this one may start.
struct QuestRequirement {
    String quest_id{};
    String state{};
};

// A state name that no longer exists and the state that now stands for it.
struct RetiredState {
    String state{};
    String now{};
};

// A game event that moves the quest on while its state is one of `from` ("" = not started).
struct QuestTrigger {
    String event{};
    String target{};
    std::vector<String> from{};
};

struct QuestObjective {
    String id{};
    String text{};
    String tip{};
    String event{};
    String target{};
    int count = 1;
    String after{};  // "" = available from the start of the step
    std::vector<QuestItem> hand_in{};
    std::vector<QuestItem> gives{};
    String regive_until{};
    String holding{};
    String without{};
};

struct QuestStep {
    String state{};
    String journal{};
    std::vector<QuestObjective> objectives{};
};

struct QuestDefinition {
    String id{};  // "" marks the empty row handed out for an unknown quest
    String name{};
    String start_hint{};
    std::vector<String> states{};  // ordered; the last is always "COMPLETE"
    bool auto_start = false;
    std::vector<QuestRequirement> requirements{};  // "requires" in the data; a C++ keyword
    QuestRewards rewards{};
    std::vector<RetiredState> retired_states{};
    std::vector<QuestTrigger> advance_on{};
    std::vector<QuestStep> steps{};

    bool empty() const { return id.empty(); }
};
