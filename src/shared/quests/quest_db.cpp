// The quest table and its rules. Table order is the journal's order.
#include "shared/quests/quest_db.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/log.h"

// Holds the quest texts and conditions and answers questions about them: whether a quest may
// start, whether a state is reached, which quests an event moves on, and what the journal shows.
// Progress belongs to the caller, who passes in the current state, the objective counts or a state
// lookup; the functions here report and change none of it. A quest's `states` list sets the order
// that _position() turns into numbers, and those numbers settle each before-or-after question.
// Quest lookups go through _active(), so a filled test table replaces the real one for all of
// them.
const std::vector<InteractPlace> QuestDB::INTERACT_PLACES = {
    {"bonfire", "town", {55, 45}, 4},
    {"wisp", "town", {55, 45}, 8},
};

// Order matters inside a row: `states` runs from first to last, and its last entry counts as the
// finished quest. Each state needs a way onward. Here those with objectives rely on them, and
// those without, except the last, have an `advance_on` trigger. A trigger whose `from` list holds
// "" fires on a quest not yet started. Progress is stored under the objective's id, so ids must
// differ within a step, and `after` must name an objective of the same step, since journal_lines()
// searches no further.
const std::vector<QuestDefinition> QuestDB::QUESTS = {
    {
        .id = "the_awakening",
        .name = "The Awakening",
        .start_hint = "You have only just woken. Look around; someone here will know what happens next.",
        .states = {"ARRIVAL", "PREPARATIONS", "DUSK", "BONFIRE", "MORNING", "COMPLETE"},
        .auto_start = true,
        .advance_on =
            {
                {"dialogue_end", "elder", {"ARRIVAL"}},
                {"interact", "bonfire", {"DUSK"}},
                {"interact", "wisp", {"BONFIRE"}},
                {"dialogue_end", "sable", {"MORNING"}},
            },
        .steps =
            {
                {"ARRIVAL",
                 "You woke on the edge of a small town with no memory of the road that brought you. The "
                 "Elder was waiting by the square, as if he had expected you.",
                 {}},
                {"PREPARATIONS",
                 "The town lights its great bonfire at dusk, and the Elder has asked you to help make ready. "
                 "There is wood to cut, food to gather, rats to clear and a fire cradle to fetch from Garrow "
                 "the smith.",
                 {
                     {.id = "chop",
                      .text = "Chop logs from the trees around town",
                      .tip = "Use the woodcutting axe on any ordinary tree. Each swing may give a log.",
                      .event = "gather",
                      .target = "logs",
                      .count = 5},
                     {.id = "stack",
                      .text = "Bring five logs to Mara at the bonfire",
                      .tip = "Mara is stacking the bonfire in the square. She will take the logs off your "
                             "hands.",
                      .event = "talk_npc",
                      .target = "mara",
                      .after = "chop",
                      .hand_in = {{"logs", 5}}},
                     {.id = "rod",
                      .text = "Get a fishing net from Cael",
                      .tip = "Cael teaches fishing down by the shore. Ask him again if you lose the net.",
                      .event = "talk_npc",
                      .target = "fishing_tutor",
                      .gives = {{"small_net", 1}},
                      .regive_until = "fish"},
                     {.id = "fish",
                      .text = "Net shrimp in the shallows",
                      .tip = "Use your net on the shallows where the water ripples.",
                      .event = "gather",
                      .target = "raw_shrimp",
                      .count = 2,
                      .after = "rod"},
                     {.id = "cook",
                      .text = "Cook a shrimp",
                      .tip =
                          "Use raw shrimp on a fire or a range. Some will burn; that is how everyone learns.",
                      .event = "cook",
                      .target = "cooked_shrimp"},
                     {.id = "eat",
                      .text = "Eat a cooked shrimp",
                      .tip = "Eat it from your pack. Food restores hit points; keep some with you.",
                      .event = "eat",
                      .target = "cooked_shrimp"},
                     {.id = "moss",
                      .text = "Speak to Old Moss",
                      .tip = "Old Moss keeps the storehouse on the east side of town and has a rat problem.",
                      .event = "talk_npc",
                      .target = "old_moss"},
                     {.id = "rats",
                      .text = "Kill rats in the storehouse",
                      .tip = "Attack a rat by clicking it. Eat if your hit points run low.",
                      .event = "kill",
                      .target = "rat",
                      .count = 3,
                      .after = "moss"},
                     {.id = "potatoes",
                      .text = "Collect potatoes from Farmer Brom",
                      .tip = "Brom's field lies just outside town. He has set a sack aside for the feast.",
                      .event = "talk_npc",
                      .target = "farmer",
                      .gives = {{"potato", 5}}},
                     {.id = "feast",
                      .text = "Take the potatoes to Hettie at the inn",
                      .tip = "Hettie is cooking for the whole town tonight. Hand her all five potatoes.",
                      .event = "talk_npc",
                      .target = "innkeeper",
                      .after = "potatoes",
                      .hand_in = {{"potato", 5}}},
                     {.id = "sell",
                      .text = "Sell some logs at the general store",
                      .tip = "Tobin buys most things. Open his shop and sell a log from your pack.",
                      .event = "sell",
                      .target = "logs"},
                     {.id = "bank",
                      .text = "Put your coins in the bank",
                      .tip = "Aldous keeps the bank. What you deposit is safe when you fall.",
                      .event = "deposit",
                      .target = "coins",
                      .after = "sell"},
                     {.id = "package",
                      .text = "Fetch the fire cradle from Garrow in Cinderforge",
                      .tip = "Follow the road to Cinderforge. Garrow's smithy is by the furnace. Ask him "
                             "again if you lose the cradle.",
                      .event = "talk_npc",
                      .target = "cf_smith",
                      .gives = {{"fire_cradle", 1}},
                      .regive_until = "cradle"},
                     {.id = "cradle",
                      .text = "Bring the fire cradle to the Elder",
                      .tip = "The Elder waits in the square. The bonfire cannot be lit without the cradle.",
                      .event = "talk_npc",
                      .target = "elder",
                      .after = "package",
                      .hand_in = {{"fire_cradle", 1}}},
                 }},
                {"DUSK",
                 "Everything is ready and the light is going. The town is gathering at the bonfire in the "
                 "square; you should be there when it is lit.",
                 {}},
                {"BONFIRE",
                 "The bonfire roared up, and something in the flames turned to look at you. A wisp has come "
                 "out of the fire, and it will not leave your side.",
                 {}},
                {"MORNING",
                 "You woke at first light with the wisp still beside you. A stranger named Sable arrived in "
                 "the night and wants a word with you.",
                 {}},
                {"COMPLETE",
                 "Sable told you what the wisp is: a guardian that chose you at the fire. Whatever brought "
                 "you to this town, you are part of it now.",
                 {}},
            },
    },
    {
        .id = "garrows_apprentice",
        .name = "Garrow's Apprentice",
        .start_hint = "Garrow, the smith of Cinderforge, is short of hands. Speak to him at his smithy if "
                      "you want to learn the trade.",
        .states = {"ORE", "FORGE", "COMPLETE"},
        .requirements = {{"the_awakening", "COMPLETE"}},
        .rewards = {.xp = {{"mining", 150}, {"toolcraft", 100}, {"weaponcraft", 150}}},
        .advance_on = {{"talk_npc", "cf_smith", {""}}},
        .steps =
            {
                {"ORE",
                 "Garrow has agreed to teach you smithing, starting where every smith starts: in the mine. "
                 "He wants copper and tin to make bronze.",
                 {
                     {.id = "tools",
                      .text = "Get a pickaxe and hammer from Garrow",
                      .tip = "Garrow keeps spare tools at the smithy. Speak to him.",
                      .event = "talk_npc",
                      .target = "cf_smith",
                      .gives = {{"pickaxe", 1}, {"hammer", 1}}},
                     {.id = "copper",
                      .text = "Mine copper ore",
                      .tip = "Copper rocks have green streaks. The Cinderforge mine has plenty.",
                      .event = "gather",
                      .target = "copper_ore",
                      .after = "tools"},
                     {.id = "tin",
                      .text = "Mine tin ore",
                      .tip = "Tin rocks are pale grey and lie beside the copper in the mine.",
                      .event = "gather",
                      .target = "tin_ore",
                      .after = "tools"},
                 }},
                {"FORGE",
                 "With ore in hand, it is time for the fire. Garrow wants to see you smelt bronze and shape "
                 "it into a sword.",
                 {
                     {.id = "smelt",
                      .text = "Smelt a bronze bar at the furnace",
                      .tip = "Use the furnace with one copper ore and one tin ore in your pack.",
                      .event = "craft",
                      .target = "bronze_bar"},
                     {.id = "smith",
                      .text = "Smith a bronze sword at the anvil",
                      .tip = "Use the anvil with a bronze bar and your hammer.",
                      .event = "craft",
                      .target = "bronze_sword",
                      .after = "smelt"},
                     {.id = "show",
                      .text = "Show the sword to Garrow",
                      .tip = "Garrow will want to see your first blade with his own eyes.",
                      .event = "talk_npc",
                      .target = "cf_smith",
                      .after = "smith"},
                 }},
                {"COMPLETE",
                 "Garrow turned your first sword over in his hands and called it honest work. The forge is "
                 "open to you whenever you want it.",
                 {}},
            },
    },
    {
        .id = "sealed_workings",
        .name = "The Sealed Workings",
        .start_hint = "Miners in Cinderforge whisper about the old workings below the mine, sealed long ago. "
                      "Wren the miner has been asking questions. Recommended combat level: 25.",
        .states = {"RUMOURS", "THE_SEAL", "THE_FORK", "THE_DESERTER", "WARD_SONG", "WORKINGS", "THE_VAULT",
                   "THE_WATCHER", "COMPLETE"},
        .requirements = {{"the_awakening", "COMPLETE"}},
        .rewards = {.xp = {{"calling", 1500}}, .items = {{"lantern_of_the_freed", 1}}},
        .retired_states = {{"THE_WAY_OUT", "COMPLETE"}, {"RECKONING", "COMPLETE"}},
        .advance_on = {{"talk_npc", "cf_miner_wren", {""}}},
        .steps =
            {
                {"RUMOURS",
                 "Wren swears she hears singing behind the sealed gate at the bottom of the mine. Nobody "
                 "else will talk about it, but Ashling the charcoal burner has seen strangers on the hill "
                 "road.",
                 {
                     {.id = "ashling",
                      .text = "Ask Ashling about the strangers",
                      .tip = "Ashling works the charcoal stacks at the edge of Cinderforge.",
                      .event = "talk_npc",
                      .target = "cf_burner"},
                     {.id = "outpost",
                      .text = "Question the gate warden at the outpost",
                      .tip = "Follow the hill road out of Cinderforge to the outpost gate.",
                      .event = "talk_npc",
                      .target = "vo_gate_warden",
                      .after = "ashling"},
                     {.id = "seal",
                      .text = "Inspect the sealed gate in the mine",
                      .tip = "The gate is at the deepest point of the Cinderforge mine.",
                      .event = "interact",
                      .target = "cinderforgemine_sealed_gate"},
                 }},
                {"THE_SEAL",
                 "The seal on the gate has been scratched open from the inside and closed again. Hooded "
                 "acolytes of the Vorlune have been using the mine. One of them must know how.",
                 {
                     {.id = "acolyte",
                      .text = "Defeat a Vorlune acolyte",
                      .tip = "The acolytes lurk in the lower tunnels of the mine. They hit harder than they "
                             "look.",
                      .event = "kill",
                      .target = "vorlune_acolyte"},
                 }},
                {"THE_FORK",
                 "The acolyte carried a stilling fork, an old tuning fork of dark metal. It hums when you "
                 "hold it near the gate. Garrow might know who made it.",
                 {
                     {.id = "garrow",
                      .text = "Show the stilling fork to Garrow",
                      .tip = "Carry the fork in your pack when you speak to him.",
                      .event = "talk_npc",
                      .target = "cf_smith",
                      .holding = "stilling_fork"},
                 }},
                {"THE_DESERTER",
                 "The fork rang in Garrow's smithy. He says it was forged for the wardens who sealed the "
                 "workings, and that one of them, Idris, walked away from his post and still lives as a "
                 "hermit in the hills.",
                 {
                     {.id = "idris",
                      .text = "Find Idris the hermit, without the fork",
                      .tip = "Garrow warned that Idris will not speak to anyone carrying the fork. Leave it "
                             "in the bank first.",
                      .event = "talk_npc",
                      .target = "idris",
                      .without = "stilling_fork"},
                 }},
                {"WARD_SONG",
                 "Idris told you that the gate answers a song, not a key. Four ward stones stand before it, "
                 "and each must be struck with the fork in the right order.",
                 {
                     {.id = "song",
                      .text = "Strike the ward stones in order",
                      .tip = "Low, high, deep, clear. Carry the fork; a wrong note will hurt.",
                      .event = "interact",
                      .target = "ward_song"},
                 }},
                {"WORKINGS",
                 "The gate opened on the old workings, silent and cold. Someone has hidden a ledger on a "
                 "lectern just inside; it may tell you who has been using this place.",
                 {
                     {.id = "ledger",
                      .text = "Take the ledger from the lectern",
                      .tip = "The lectern stands just inside the workings.",
                      .event = "interact",
                      .target = "vault_lectern",
                      .gives = {{"wardens_ledger", 1}}},
                 }},
                {"THE_VAULT",
                 "Deeper in lies a vault, locked with three dials and a keystone. Idris remembers the "
                 "wardens' rhyme for the dials: the chain holds, the candle lights, the skull remembers.",
                 {
                     {.id = "vault",
                      .text = "Open the vault",
                      .tip = "Set the three dials as the rhyme goes, then strike the keystone with the fork.",
                      .event = "interact",
                      .target = "vault_dials"},
                 }},
                {"THE_WATCHER",
                 "The vault was not a treasury but a prison. Wisps were bound inside it, and something was "
                 "left to guard them: the Watcher.",
                 {
                     {.id = "watcher",
                      .text = "Defeat the Watcher",
                      .tip = "Bring food and your best gear. The Watcher does not tire.",
                      .event = "kill",
                      .target = "watcher"},
                 }},
                {"COMPLETE",
                 "The Watcher is still and the bound wisps are free. One of them lingers in a lantern, warm "
                 "in your hands. The way out lies up the old shaft.",
                 {}},
            },
    },
};

