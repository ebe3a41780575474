// Dialogue table: which pages each NPC speaks for a player's quest states and progress.
#include "shared/dialogue/dialogue_db.h"

#include <gtest/gtest.h>

#include <map>

#include "support/log_capture.h"

namespace {

// Stands in for one player's quest record: state and objective progress, both keyed by quest id.
// Tests fill the maps, then pass state_of() and progress_of() to DialogueDB::pages_for_player and
// usually check the result by address against node_of() or pages_of(), so equal text from another
// node does not pass. Both lookups hold a pointer to this object: the Player must outlive them,
// and later edits to the maps show through.
struct Player {
    std::map<String, String> states;
    std::map<String, Dictionary> progress;

    // A quest without an entry reads as the empty string, the state of a quest not yet started.
    // operator[] would not do here, as it inserts and cannot be called on a const map.
    QuestStateLookup state_of() const {
        return [this](const String& quest) {
            const auto it = states.find(quest);
            return it == states.end() ? String() : it->second;
        };
    }
    QuestProgressLookup progress_of() const {
        return [this](const String& quest) {
            const auto it = progress.find(quest);
            return it == progress.end() ? Dictionary() : it->second;
        };
    }
};

// Walks the blocks in table order and returns the first node matching both quest and state. The
// reference leads into the table itself; returning a copy would break the tests that compare
// addresses.
const DialogueNode& node_of(std::string_view npc, std::string_view quest, std::string_view state) {
    for (const DialogueBlock& block : DialogueDB::quest_blocks(npc)) {
        if (block.quest != quest) continue;
        for (const DialogueStateNode& state_node : block.by_state) {
            if (state_node.state == state) return state_node.node;
        }
    }
    // ADD_FAILURE marks the test failed but does not return, so the function still needs an object
    // to refer to. It is static so that the reference outlives the call.
    static const DialogueNode none;
    ADD_FAILURE() << "no node " << npc << " " << quest << " " << state;
    return none;
}

// Default pages, spoken when no quest node applies. An NPC without defaults yields its own empty
// list and an unknown id the static one; neither reports a failure.
const DialogueLines& pages_of(std::string_view npc) {
    for (const DialogueEntry& entry : DialogueDB::NPCS) {
        if (entry.id == npc) return entry.pages;
    }
    static const DialogueLines none;
    return none;
}

}  // namespace

