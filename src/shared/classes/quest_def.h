// The server's record of one quest: its ordered states and its rewards.
#pragma once

#include <vector>

#include "platform/core/variant.h"

class QuestDef {
public:
    String id;
    String name;
    std::vector<String> states;
    Dictionary rewards;

    explicit QuestDef(String id_ = "", String name_ = "") : id(std::move(id_)), name(std::move(name_)) {}

    // The state after `current`; "" when `current` is the last one or not a state of this quest.
    String get_next_state(const String& current) const;
    // True when `current` is the last state.
    bool is_complete(const String& current) const;
};