// While this holds a quest, the rows of QUESTS cannot be found at all, so a test quest that
// requires another needs that one in here too.
std::vector<QuestDefinition> QuestDB::test_quests;

// Returns a reference, so nothing is copied. References and pointers that the lookups take from
// the test table last only until that table changes.
const std::vector<QuestDefinition>& QuestDB::_active() {
    return test_quests.empty() ? QUESTS : test_quests;
}

// Reports a miss with null and no log entry, leaving it to the caller to decide whether that is an
// error. Should two rows share an id, the first one wins.
const QuestDefinition* QuestDB::_find(std::string_view quest_id) {
    for (const QuestDefinition& quest : _active()) {
        if (quest.id == quest_id) return &quest;
    }
    return nullptr;
}

// Null when the quest has no step written for the state. That is not an error: objectives_for()
// then gives an empty list and journal_lines() skips the state.
const QuestStep* QuestDB::_step(const QuestDefinition& quest, std::string_view state) {
    for (const QuestStep& step : quest.steps) {
        if (step.state == state) return &step;
    }
    return nullptr;
}

// Index of the state in the quest's order, or -1 when it is not there. For the_awakening, ARRIVAL
// is 0, DUSK is 2 and COMPLETE is 5. Inserting a state shifts the later numbers, so they are for
// comparing within a call and not for storing.
int QuestDB::_position(const QuestDefinition& quest, std::string_view state) {
    // An empty state means the quest has not been started, which ranks before the first state.
    if (state.empty()) return -1;
    for (size_t i = 0; i < quest.states.size(); ++i) {
        if (quest.states[i] == state) return static_cast<int>(i);
    }
    return -1;
}