// Pins the table row by row and in order. Block order matters because the walk over an NPC's
// blocks takes the first one with a matching node: swapping Garrow's sealed workings and
// apprentice blocks would change what he says while both quests are running.
TEST(DialogueDB, HoldsEveryNpcWithItsBlocksInOrder) {
    using States = std::vector<String>;
    const struct {
        const char* id;
        const char* speaker;
        bool has_pages;
        std::vector<std::pair<String, States>> blocks;
    } cases[] = {
        {"elder",
         "Elder",
         false,
         {{"sealed_workings", {"COMPLETE"}},
          {"the_awakening", {"ARRIVAL", "PREPARATIONS", "DUSK", "MORNING", "COMPLETE"}}}},
        {"fishing_tutor", "Cael", true, {{"the_awakening", {"PREPARATIONS"}}}},
        {"mara",
         "Mara",
         true,
         {{"sealed_workings",
           {"THE_FORK", "THE_DESERTER", "WARD_SONG", "WORKINGS", "THE_VAULT", "THE_WATCHER", "COMPLETE"}},
          {"the_awakening", {"PREPARATIONS"}}}},
        {"shopkeeper", "Tobin", true, {}},
        {"banker", "Aldous", true, {}},
        {"innkeeper", "Hettie", true, {{"the_awakening", {"PREPARATIONS"}}}},
        {"old_moss", "Old Moss", true, {{"the_awakening", {"PREPARATIONS"}}}},
        {"farmer", "Farmer Brom", true, {{"the_awakening", {"PREPARATIONS"}}}},
        {"miller", "Miller Hob", true, {}},
        {"sable", "Sable", true, {{"sealed_workings", {"COMPLETE"}}, {"the_awakening", {"MORNING"}}}},
        {"cf_smith",
         "Garrow",
         true,
         {{"the_awakening", {"PREPARATIONS"}},
          {"sealed_workings", {"THE_DESERTER"}},
          {"garrows_apprentice", {"ORE", "FORGE", "COMPLETE"}}}},
        {"cf_burner", "Ashling", true, {{"sealed_workings", {"RUMOURS"}}}},
        {"cf_miner", "Dunn", true, {}},
        {"cf_miner_wren",
         "Wren",
         true,
         {{"sealed_workings", {"RUMOURS", "THE_SEAL", "THE_FORK", "THE_DESERTER", "WARD_SONG", "WORKINGS"}}}},
        {"vo_gate_warden", "Gate Warden", true, {}},
        {"idris",
         "Idris",
         true,
         {{"sealed_workings",
           {"THE_DESERTER", "WARD_SONG", "WORKINGS", "THE_VAULT", "THE_WATCHER", "COMPLETE"}}}},
        {"gate_sergeant", "Sergeant Bram", true, {}},
        {"town_crier", "Town Crier", true, {}},
        {"citizen", "Citizen", true, {}},
        {"kf_banker", "Banker Oswin", true, {}},
        {"kf_innkeeper", "Martha Crane", true, {}},
        {"kf_hall_warden", "Hall Warden Crabbe", true, {}},
        {"kf_produce_seller", "Greengrocer Pell", true, {}},
        {"kf_baker", "Baker Hanne", true, {}},
        {"kf_fishmonger", "Fishmonger Dace", true, {}},
        {"kf_butcher", "Butcher Gorse", true, {}},
        {"kf_ironmonger", "Ironmonger Tamsin", true, {}},
        {"kf_herbalist", "Old Nettle", true, {}},
        {"kf_tanner", "Wat", true, {}},
        {"kf_draper", "Draper Ysolde", true, {}},
        {"villager", "Villager", true, {}},
    };
    // Fatal on a mismatch, since the loop below uses one index for both arrays.
    ASSERT_EQ(DialogueDB::NPCS.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const DialogueEntry& entry = DialogueDB::NPCS[i];
        EXPECT_EQ(entry.id, cases[i].id);
        EXPECT_TRUE(DialogueDB::has_npc(cases[i].id));
        EXPECT_EQ(entry.has_pages, cases[i].has_pages) << entry.id;
        EXPECT_EQ(entry.pages.empty(), !cases[i].has_pages) << entry.id;
        ASSERT_EQ(entry.quests.size(), cases[i].blocks.size()) << entry.id;
        for (size_t b = 0; b < entry.quests.size(); ++b) {
            EXPECT_EQ(entry.quests[b].quest, cases[i].blocks[b].first) << entry.id;
            // Collected in table order, so the comparison catches a reordered state as well as a
            // missing one.
            States states;
            for (const DialogueStateNode& state_node : entry.quests[b].by_state)
                states.push_back(state_node.state);
            EXPECT_EQ(states, cases[i].blocks[b].second) << entry.id;
        }
        // Every page has text and is spoken by the NPC, by narration, or (Idris) as the hermit.
        for (const DialogueLines& group : DialogueDB::all_page_groups(entry.id)) {
            EXPECT_FALSE(group.empty()) << entry.id;
            for (const DialogueLine& line : group) {
                EXPECT_FALSE(line.text.empty()) << entry.id;
                const bool hermit = entry.id == "idris" && line.speaker == "Hermit";
                EXPECT_TRUE(line.speaker == cases[i].speaker || line.speaker.empty() || hermit)
                    << entry.id << ": " << line.speaker;
            }
        }
    }
}

TEST(DialogueDB, PagesChosenForEachAwakeningStateOfTheElder) {
    const QuestProgress cradle_done{{"cradle", 1}};
    const struct {
        const char* state;
        Dictionary progress;
        const DialogueLines* expected;
    } cases[] = {
        {"ARRIVAL", {}, &node_of("elder", "the_awakening", "ARRIVAL").lines},
        {"PREPARATIONS", {}, &node_of("elder", "the_awakening", "PREPARATIONS").todo},
        {"PREPARATIONS", cradle_done, &node_of("elder", "the_awakening", "PREPARATIONS").done},
        {"DUSK", {}, &node_of("elder", "the_awakening", "DUSK").lines},
        {"MORNING", {}, &node_of("elder", "the_awakening", "MORNING").lines},
        {"COMPLETE", {}, &node_of("elder", "the_awakening", "COMPLETE").lines},
    };
    for (const auto& c : cases) {
        Player player;
        player.states["the_awakening"] = c.state;
        player.progress["the_awakening"] = c.progress;
        // The lookups are temporaries that die with this statement. The result stays valid because
        // it refers to the table, not to the player.
        const DialogueLines& pages =
            DialogueDB::pages_for_player("elder", player.state_of(), player.progress_of());
        EXPECT_EQ(&pages, c.expected) << c.state;
        // Needed beside the address check, which would also pass for a node whose list is empty.
        EXPECT_FALSE(pages.empty()) << c.state;
    }
    // No node in BONFIRE, and the elder has no default pages.
    Player at_fire;
    at_fire.states["the_awakening"] = "BONFIRE";
    EXPECT_TRUE(DialogueDB::pages_for_player("elder", at_fire.state_of(), at_fire.progress_of()).empty());
    // Both quests complete: the sealed workings block comes first.
    Player done;
    // Both blocks have a COMPLETE node, so block order alone decides here.
    done.states = {{"the_awakening", "COMPLETE"}, {"sealed_workings", "COMPLETE"}};
    EXPECT_EQ(&DialogueDB::pages_for_player("elder", done.state_of(), done.progress_of()),
              &node_of("elder", "sealed_workings", "COMPLETE").lines);
}

