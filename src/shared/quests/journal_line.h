// One line of a quest's journal view, as the journal and the tracker draw it.
#pragma once

#include "platform/core/variant.h"

struct JournalLine {
    enum class Kind { HINT, JOURNAL, OBJECTIVE, COMPLETE };

    String text;
    bool done = false;
    Kind kind = Kind::JOURNAL;
    // Only objective lines carry these two.
    String tip;
    bool available = true;

    bool operator==(const JournalLine&) const = default;
};