static const QuestDefinition& empty_quest() {
    // Built on first use and kept for the rest of the run, so references to it stay valid and it
    // can be asked for at any time during start-up.
    static const QuestDefinition empty;
    return empty;
}

// A missing or wrong-typed count reads as 0.
static int64_t progress_count(const QuestProgress& progress, const String& objective_id) {
    return progress.get_int(objective_id, 0);
}

// Gives copies of the ids in table order, so the list stays usable after the table changes.
std::vector<String> QuestDB::all_quest_ids() {
    std::vector<String> ids;
    for (const QuestDefinition& quest : _active()) ids.push_back(quest.id);
    return ids;
}

// The quiet check for an id that may be unknown; get_quest() logs each miss.
bool QuestDB::has_quest(std::string_view quest_id) {
    return _find(quest_id) != nullptr;
}

// Never fails outright: an unknown id is logged and answered with the shared empty quest. Callers
// that must tell the two apart test empty() on the result.
const QuestDefinition& QuestDB::get_quest(std::string_view quest_id) {
    if (const QuestDefinition* quest = _find(quest_id)) return *quest;
    // The id is a view that may lack a terminator, so its length goes with it.
    log_error("QuestDB",
              str_format("Unknown quest: %.*s", static_cast<int>(quest_id.size()), quest_id.data()));
    return empty_quest();
}