TEST(DialogueDB, SplitsFollowTheirObjectiveProgress) {
    const struct {
        const char* npc;
        const char* objective;
        int need;
    } cases[] = {
        {"farmer", "potatoes", 1}, {"fishing_tutor", "rod", 1}, {"mara", "stack", 1},
        {"innkeeper", "feast", 1}, {"old_moss", "rats", 3},     {"cf_smith", "package", 1},
        {"elder", "cradle", 1},
    };
    for (const auto& c : cases) {
        const DialogueNode& node = node_of(c.npc, "the_awakening", "PREPARATIONS");
        ASSERT_EQ(node.kind, DialogueNode::Kind::SPLIT) << c.npc;
        EXPECT_EQ(node.objective, c.objective);
        Player player;
        player.states["the_awakening"] = "PREPARATIONS";
        for (const int count : {-1, 0, c.need - 1, c.need, c.need + 4}) {
            player.progress["the_awakening"] = Dictionary{{c.objective, count}};
            const DialogueLines& pages =
                DialogueDB::pages_for_player(c.npc, player.state_of(), player.progress_of());
            EXPECT_EQ(&pages, count >= c.need ? &node.done : &node.todo) << c.npc << " " << count;
        }
    }
}

// The walk passes over a block whose quest cannot start yet, takes the first remaining block with
// a node for its quest's current state, and falls back to the default pages when none has one.
// Each step below lets a different part of that order decide.
TEST(DialogueDB, BlocksOfQuestsThatCannotStartAreSkipped) {
    // Mara's first block is the sealed workings, which cannot start before the awakening ends.
    Player preparing;
    preparing.states["the_awakening"] = "PREPARATIONS";
    EXPECT_EQ(&DialogueDB::pages_for_player("mara", preparing.state_of(), preparing.progress_of()),
              &node_of("mara", "the_awakening", "PREPARATIONS").todo);
    // Once it can start but has not, it has no node for "" and the walk goes on to the defaults.
    Player free;
    free.states["the_awakening"] = "COMPLETE";
    // Her awakening block has no COMPLETE node either, so neither block answers.
    EXPECT_EQ(&DialogueDB::pages_for_player("mara", free.state_of(), free.progress_of()), &pages_of("mara"));
    // Garrow: the apprentice block comes after the sealed workings one.
    Player apprentice;
    apprentice.states = {{"the_awakening", "COMPLETE"}, {"garrows_apprentice", "FORGE"}};
    // Garrow's awakening block has no COMPLETE node and the sealed workings state is still empty,
    // so the walk reaches his third block.
    EXPECT_EQ(&DialogueDB::pages_for_player("cf_smith", apprentice.state_of(), apprentice.progress_of()),
              &node_of("cf_smith", "garrows_apprentice", "FORGE").lines);
    apprentice.states["sealed_workings"] = "THE_DESERTER";
    // The apprentice quest is still at FORGE, but the sealed workings block now matches and stands
    // earlier.
    EXPECT_EQ(&DialogueDB::pages_for_player("cf_smith", apprentice.state_of(), apprentice.progress_of()),
              &node_of("cf_smith", "sealed_workings", "THE_DESERTER").lines);
}

// These checks compare contents, not addresses, so a node may hold its own copy of the shared
// lines.
TEST(DialogueDB, MaraSpeaksTheSharedLinesInTheirStates) {
    // Fixed sizes also keep the comparisons below from passing on two empty lists.
    ASSERT_EQ(DialogueDB::FORK_LINES.size(), 4u);
    ASSERT_EQ(DialogueDB::WISP_LINES.size(), 5u);
    for (const char* state : {"THE_FORK", "THE_DESERTER"}) {
        EXPECT_EQ(node_of("mara", "sealed_workings", state).lines, DialogueDB::FORK_LINES) << state;
    }
    for (const char* state : {"WARD_SONG", "WORKINGS", "THE_VAULT", "THE_WATCHER"}) {
        EXPECT_EQ(node_of("mara", "sealed_workings", state).lines, DialogueDB::WISP_LINES) << state;
    }
    EXPECT_NE(node_of("mara", "sealed_workings", "COMPLETE").lines, DialogueDB::WISP_LINES);
}

