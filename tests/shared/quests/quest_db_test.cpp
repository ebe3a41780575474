// Quest table and rules: state order, reach, starting, event routing and the journal view.
#include "shared/quests/quest_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "quest_db_test_scope.h"
#include "support/log_capture.h"

namespace {

using Kind = JournalLine::Kind;

// Builds the lookup that the quest rules use to ask for a quest's current state. The map is moved
// into the lambda, so the lookup stays valid after the caller's map is gone. A quest without an
// entry yields a default String, which the rules read as not started.
QuestStateLookup states_of(std::map<String, String> states) {
    return [states = std::move(states)](const String& quest_id) {
        const auto it = states.find(quest_id);
        return it == states.end() ? String() : it->second;
    };
}

// Finds an objective by id within one state of a quest, or gives null if there is none. The loop
// variable is a reference because its address is returned; a copy would be gone by the time the
// caller reads it. The pointer leads into the quest's own row, so use it while that table is in
// place.
const QuestObjective* find_objective(std::string_view quest, std::string_view state, std::string_view id) {
    for (const QuestObjective& objective : QuestDB::objectives_for(quest, state)) {
        if (objective.id == id) return &objective;
    }
    return nullptr;
}

}  // namespace

TEST(QuestDB, HoldsTheThreeQuestsInTableOrderWithCompleteLast) {
    const std::vector<String> ids = QuestDB::all_quest_ids();
    // Compares the whole list, so adding, removing or moving a quest in the table means changing
    // this line too.
    EXPECT_EQ(ids, (std::vector<String>{"the_awakening", "garrows_apprentice", "sealed_workings"}));
    EXPECT_EQ(QuestDB::get_quest("the_awakening").name, "The Awakening");
    EXPECT_EQ(QuestDB::get_quest("garrows_apprentice").name, "Garrow's Apprentice");
    EXPECT_EQ(QuestDB::get_quest("sealed_workings").name, "The Sealed Workings");
    EXPECT_EQ(QuestDB::get_states("the_awakening"),
              (std::vector<String>{"ARRIVAL", "PREPARATIONS", "DUSK", "BONFIRE", "MORNING", "COMPLETE"}));
    EXPECT_EQ(QuestDB::get_states("garrows_apprentice"), (std::vector<String>{"ORE", "FORGE", "COMPLETE"}));
    EXPECT_EQ(QuestDB::get_states("sealed_workings"),
              (std::vector<String>{"RUMOURS", "THE_SEAL", "THE_FORK", "THE_DESERTER", "WARD_SONG", "WORKINGS",
                                   "THE_VAULT", "THE_WATCHER", "COMPLETE"}));
    // From here on the checks are rules for any quest in the table, so a new quest is covered
    // without further code.
    for (const QuestDefinition& quest : QuestDB::QUESTS) {
        ASSERT_FALSE(quest.states.empty());
        EXPECT_EQ(quest.states.back(), "COMPLETE") << quest.id;
        EXPECT_FALSE(quest.start_hint.empty()) << quest.id;
        // Every state has its journal paragraph, in state order.
        ASSERT_EQ(quest.steps.size(), quest.states.size()) << quest.id;
        for (size_t i = 0; i < quest.states.size(); ++i) {
            EXPECT_EQ(quest.steps[i].state, quest.states[i]) << quest.id;
            EXPECT_FALSE(quest.steps[i].journal.empty()) << quest.id << " " << quest.states[i];
            // Made afresh for each step, so an objective id has to be unique within its step but
            // may return in another one.
            std::set<String> ids_in_step;
            for (const QuestObjective& objective : quest.steps[i].objectives) {
                // insert reports false in its second member when the id is already in the set,
                // which is how a duplicate shows up.
                EXPECT_TRUE(ids_in_step.insert(objective.id).second) << objective.id;
                EXPECT_FALSE(objective.text.empty()) << objective.id;
                EXPECT_FALSE(objective.tip.empty()) << objective.id;
                // An objective listens for one event by name, so a misspelt name would leave it
                // without progress. Looking it up in EVENTS catches that.
                EXPECT_NE(std::find(QuestDB::EVENTS.begin(), QuestDB::EVENTS.end(), objective.event),
                          QuestDB::EVENTS.end())
                    << objective.id;
                if (!objective.after.empty()) {
                    // The set holds the ids met so far, so an objective cannot wait for one
                    // further down its step. "fish" passes because "rod" comes before it.
                    EXPECT_TRUE(ids_in_step.count(objective.after)) << objective.id;
                }
            }
        }
        // Triggers name their events in the same way as objectives, so they are held to the same
        // list.
        for (const QuestTrigger& trigger : quest.advance_on) {
            EXPECT_NE(std::find(QuestDB::EVENTS.begin(), QuestDB::EVENTS.end(), trigger.event),
                      QuestDB::EVENTS.end());
        }
    }
}