// The reference points into the quest row itself. An unknown id is logged by get_quest() and gives
// the empty quest's list.
const std::vector<String>& QuestDB::get_states(std::string_view quest_id) {
    return get_quest(quest_id).states;
}

// An unknown quest is logged through get_quest(); a state without a step is not. Both end in an
// empty list, so callers can loop over the result unchecked.
const std::vector<QuestObjective>& QuestDB::objectives_for(std::string_view quest_id,
                                                           std::string_view state) {
    // Static, because a reference to it is returned.
    static const std::vector<QuestObjective> none;
    const QuestStep* step = _step(get_quest(quest_id), state);
    return step ? step->objectives : none;
}

// Tests the counts alone: the order asked for by `after` plays no part here, and a count above the
// need passes as well.
bool QuestDB::objectives_done(std::string_view quest_id, std::string_view state,
                              const QuestProgress& progress) {
    const std::vector<QuestObjective>& objectives = objectives_for(quest_id, state);
    // Without this the loop would find nothing unmet and report success. A state such as DUSK,
    // which has no objectives, would then look finished at once instead of waiting for its
    // trigger.
    if (objectives.empty()) return false;
    for (const QuestObjective& objective : objectives) {
        // One objective short is enough to fail. In PREPARATIONS, four logs counted under "chop"
        // against a need of 5 gives false whatever the other counts are.
        if (progress_count(progress, objective.id) < objective.count) return false;
    }
    return true;
}