// The ring effect must sit on the first line of this node and nowhere else. The loops count lines
// with an effect over each NPC's page groups; a total of 1, together with the check on lines[0],
// rules out a second one.
TEST(DialogueDB, GarrowsForkLineCarriesTheRingEffect) {
    const DialogueLines& lines = node_of("cf_smith", "sealed_workings", "THE_DESERTER").lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].speaker, "");
    EXPECT_EQ(lines[0].effect, "fork_ring");
    size_t effects = 0;
    for (const DialogueEntry& entry : DialogueDB::NPCS) {
        for (const DialogueLines& group : DialogueDB::all_page_groups(entry.id)) {
            for (const DialogueLine& line : group) effects += line.effect.empty() ? 0 : 1;
        }
    }
    EXPECT_EQ(effects, 1u);
    // Idris is the hermit until he owns his name.
    const DialogueLines& idris = node_of("idris", "sealed_workings", "THE_DESERTER").lines;
    EXPECT_EQ(idris.front().speaker, "Hermit");
    EXPECT_EQ(idris.back().speaker, "Idris");
    EXPECT_EQ(pages_of("idris").front().speaker, "Hermit");
}

TEST(DialogueDB, SableRotatesThroughFiveVariants) {
    // The count is 5 for the variant node and 1 for a node with plain lines. It is also 1 for
    // DUSK, where Sable has the quest block but no node, and 0 when the NPC has no such block or
    // is unknown.
    EXPECT_EQ(DialogueDB::variant_count("sable", "sealed_workings", "COMPLETE"), 5);
    EXPECT_EQ(DialogueDB::variant_count("sable", "the_awakening", "MORNING"), 1);
    EXPECT_EQ(DialogueDB::variant_count("sable", "the_awakening", "DUSK"), 1);
    EXPECT_EQ(DialogueDB::variant_count("sable", "garrows_apprentice", "ORE"), 0);
    EXPECT_EQ(DialogueDB::variant_count("nobody", "sealed_workings", "COMPLETE"), 0);
    const DialogueNode& node = node_of("sable", "sealed_workings", "COMPLETE");
    Player done;
    done.states = {{"the_awakening", "COMPLETE"}, {"sealed_workings", "COMPLETE"}};
    const struct {
        // Any index is accepted and wraps to the non-negative remainder after division by 5. So 7
        // gives 2 and 1000001 gives 1, while -1 and -6 both give 4, where the bare C++ % operator
        // would yield -1.
        int index;
        size_t variant;
    } cases[] = {{0, 0}, {1, 1}, {4, 4}, {5, 0}, {7, 2}, {-1, 4}, {-6, 4}, {-5, 0}, {1000001, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(&DialogueDB::pages_for_player("sable", done.state_of(), done.progress_of(), c.index),
                  &node.variants[c.variant])
            << c.index;
    }
    // Before the sealed workings are done the variant index plays no part.
    Player morning;
    morning.states["the_awakening"] = "MORNING";
    EXPECT_EQ(&DialogueDB::pages_for_player("sable", morning.state_of(), morning.progress_of(), 3),
              &node_of("sable", "the_awakening", "MORNING").lines);
}

// Calls node_lines directly with a hand-built block. Wrapping an index by a variant count of 0
// would divide by zero, so the empty set has to be caught first; the result is an empty list and
// an error naming the quest and state.
TEST(DialogueDB, EmptyVariantSetGivesNoPagesAndLogs) {
    DialogueBlock block{"sealed_workings", {{"COMPLETE", {}}}};
    block.by_state[0].node.kind = DialogueNode::Kind::VARIANTS;
    LogCapture logs;
    EXPECT_TRUE(DialogueDB::node_lines(block, block.by_state[0], {}, 3).empty());
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[DialogueDB] Empty variant set: sealed_workings COMPLETE"));
}

TEST(DialogueDB, SplitOnAnObjectiveTheStepLacksNeedsOne) {
    DialogueBlock block{"the_awakening", {{"PREPARATIONS", {}}}};
    DialogueNode& node = block.by_state[0].node;
    node.kind = DialogueNode::Kind::SPLIT;
    node.objective = "not_an_objective";
    node.done = {{"X", "done"}};
    EXPECT_EQ(&DialogueDB::node_lines(block, block.by_state[0], {}, 0), &node.todo);
    EXPECT_EQ(&DialogueDB::node_lines(block, block.by_state[0], {{"not_an_objective", 1}}, 0), &node.done);
}

// pages_for takes a bare state without a quest id and applies it to the NPC's first block. If that
// block has no node for the state, or there is no block, the default pages answer.
TEST(DialogueDB, SingleQuestChoiceReadsOnlyTheFirstBlock) {
    EXPECT_EQ(&DialogueDB::pages_for("elder", "COMPLETE"),
              &node_of("elder", "sealed_workings", "COMPLETE").lines);
    EXPECT_TRUE(DialogueDB::pages_for("elder", "ARRIVAL").empty());  // the second block is not consulted
    EXPECT_EQ(&DialogueDB::pages_for("farmer", "PREPARATIONS"),
              &node_of("farmer", "the_awakening", "PREPARATIONS").todo);
    EXPECT_EQ(&DialogueDB::pages_for("farmer", "PREPARATIONS", {{"potatoes", 1}}),
              &node_of("farmer", "the_awakening", "PREPARATIONS").done);
    EXPECT_EQ(&DialogueDB::pages_for("farmer", ""), &pages_of("farmer"));
    EXPECT_EQ(&DialogueDB::pages_for("shopkeeper", "ORE"), &pages_of("shopkeeper"));
    // A variant set answers its first variant.
    EXPECT_EQ(&DialogueDB::pages_for("sable", "COMPLETE"),
              &node_of("sable", "sealed_workings", "COMPLETE").variants[0]);
}

// The two page readers warn about an unknown id and return an empty list; the other readers return
// their empty value silently.
TEST(DialogueDB, UnknownNpcWarnsAndGivesNothing) {
    LogCapture logs;
    Player player;
    EXPECT_TRUE(DialogueDB::pages_for_player("ghost", player.state_of(), player.progress_of()).empty());
    EXPECT_TRUE(DialogueDB::pages_for("ghost", "COMPLETE").empty());
    EXPECT_EQ(logs.count_containing("[DialogueDB] Unknown npc_id: ghost"), 2u);
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[DialogueDB] Unknown npc_id: ghost"));
    // Cleared so that the final count of 0 covers just the silent readers.
    logs.clear();
    EXPECT_FALSE(DialogueDB::has_npc("ghost"));
    EXPECT_TRUE(DialogueDB::quest_blocks("ghost").empty());
    EXPECT_EQ(DialogueDB::quest_for("ghost"), "");
    EXPECT_TRUE(DialogueDB::all_page_groups("ghost").empty());
    EXPECT_EQ(logs.size(), 0u);
}

// quest_for names the quest of the NPC's first block, or "" without blocks. all_page_groups
// flattens an NPC's text: the defaults if there are any, then, block by block, one group for a
// plain node, two for a split and one per variant.
TEST(DialogueDB, QuestForAndPageGroups) {
    EXPECT_EQ(DialogueDB::quest_for("cf_smith"), "the_awakening");
    EXPECT_EQ(DialogueDB::quest_for("elder"), "sealed_workings");
    EXPECT_EQ(DialogueDB::quest_for("idris"), "sealed_workings");
    EXPECT_EQ(DialogueDB::quest_for("shopkeeper"), "");
    const struct {
        const char* npc;
        size_t groups;
    } cases[] = {
        {"elder", 7},     // no defaults; sealed COMPLETE; ARRIVAL, split (2), DUSK, MORNING, COMPLETE
        {"farmer", 3},    // defaults, todo, done
        {"sable", 7},     // defaults, five variants, MORNING
        {"cf_smith", 8},  // defaults, split (2), THE_DESERTER, split (2), FORGE, COMPLETE
        {"shopkeeper", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(DialogueDB::all_page_groups(c.npc).size(), c.groups) << c.npc;
    const auto farmer = DialogueDB::all_page_groups("farmer");
    // The elements are reference wrappers, so get() leads to the table's own lists.
    EXPECT_EQ(&farmer[0].get(), &pages_of("farmer"));
    EXPECT_EQ(&farmer[1].get(), &node_of("farmer", "the_awakening", "PREPARATIONS").todo);
    EXPECT_EQ(&farmer[2].get(), &node_of("farmer", "the_awakening", "PREPARATIONS").done);
}
