// One page of NPC talk, and the ordered list of pages an NPC speaks in one go.
#pragma once

#include <vector>

#include "platform/core/variant.h"

struct DialogueLine {
    String speaker{};  // "" = narration
    String text{};
    String effect{};  // a named effect the client plays with the page; "" = none

    bool operator==(const DialogueLine&) const = default;
};

using DialogueLines = std::vector<DialogueLine>;