// True once the quest stands at the needed state or any later one. For the_awakening, needing DUSK
// (2) while in MORNING (4) is true, and while in PREPARATIONS (1) is false.
bool QuestDB::has_reached(std::string_view quest_id, std::string_view needed_state,
                          std::string_view current_state) {
    const QuestDefinition& quest = get_quest(quest_id);
    // get_quest() has already logged the unknown id; leaving here avoids a second message about a
    // missing state.
    if (quest.empty()) return false;
    const int needed = _position(quest, needed_state);
    // A needed state that the quest does not list, the empty one included, is a mistake in the
    // caller's data, so it is logged and counts as not reached.
    if (needed < 0) {
        log_error("QuestDB", str_format("%s has no state %.*s", quest.id.c_str(),
                                        static_cast<int>(needed_state.size()), needed_state.data()));
        return false;
    }
    const int current = _position(quest, current_state);
    // An empty or unlisted current state has position -1 and so has reached nothing. Unlike a bad
    // needed state it is not logged, since a quest not yet started is an ordinary case.
    return current >= 0 && current >= needed;
}

// All requirements must hold, and a quest that lists none, such as the_awakening, passes straight
// away. Whether the quest is already under way is not looked at; quests_advanced_by() checks that
// before it calls here.
bool QuestDB::can_start(std::string_view quest_id, const QuestStateLookup& state_of) {
    const QuestDefinition& quest = get_quest(quest_id);
    for (const QuestRequirement& requirement : quest.requirements) {
        const QuestDefinition& other = get_quest(requirement.quest_id);
        const int needed = _position(other, requirement.state);
        // A requirement that names a state its quest lacks can never be met, so it blocks the
        // start and is logged. Going on with -1 would let each player through, because no position
        // is below it.
        if (needed < 0) {
            log_error("QuestDB", str_format("%s requires unknown state %s of %s", quest.id.c_str(),
                                            requirement.state.c_str(), requirement.quest_id.c_str()));
            return false;
        }
        // Without a lookup the other quest counts as not started, so any requirement fails.
        const String current = state_of ? state_of(requirement.quest_id) : String();
        // Being past the required state is as good as being in it. A quest not yet started gives
        // -1, which is below any valid position.
        if (_position(other, current) < needed) return false;
    }
    return true;
}

