// What each NPC says, and the rule that picks an NPC's pages for a player from that player's
// quest states and objective progress.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "shared/dialogue/dialogue_entry.h"
#include "shared/quests/quest_db.h"

// The caller's view of a character: quest id -> that quest's progress.
using QuestProgressLookup = std::function<QuestProgress(const String& quest_id)>;

class DialogueDB {
public:
    static const DialogueLines FORK_LINES;
    static const DialogueLines WISP_LINES;
    static const std::vector<DialogueEntry> NPCS;

    static bool has_npc(std::string_view npc_id);
    static const std::vector<DialogueBlock>& quest_blocks(std::string_view npc_id);
    static String quest_for(std::string_view npc_id);
    static const DialogueLines& pages_for(std::string_view npc_id, std::string_view quest_state,
                                          const QuestProgress& progress = QuestProgress());
    static const DialogueLines& pages_for_player(std::string_view npc_id, const QuestStateLookup& state_of,
                                                 const QuestProgressLookup& progress_of,
                                                 int variant_index = 0);
    static int variant_count(std::string_view npc_id, std::string_view quest_id, std::string_view state);
    static std::vector<std::reference_wrapper<const DialogueLines>> all_page_groups(std::string_view npc_id);
    // The lines of one state node of a block: fixed lines, the side of a split, or a variant.
    static const DialogueLines& node_lines(const DialogueBlock& block, const DialogueStateNode& state_node,
                                           const QuestProgress& progress, int variant_index);

private:
    static const DialogueEntry* _find(std::string_view npc_id);
    static const DialogueStateNode* _node(const DialogueBlock& block, std::string_view state);
};
