// Typed rows of the dialogue table: an NPC's default pages and its quest blocks, each naming
// what the NPC says in a quest state.
#pragma once

#include <vector>

#include "platform/core/variant.h"
#include "shared/dialogue/dialogue_line.h"

// What an NPC says in one quest state: fixed lines, lines split on one objective, or one of
// several variants.
struct DialogueNode {
    enum class Kind { LINES, SPLIT, VARIANTS };

    Kind kind = Kind::LINES;
    DialogueLines lines{};
    // SPLIT: `todo` until the objective is done, `done` afterwards.
    String objective{};
    DialogueLines todo{};
    DialogueLines done{};
    // VARIANTS: one is chosen by a variant index.
    std::vector<DialogueLines> variants{};
};

struct DialogueStateNode {
    String state{};
    DialogueNode node{};
};

struct DialogueBlock {
    String quest{};
    std::vector<DialogueStateNode> by_state{};
};

struct DialogueEntry {
    String id{};  // "" marks the empty row
    bool has_pages = false;
    DialogueLines pages{};                // spoken when no quest block applies
    std::vector<DialogueBlock> quests{};  // walked in order; the first that applies wins

    bool empty() const { return id.empty(); }
};