// Names the quests that the event would move on, in table order; the caller carries out the
// change. Example: with the_awakening at COMPLETE and garrows_apprentice not started, "talk_npc"
// with "cf_smith" returns garrows_apprentice. Once that quest is in ORE the same event returns
// nothing for it, as its only trigger starts from "".
std::vector<String> QuestDB::quests_advanced_by(std::string_view event, std::string_view target,
                                                const QuestStateLookup& state_of) {
    std::vector<String> advanced;
    for (const QuestDefinition& quest : _active()) {
        // No lookup is read as "no quest started", the same reading can_start() uses.
        const String state = state_of ? state_of(quest.id) : String();
        // Requirements guard only the first step. A quest already under way skips this test, so a
        // later change to its requirements does not hold it back.
        if (state.empty() && !can_start(quest.id, state_of)) continue;
        for (const QuestTrigger& trigger : quest.advance_on) {
            if (trigger.event != event || trigger.target != target) continue;
            bool applies = false;
            // The trigger applies when the current state is in its `from` list; one with an empty
            // list never applies. A quest not yet started has the state "", so "" must be listed
            // for a trigger to start it.
            for (const String& from : trigger.from) applies = applies || from == state;
            if (applies) {
                advanced.push_back(quest.id);
                // One matching trigger is enough. Going on could add the same quest twice.
                break;
            }
        }
    }
    return advanced;
}

// Builds the view from top to bottom: the journal text of each state up to the current one, then
// the current state's objectives, or a closing line once the quest is complete. A quest not yet
// started shows only its hint.
std::vector<JournalLine> QuestDB::journal_lines(std::string_view quest_id, std::string_view state,
                                                const QuestProgress& progress) {
    std::vector<JournalLine> lines;
    const QuestDefinition& quest = get_quest(quest_id);
    // An unknown quest gives no lines at all, not even a hint.
    if (quest.empty()) return lines;
    const int position = _position(quest, state);
    // Covers both a quest not started and a state the quest does not list.
    if (position < 0) {
        lines.push_back({quest.start_hint, false, JournalLine::Kind::HINT, "", true});
        return lines;
    }
    // The position was found in `states`, so the list is not empty here and the subtraction cannot
    // wrap. The last state is the finished one whatever its name.
    const bool complete = position == static_cast<int>(quest.states.size()) - 1;
    // Runs over all states up to the current one, so the journal assumes the player has passed
    // through each earlier state in turn.
    for (int i = 0; i <= position; ++i) {
        const QuestStep* step = _step(quest, quest.states[static_cast<size_t>(i)]);
        // A state without a step adds no line but keeps its place in the order.
        if (!step) continue;
        if (!step->journal.empty()) {
            // Text of earlier states is marked done and that of the current state is not, except
            // at the end: in the final state its own text is marked done too.
            lines.push_back({step->journal, i < position || complete, JournalLine::Kind::JOURNAL, "", true});
        }
        // Objectives of earlier states are dropped from the view and only their journal text
        // remains. A finished quest lists none, even if its last step has some.
        if (i != position || complete) continue;
        for (const QuestObjective& objective : step->objectives) {
            const int64_t need = objective.count;
            // The server's counts are outside data: below 0 shows as 0, above the need as the need.
            const int64_t have =
                std::clamp<int64_t>(progress_count(progress, objective.id), 0, std::max<int64_t>(need, 0));
            String text = objective.text;
            // A counter appears only when more than one is needed: "chop" with three logs reads
            // "Chop logs from the trees around town (3/5)", while "cook" has no counter. The casts
            // make the arguments match %lld on platforms where int64_t is not long long.
            if (need > 1)
                text +=
                    str_format(" (%lld/%lld)", static_cast<long long>(have), static_cast<long long>(need));
            bool available = true;
            if (!objective.after.empty()) {
                // Stays at 1 when `after` names no objective of this step, so a single count under
                // that id is then enough.
                int64_t after_need = 1;
                for (const QuestObjective& other : step->objectives) {
                    if (other.id == objective.after) after_need = other.count;
                }
                // "stack" follows "chop", which needs 5: with four logs counted it is unavailable,
                // with five it opens. Only the objective named in `after` is checked, not what
                // that one waits for in turn.
                available = progress_count(progress, objective.after) >= after_need;
            }
            // An unavailable objective still gets its line, with the flag turned off, so what to
            // show for it is up to the code that draws it. Done and available are worked out
            // separately, and a line can be done without being available.
            lines.push_back({text, have >= need, JournalLine::Kind::OBJECTIVE, objective.tip, available});
        }
    }
    // Comes last, after the journal text of all states. The finished look rests on its kind, as
    // its done flag stays false.
    if (complete) lines.push_back({"QUEST COMPLETE!", false, JournalLine::Kind::COMPLETE, "", true});
    return lines;
}