TEST(QuestDB, StartRulesRewardsAndRetiredStates) {
    const QuestDefinition& awakening = QuestDB::get_quest("the_awakening");
    EXPECT_TRUE(awakening.auto_start);
    EXPECT_TRUE(awakening.requirements.empty());
    EXPECT_TRUE(awakening.rewards.xp.empty());
    EXPECT_TRUE(awakening.rewards.items.empty());
    // Guards the indexing below, and also fails if a fifth trigger is added without a row here.
    ASSERT_EQ(awakening.advance_on.size(), 4u);
    // The four triggers in table order, with the state each one leaves. PREPARATIONS has no row:
    // it is a state with objectives, and no trigger leads out of it.
    const struct {
        const char* event;
        const char* target;
        const char* from;
    } triggers[] = {{"dialogue_end", "elder", "ARRIVAL"},
                    {"interact", "bonfire", "DUSK"},
                    {"interact", "wisp", "BONFIRE"},
                    {"dialogue_end", "sable", "MORNING"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(awakening.advance_on[i].event, triggers[i].event);
        EXPECT_EQ(awakening.advance_on[i].target, triggers[i].target);
        // A trigger holds a list of states it may fire from; here each list has exactly one entry.
        EXPECT_EQ(awakening.advance_on[i].from, std::vector<String>{triggers[i].from});
    }

    const QuestDefinition& garrow = QuestDB::get_quest("garrows_apprentice");
    EXPECT_FALSE(garrow.auto_start);
    // The requirement is a pair of quest and state. The can_start test below relies on this one:
    // any earlier state of the_awakening keeps Garrow's quest shut.
    ASSERT_EQ(garrow.requirements.size(), 1u);
    EXPECT_EQ(garrow.requirements[0].quest_id, "the_awakening");
    EXPECT_EQ(garrow.requirements[0].state, "COMPLETE");
    // Rewards are compared by position, so their order in the table counts too.
    ASSERT_EQ(garrow.rewards.xp.size(), 3u);
    EXPECT_EQ(garrow.rewards.xp[0].skill, "mining");
    EXPECT_EQ(garrow.rewards.xp[0].xp, 150);
    EXPECT_EQ(garrow.rewards.xp[1].skill, "toolcraft");
    EXPECT_EQ(garrow.rewards.xp[1].xp, 100);
    EXPECT_EQ(garrow.rewards.xp[2].skill, "weaponcraft");
    EXPECT_EQ(garrow.rewards.xp[2].xp, 150);
    ASSERT_EQ(garrow.advance_on.size(), 1u);
    EXPECT_EQ(garrow.advance_on[0].target, "cf_smith");
    EXPECT_EQ(garrow.advance_on[0].from, std::vector<String>{""});

    const QuestDefinition& sealed = QuestDB::get_quest("sealed_workings");
    ASSERT_EQ(sealed.rewards.xp.size(), 1u);
    EXPECT_EQ(sealed.rewards.xp[0].skill, "calling");
    EXPECT_EQ(sealed.rewards.xp[0].xp, 1500);
    ASSERT_EQ(sealed.rewards.items.size(), 1u);
    EXPECT_EQ(sealed.rewards.items[0].item_id, "lantern_of_the_freed");
    EXPECT_EQ(sealed.rewards.items[0].quantity, 1);
    // Each retired name is paired with the state that replaces it. These names are not in the
    // quest's state list, and has_reached does not translate them: a current state of THE_WAY_OUT
    // counts as having reached nothing.
    ASSERT_EQ(sealed.retired_states.size(), 2u);
    EXPECT_EQ(sealed.retired_states[0].state, "THE_WAY_OUT");
    EXPECT_EQ(sealed.retired_states[0].now, "COMPLETE");
    EXPECT_EQ(sealed.retired_states[1].state, "RECKONING");
    EXPECT_EQ(sealed.retired_states[1].now, "COMPLETE");
    // Compares just the end of the hint, so the wording before it can change freely.
    EXPECT_TRUE(sealed.start_hint.ends_with("25.")) << sealed.start_hint;
    ASSERT_EQ(sealed.advance_on.size(), 1u);
    EXPECT_EQ(sealed.advance_on[0].target, "cf_miner_wren");
}

TEST(QuestDB, ObjectivesMatchTheirTable) {
    using Items = std::vector<std::pair<String, int>>;
    // One row for each objective of the table, with every field that steers it. Texts and tips are
    // left out, as the first test already requires them to be present. A new objective needs a row
    // here, or the total below no longer agrees.
    const struct {
        const char* quest;
        const char* state;
        const char* id;
        const char* event;
        const char* target;
        int count;
        const char* after;
        Items hand_in;
        Items gives;
        const char* regive_until;
        const char* holding;
        const char* without;
    } cases[] = {
        {"the_awakening", "PREPARATIONS", "chop", "gather", "logs", 5, "", {}, {}, "", "", ""},
        {"the_awakening",
         "PREPARATIONS",
         "stack",
         "talk_npc",
         "mara",
         1,
         "chop",
         {{"logs", 5}},
         {},
         "",
         "",
         ""},
        {"the_awakening",
         "PREPARATIONS",
         "rod",
         "talk_npc",
         "fishing_tutor",
         1,
         "",
         {},
         {{"small_net", 1}},
         "fish",
         "",
         ""},
        {"the_awakening", "PREPARATIONS", "fish", "gather", "raw_shrimp", 2, "rod", {}, {}, "", "", ""},
        {"the_awakening", "PREPARATIONS", "cook", "cook", "cooked_shrimp", 1, "", {}, {}, "", "", ""},
        {"the_awakening", "PREPARATIONS", "eat", "eat", "cooked_shrimp", 1, "", {}, {}, "", "", ""},
        {"the_awakening", "PREPARATIONS", "moss", "talk_npc", "old_moss", 1, "", {}, {}, "", "", ""},
        {"the_awakening", "PREPARATIONS", "rats", "kill", "rat", 3, "moss", {}, {}, "", "", ""},
        {"the_awakening",
         "PREPARATIONS",
         "potatoes",
         "talk_npc",
         "farmer",
         1,
         "",
         {},
         {{"potato", 5}},
         "",
         "",
         ""},
        {"the_awakening",
         "PREPARATIONS",
         "feast",
         "talk_npc",
         "innkeeper",
         1,
         "potatoes",
         {{"potato", 5}},
         {},
         "",
         "",
         ""},
        {"the_awakening", "PREPARATIONS", "sell", "sell", "logs", 1, "", {}, {}, "", "", ""},
        {"the_awakening", "PREPARATIONS", "bank", "deposit", "coins", 1, "sell", {}, {}, "", "", ""},
        {"the_awakening",
         "PREPARATIONS",
         "package",
         "talk_npc",
         "cf_smith",
         1,
         "",
         {},
         {{"fire_cradle", 1}},
         "cradle",
         "",
         ""},
        {"the_awakening",
         "PREPARATIONS",
         "cradle",
         "talk_npc",
         "elder",
         1,
         "package",
         {{"fire_cradle", 1}},
         {},
         "",
         "",
         ""},
        {"garrows_apprentice",
         "ORE",
         "tools",
         "talk_npc",
         "cf_smith",
         1,
         "",
         {},
         {{"pickaxe", 1}, {"hammer", 1}},
         "",
         "",
         ""},
        {"garrows_apprentice", "ORE", "copper", "gather", "copper_ore", 1, "tools", {}, {}, "", "", ""},
        {"garrows_apprentice", "ORE", "tin", "gather", "tin_ore", 1, "tools", {}, {}, "", "", ""},
        {"garrows_apprentice", "FORGE", "smelt", "craft", "bronze_bar", 1, "", {}, {}, "", "", ""},
        {"garrows_apprentice", "FORGE", "smith", "craft", "bronze_sword", 1, "smelt", {}, {}, "", "", ""},
        {"garrows_apprentice", "FORGE", "show", "talk_npc", "cf_smith", 1, "smith", {}, {}, "", "", ""},
        {"sealed_workings", "RUMOURS", "ashling", "talk_npc", "cf_burner", 1, "", {}, {}, "", "", ""},
        {"sealed_workings",
         "RUMOURS",
         "outpost",
         "talk_npc",
         "vo_gate_warden",
         1,
         "ashling",
         {},
         {},
         "",
         "",
         ""},
        {"sealed_workings",
         "RUMOURS",
         "seal",
         "interact",
         "cinderforgemine_sealed_gate",
         1,
         "",
         {},
         {},
         "",
         "",
         ""},
        {"sealed_workings", "THE_SEAL", "acolyte", "kill", "vorlune_acolyte", 1, "", {}, {}, "", "", ""},
        {"sealed_workings",
         "THE_FORK",
         "garrow",
         "talk_npc",
         "cf_smith",
         1,
         "",
         {},
         {},
         "",
         "stilling_fork",
         ""},
        {"sealed_workings",
         "THE_DESERTER",
         "idris",
         "talk_npc",
         "idris",
         1,
         "",
         {},
         {},
         "",
         "",
         "stilling_fork"},
        {"sealed_workings", "WARD_SONG", "song", "interact", "ward_song", 1, "", {}, {}, "", "", ""},
        {"sealed_workings",
         "WORKINGS",
         "ledger",
         "interact",
         "vault_lectern",
         1,
         "",
         {},
         {{"wardens_ledger", 1}},
         "",
         "",
         ""},
        {"sealed_workings", "THE_VAULT", "vault", "interact", "vault_dials", 1, "", {}, {}, "", "", ""},
        {"sealed_workings", "THE_WATCHER", "watcher", "kill", "watcher", 1, "", {}, {}, "", "", ""},
    };
    // Counts the objectives in the real table. The loop further down shows that each row here
    // exists there; the equal total (14 + 6 + 10 = 30) shows that the table has no objective
    // without a row.
    size_t total = 0;
    for (const QuestDefinition& quest : QuestDB::QUESTS) {
        for (const QuestStep& step : quest.steps) total += step.objectives.size();
    }
    EXPECT_EQ(total, std::size(cases));
    // Turns quest items into plain pairs so that they compare with the rows above. Order is kept,
    // so pickaxe before hammer is part of the check.
    auto as_pairs = [](const std::vector<QuestItem>& items) {
        Items out;
        for (const QuestItem& item : items) out.emplace_back(item.item_id, item.quantity);
        return out;
    };
    for (const auto& c : cases) {
        const QuestObjective* objective = find_objective(c.quest, c.state, c.id);
        // Stops the test on a missing objective, since the lines below dereference the pointer.
        ASSERT_NE(objective, nullptr) << c.id;
        EXPECT_EQ(objective->event, c.event) << c.id;
        EXPECT_EQ(objective->target, c.target) << c.id;
        EXPECT_EQ(objective->count, c.count) << c.id;
        EXPECT_EQ(objective->after, c.after) << c.id;
        // Goods pass between objectives, so both ends must agree: chop gathers 5 logs and stack
        // takes 5, potatoes gives 5 and feast takes 5, package gives the one fire_cradle that
        // cradle takes. Change such a number at both ends.
        EXPECT_EQ(as_pairs(objective->hand_in), c.hand_in) << c.id;
        EXPECT_EQ(as_pairs(objective->gives), c.gives) << c.id;
        EXPECT_EQ(objective->regive_until, c.regive_until) << c.id;
        EXPECT_EQ(objective->holding, c.holding) << c.id;
        EXPECT_EQ(objective->without, c.without) << c.id;
    }
    // Table order within a step is the journal's order.
    const std::vector<QuestObjective>& preparations =
        QuestDB::objectives_for("the_awakening", "PREPARATIONS");
    // front and back are undefined on an empty vector, so the size is settled first.
    ASSERT_EQ(preparations.size(), 14u);
    EXPECT_EQ(preparations.front().id, "chop");
    EXPECT_EQ(preparations.back().id, "cradle");
    // A real state without objectives and an unknown state look alike to the caller: both give an
    // empty list.
    EXPECT_TRUE(QuestDB::objectives_for("the_awakening", "DUSK").empty());
    EXPECT_TRUE(QuestDB::objectives_for("the_awakening", "NO_SUCH_STATE").empty());
}

TEST(QuestDB, HasReachedFollowsStateOrderForEveryPair) {
    LogCapture logs;
    // Tries each state as the needed one against each state as the current one, which makes 9
    // pairs for garrows_apprentice and 81 for sealed_workings.
    for (const String& quest_id : QuestDB::all_quest_ids()) {
        const std::vector<String>& states = QuestDB::get_states(quest_id);
        for (size_t needed = 0; needed < states.size(); ++needed) {
            for (size_t current = 0; current < states.size(); ++current) {
                // The position in the state list decides. With FORGE needed (1), ORE (0) falls
                // short, while FORGE (1) and COMPLETE (2) have reached it.
                EXPECT_EQ(QuestDB::has_reached(quest_id, states[needed], states[current]), current >= needed)
                    << quest_id << " needed " << states[needed] << " current " << states[current];
            }
            // Not started, or a state the list lacks, has reached nothing.
            EXPECT_FALSE(QuestDB::has_reached(quest_id, states[needed], ""));
            EXPECT_FALSE(QuestDB::has_reached(quest_id, states[needed], "THE_WAY_OUT"));
        }
    }
    // An unlisted current state is an ordinary answer of false and must not be logged. It is an
    // unlisted needed state that counts as an error, as the next test shows.
    EXPECT_EQ(logs.size(), 0u);
}

TEST(QuestDB, HasReachedOfAMissingStateOrQuestLogsAndIsFalse) {
    LogCapture logs;
    // A valid needed state with nothing started is false without a log entry, so the entries found
    // below come from the later calls.
    EXPECT_FALSE(QuestDB::has_reached("garrows_apprentice", "ORE", ""));
    EXPECT_EQ(logs.size(), 0u);
    // DUSK belongs to another quest. Even a current state of COMPLETE does not help, because the
    // needed state has no position to compare with.
    EXPECT_FALSE(QuestDB::has_reached("garrows_apprentice", "DUSK", "COMPLETE"));
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[QuestDB] garrows_apprentice has no state DUSK"));
    // The quest is unknown as well as its state, and the message names the quest.
    EXPECT_FALSE(QuestDB::has_reached("no_such_quest", "COMPLETE", "COMPLETE"));
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[QuestDB] Unknown quest: no_such_quest"));
}

TEST(QuestDB, UnknownQuestLookupsLogAndGiveEmptyValues) {
    LogCapture logs;
    // has_quest is the silent way to ask. The count further down depends on it adding no entry.
    EXPECT_FALSE(QuestDB::has_quest("nope"));
    EXPECT_EQ(logs.size(), 0u);
    EXPECT_TRUE(QuestDB::get_quest("nope").empty());
    EXPECT_TRUE(QuestDB::get_states("nope").empty());
    EXPECT_TRUE(QuestDB::objectives_for("nope", "ORE").empty());
    EXPECT_TRUE(QuestDB::journal_lines("nope", "ORE", {}).empty());
    // One entry for each of get_quest, get_states, objectives_for and journal_lines. A lookup that
    // reports the same unknown quest twice would break this count.
    EXPECT_EQ(logs.count_containing("[QuestDB] Unknown quest: nope"), 4u);
    EXPECT_TRUE(QuestDB::has_quest("sealed_workings"));
}

TEST(QuestDB, ObjectivesDoneNeedsEveryCount) {
    // Starts from a record that meets each objective exactly, so the variants below differ from it
    // in one respect at a time.
    Dictionary all;
    for (const QuestObjective& objective : QuestDB::objectives_for("the_awakening", "PREPARATIONS")) {
        all[objective.id] = objective.count;
    }
    EXPECT_TRUE(QuestDB::objectives_done("the_awakening", "PREPARATIONS", all));
    Dictionary short_of_logs = all;
    // One short of the five logs is enough to hold the whole state back.
    short_of_logs["chop"] = 4;
    EXPECT_FALSE(QuestDB::objectives_done("the_awakening", "PREPARATIONS", short_of_logs));
    Dictionary missing_one = all;
    // An objective without an entry counts as not done, the same as one that falls short.
    missing_one.erase("cradle");
    EXPECT_FALSE(QuestDB::objectives_done("the_awakening", "PREPARATIONS", missing_one));
    Dictionary over = all;
    // Counts may run past their goal: 40 rats against the 3 needed is still done.
    over["rats"] = 40;
    over["stray_id"] = -3;  // ids that no objective names are ignored
    EXPECT_TRUE(QuestDB::objectives_done("the_awakening", "PREPARATIONS", over));
    // A state without objectives advances by triggers alone, never by counts.
    EXPECT_FALSE(QuestDB::objectives_done("the_awakening", "DUSK", all));
    // All three objectives of FORGE need a count of one, so an empty record has none of them done.
    EXPECT_FALSE(QuestDB::objectives_done("garrows_apprentice", "FORGE", {}));
    EXPECT_TRUE(
        QuestDB::objectives_done("garrows_apprentice", "FORGE", {{"smelt", 1}, {"smith", 1}, {"show", 1}}));
}

TEST(QuestDB, CanStartNeedsEachRequiredStateReached) {
    LogCapture logs;
    // the_awakening has no requirements, so it can start even when the lookup knows no quest at
    // all.
    EXPECT_TRUE(QuestDB::can_start("the_awakening", states_of({})));
    // MORNING is the closest miss, one state before COMPLETE. THE_WAY_OUT is no state of
    // the_awakening and so has reached nothing. Both later quests share the expected value because
    // both wait for the same quest.
    const struct {
        const char* awakening;
        bool garrow;
    } cases[] = {
        {"", false}, {"ARRIVAL", false}, {"MORNING", false}, {"THE_WAY_OUT", false}, {"COMPLETE", true}};
    for (const auto& c : cases) {
        const auto lookup = states_of({{"the_awakening", c.awakening}});
        EXPECT_EQ(QuestDB::can_start("garrows_apprentice", lookup), c.garrow) << c.awakening;
        EXPECT_EQ(QuestDB::can_start("sealed_workings", lookup), c.garrow) << c.awakening;
    }
    // An odd current state comes from the player's side and is not reported; a bad requirement in
    // the table is, as the next test shows.
    EXPECT_EQ(logs.size(), 0u);
}

// Uses quests of its own to get a requirement that names a state the required quest lacks. The
// required quest stands at COMPLETE, its last state, so the refusal can be due to nothing but the
// unknown name.
TEST(QuestDB, CanStartWithAnUnknownRequiredStateLogsAndIsFalse) {
    QuestDefinition first;
    first.id = "first";
    first.states = {"ONE", "COMPLETE"};
    QuestDefinition second;
    second.id = "second";
    second.states = {"TWO", "COMPLETE"};
    second.requirements = {{"first", "THREE"}};
    // Must be in place before can_start runs, as that looks up both quests by id.
    QuestDBTestScope scope({first, second});
    LogCapture logs;
    EXPECT_FALSE(QuestDB::can_start("second", states_of({{"first", "COMPLETE"}})));
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[QuestDB] second requires unknown state THREE of first"));
}

TEST(QuestDB, QuestsAdvancedByRoutesEventsToQuestsInTheirStates) {
    // Event, target and current state must all match. The elder moves the_awakening on from
    // ARRIVAL by dialogue_end, yet the same dialogue in PREPARATIONS, or talk_npc in ARRIVAL,
    // moves nothing. A quest not yet started must also pass its requirements, which is why
    // cf_smith advances no quest during PREPARATIONS.
    const struct {
        const char* event;
        const char* target;
        std::map<String, String> states;
        std::vector<String> advanced;
    } cases[] = {
        // Garrow does not offer his work before the awakening is over.
        {"talk_npc", "cf_smith", {{"the_awakening", "PREPARATIONS"}}, {}},
        {"talk_npc", "cf_smith", {{"the_awakening", "COMPLETE"}}, {"garrows_apprentice"}},
        {"talk_npc", "cf_smith", {{"the_awakening", "COMPLETE"}, {"garrows_apprentice", "ORE"}}, {}},
        {"talk_npc", "cf_miner_wren", {{"the_awakening", "COMPLETE"}}, {"sealed_workings"}},
        {"talk_npc", "cf_miner_wren", {{"the_awakening", "MORNING"}}, {}},
        {"dialogue_end", "elder", {{"the_awakening", "ARRIVAL"}}, {"the_awakening"}},
        {"dialogue_end", "elder", {{"the_awakening", "PREPARATIONS"}}, {}},
        {"talk_npc", "elder", {{"the_awakening", "ARRIVAL"}}, {}},
        {"interact", "bonfire", {{"the_awakening", "DUSK"}}, {"the_awakening"}},
        {"interact", "bonfire", {{"the_awakening", "BONFIRE"}}, {}},
        {"interact", "wisp", {{"the_awakening", "BONFIRE"}}, {"the_awakening"}},
        {"dialogue_end", "sable", {{"the_awakening", "MORNING"}}, {"the_awakening"}},
        {"dialogue_end", "sable", {}, {}},
    };
    // A fresh lookup is built from each row, so no state carries over from one case to the next.
    for (const auto& c : cases) {
        EXPECT_EQ(QuestDB::quests_advanced_by(c.event, c.target, states_of(c.states)), c.advanced)
            << c.event << " " << c.target;
    }
}

TEST(QuestDB, QuestsAdvancedByListsEachQuestOnceInTableOrder) {
    QuestDefinition a;
    a.id = "a";
    a.states = {"X", "COMPLETE"};
    // The same trigger twice on purpose: both match the event, yet the quest may appear once in
    // the result.
    a.advance_on = {{"kill", "rat", {"X"}}, {"kill", "rat", {"X"}}};
    // Copies a and then replaces its id and triggers, so both quests share the same states.
    QuestDefinition b = a;
    b.id = "b";
    b.advance_on = {{"kill", "rat", {""}}};
    // Installed as b before a, so that table order differs from alphabetical order and a sorted
    // result would fail.
    QuestDBTestScope scope({b, a});
    // The lookup has no entry for b, so b is matched as a quest not yet started and a as one in
    // state X.
    EXPECT_EQ(QuestDB::quests_advanced_by("kill", "rat", states_of({{"a", "X"}})),
              (std::vector<String>{"b", "a"}));
    EXPECT_EQ(QuestDB::all_quest_ids(), (std::vector<String>{"b", "a"}));
}

TEST(QuestDB, TestQuestsReplaceTheTableOnlyWhileInstalled) {
    {
        QuestDefinition only;
        only.id = "only";
        // A quest with a single state is enough here, since just its presence is asked for.
        only.states = {"COMPLETE"};
        QuestDBTestScope scope({only});
        EXPECT_TRUE(QuestDB::has_quest("only"));
        EXPECT_FALSE(QuestDB::has_quest("the_awakening"));
    }
    // Past the inner block the scope is destroyed, and lookups go to the game's three quests
    // again.
    EXPECT_FALSE(QuestDB::has_quest("only"));
    EXPECT_EQ(QuestDB::all_quest_ids().size(), 3u);
}

TEST(QuestDB, JournalBeforeStartIsTheHintAlone) {
    // A state the quest does not list is treated like no state at all: the player sees how to
    // begin and no paragraph or objective.
    for (const char* state : {"", "NOT_A_STATE"}) {
        const std::vector<JournalLine> lines = QuestDB::journal_lines("garrows_apprentice", state, {});
        // Stops the test before lines[0] is read if the journal came back empty.
        ASSERT_EQ(lines.size(), 1u) << state;
        EXPECT_EQ(lines[0].text, QuestDB::get_quest("garrows_apprentice").start_hint);
        EXPECT_EQ(lines[0].kind, Kind::HINT);
        EXPECT_FALSE(lines[0].done);
    }
}

// Walks through a whole journal: the paragraphs up to the current state come first, then the
// objectives of the current state alone. FORGE is the second state and has three objectives, so 2
// + 3 = 5 lines.
TEST(QuestDB, JournalInForgeShowsPastParagraphsAndObjectiveStates) {
    const QuestDefinition& quest = QuestDB::get_quest("garrows_apprentice");
    const std::vector<JournalLine> lines =
        QuestDB::journal_lines("garrows_apprentice", "FORGE", {{"smelt", 1}});
    ASSERT_EQ(lines.size(), 5u);
    // The fields are text, done, kind, tip and available. The paragraph of a state already left is
    // done; that of the current state, on the next line, is not.
    EXPECT_EQ(lines[0], (JournalLine{quest.steps[0].journal, true, Kind::JOURNAL, "", true}));
    EXPECT_EQ(lines[1], (JournalLine{quest.steps[1].journal, false, Kind::JOURNAL, "", true}));
    const std::vector<QuestObjective>& forge = quest.steps[1].objectives;
    EXPECT_EQ(lines[2], (JournalLine{forge[0].text, true, Kind::OBJECTIVE, forge[0].tip, true}));
    // smith waits for smelt, whose count of 1 is met, so it is available though not done. show
    // waits for smith, which has no progress, so it stays unavailable.
    EXPECT_EQ(lines[3], (JournalLine{forge[1].text, false, Kind::OBJECTIVE, forge[1].tip, true}));
    EXPECT_EQ(lines[4], (JournalLine{forge[2].text, false, Kind::OBJECTIVE, forge[2].tip, false}));
}

TEST(QuestDB, JournalCountsAreCappedAndNeverBelowZero) {
    // Takes the bare text from the table, so the cases below state just the suffix the journal
    // adds.
    const String chop = find_objective("the_awakening", "PREPARATIONS", "chop")->text;
    // Progress values can be of any type, so the journal has to cope with odd ones. 7 is capped to
    // 5, -3 is raised to 0, a word counts as 0, and 2.9 is cut down to 2 and not rounded to 3.
    const struct {
        Variant count;
        const char* suffix;
        bool done;
    } cases[] = {
        {7, " (5/5)", true},          {5, " (5/5)", true},   {4, " (4/5)", false},
        {Variant(), " (0/5)", false}, {-3, " (0/5)", false}, {"many", " (0/5)", false},
        {2.9, " (2/5)", false},
    };
    for (const auto& c : cases) {
        Dictionary progress;
        // A nil count stands for no entry at all, so the key is left out instead of being stored
        // with a nil value.
        if (!c.count.is_nil()) progress["chop"] = c.count;
        const std::vector<JournalLine> lines =
            QuestDB::journal_lines("the_awakening", "PREPARATIONS", progress);
        ASSERT_GE(lines.size(), 3u);
        // Index 2 is chop: the paragraphs of ARRIVAL and PREPARATIONS fill 0 and 1, and chop is
        // the first objective.
        EXPECT_EQ(lines[2].text, chop + c.suffix) << c.count.to_string();
        EXPECT_EQ(lines[2].done, c.done) << c.count.to_string();
    }
    // A count of one shows no fraction.
    const std::vector<JournalLine> lines = QuestDB::journal_lines("the_awakening", "PREPARATIONS", {});
    // Index 3 is stack, the second objective, which needs a count of 1.
    EXPECT_EQ(lines[3].text, find_objective("the_awakening", "PREPARATIONS", "stack")->text);
}

TEST(QuestDB, JournalAvailabilityWaitsForTheAfterObjectiveCount) {
    // stack waits for chop and fish waits for rod. Progress on the earlier objective is not
    // enough, it must be complete: 4 of 5 logs keep stack closed, 5 open it. A negative count
    // opens nothing.
    const struct {
        Dictionary progress;
        bool stack_available;
        bool fish_available;
    } cases[] = {
        {{}, false, false},
        {{{"chop", 4}}, false, false},
        {{{"chop", 5}, {"rod", 1}}, true, true},
        {{{"chop", -1}, {"rod", 0}}, false, false},
    };
    for (const auto& c : cases) {
        const std::vector<JournalLine> lines =
            QuestDB::journal_lines("the_awakening", "PREPARATIONS", c.progress);
        ASSERT_EQ(lines.size(), 16u);     // two paragraphs, fourteen objectives
        EXPECT_TRUE(lines[2].available);  // chop has no "after"
        // After the two paragraphs the objectives follow in table order: chop 2, stack 3, rod 4,
        // fish 5. Inserting an objective among these shifts the indexes.
        EXPECT_EQ(lines[3].available, c.stack_available);
        EXPECT_EQ(lines[5].available, c.fish_available);
    }
}

// Checks the layout of the journal for each state of each quest, with no progress made: paragraphs
// first, then either the objectives or the closing line.
TEST(QuestDB, JournalLinesPerStateHaveTheirKinds) {
    for (const QuestDefinition& quest : QuestDB::QUESTS) {
        for (size_t position = 0; position < quest.states.size(); ++position) {
            // The last state is taken as the complete one, which the first test guarantees by
            // requiring COMPLETE at the end.
            const bool complete = position + 1 == quest.states.size();
            const std::vector<JournalLine> lines =
                QuestDB::journal_lines(quest.id, quest.states[position], {});
            const size_t objectives = complete ? 0 : quest.steps[position].objectives.size();
            // One paragraph for each state so far, plus objectives, plus the closing line. For
            // garrows_apprentice that makes 1 + 3 = 4 in ORE, 2 + 3 = 5 in FORGE and 3 + 1 = 4 in
            // COMPLETE.
            ASSERT_EQ(lines.size(), position + 1 + objectives + (complete ? 1 : 0))
                << quest.id << " " << quest.states[position];
            for (size_t i = 0; i <= position; ++i) {
                EXPECT_EQ(lines[i].kind, Kind::JOURNAL);
                EXPECT_EQ(lines[i].text, quest.steps[i].journal);
                // Paragraphs before the current state are done. In the complete state the current
                // paragraph is done as well, because nothing follows it.
                EXPECT_EQ(lines[i].done, i < position || complete) << quest.id << " " << i;
            }
            for (size_t i = position + 1; i < position + 1 + objectives; ++i) {
                EXPECT_EQ(lines[i].kind, Kind::OBJECTIVE);
                EXPECT_FALSE(lines[i].done);
            }
            if (complete) {
                // The closing line carries its own kind and is not marked done, so code that draws
                // the journal should go by the kind.
                EXPECT_EQ(lines.back(), (JournalLine{"QUEST COMPLETE!", false, Kind::COMPLETE, "", true}));
            }
        }
    }
}

TEST(QuestDB, JournalSkipsEmptyParagraphs) {
    QuestDefinition quest;
    quest.id = "quiet";
    quest.states = {"A", "B", "COMPLETE"};
    // There are two steps for three states, so the journal also has to manage a state that has no
    // step. The objective sets no tip and no "after", which leaves it available from the start.
    quest.steps = {{"A", "", {}}, {"B", "Now B.", {{.id = "x", .text = "Do x", .count = 3}}}};
    QuestDBTestScope scope({quest});
    const std::vector<JournalLine> lines = QuestDB::journal_lines("quiet", "B", {{"x", 1}});
    // Without a line for A, what remains is the paragraph of B and its one objective.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Now B.");
    EXPECT_EQ(lines[1], (JournalLine{"Do x (1/3)", false, Kind::OBJECTIVE, "", true}));
    const std::vector<JournalLine> done = QuestDB::journal_lines("quiet", "COMPLETE", {});
    // The paragraph of B, now done, and the closing line. COMPLETE has no step here and so adds no
    // paragraph.
    ASSERT_EQ(done.size(), 2u);
    EXPECT_TRUE(done[0].done);
    EXPECT_EQ(done[1].kind, Kind::COMPLETE);
}

// The ids of these places are the targets of the two interact triggers of the_awakening. Renaming
// a place means changing its trigger too.
TEST(QuestDB, InteractPlacesAndEvents) {
    ASSERT_EQ(QuestDB::INTERACT_PLACES.size(), 2u);
    EXPECT_EQ(QuestDB::INTERACT_PLACES[0].id, "bonfire");
    EXPECT_EQ(QuestDB::INTERACT_PLACES[0].zone, "town");
    EXPECT_EQ(QuestDB::INTERACT_PLACES[0].tile, Vector2i(55, 45));
    EXPECT_EQ(QuestDB::INTERACT_PLACES[0].range, 4);
    EXPECT_EQ(QuestDB::INTERACT_PLACES[1].id, "wisp");
    // Both places lie on the same tile and differ in range, 4 against 8, so a tile alone does not
    // tell which one is meant.
    EXPECT_EQ(QuestDB::INTERACT_PLACES[1].tile, Vector2i(55, 45));
    EXPECT_EQ(QuestDB::INTERACT_PLACES[1].range, 8);
    // Pins the two ends of the event list, so new names belong between them.
    EXPECT_EQ(QuestDB::EVENTS.front(), "talk_npc");
    EXPECT_EQ(QuestDB::EVENTS.back(), "deposit");
}
