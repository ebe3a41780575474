// State walk of a quest definition.
#include "shared/classes/quest_def.h"

#include "platform/core/log.h"

String QuestDef::get_next_state(const String& current) const {
    // Written as i + 1 < size because size() - 1 would wrap around on an empty list. The last
    // state is left out, having no successor.
    for (size_t i = 0; i + 1 < states.size(); ++i) {
        if (states[i] == current) return states[i + 1];
    }
    return "";
}

bool QuestDef::is_complete(const String& current) const {
    // Calling back() on an empty vector is undefined, so a quest without states is reported and
    // counts as not complete.
    if (states.empty()) {
        log_error("QuestDef", str_format("Quest '%s' has no states defined.", id.c_str()));
        return false;
    }
    return current == states.back();
}
