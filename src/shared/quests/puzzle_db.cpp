// The puzzle table of the sealed workings.
#include "shared/quests/puzzle_db.h"

#include "platform/core/log.h"

// Stores the puzzle rows and finds them by id; applying the rules is left to the caller. Both
// public lookups go through _find(), which reads the test table instead of this one whenever that
// holds a row. The names in `quest` and `states` repeat those of the quest table, and the ids
// ward_song, vault_lectern and vault_dials are also targets of its objectives, so a rename has to
// be made in both tables. Fields a row leaves out keep their defaults.
const std::vector<PuzzleDefinition> PuzzleDB::PUZZLES = {
    {
        .id = "ward_song",
        .type = "sequence",
        .quest = "sealed_workings",
        .states = {"WARD_SONG"},
        .order = {"low", "high", "deep", "clear"},
        .item = "stilling_fork",
        .notes =
            {
                {"low", "The stone gives a low note that you feel more than hear."},
                {"high", "A high, thin note hangs in the air and refuses to fade."},
                {"deep", "A deep hum rolls out of the stone and down into the rock."},
                {"clear", "The stone rings out clear as a bell, and the other notes answer it."},
            },
        .fail_damage = 2,
        .need_item_text = "You strike the stone with your knuckles. Nothing. It wants to be struck with "
                          "something that sings.",
        .fail_text =
            "The note jars against the others. The fork bucks in your hand and the song falls silent.",
        .solved_text = "The four notes weave into one. Deep in the rock, the sealed gate sighs and opens.",
        .idle_text = "A weathered stone, smoothed by hands. It stays silent.",
    },
    {
        .id = "vault_lectern",
        .type = "sequence",
        .quest = "sealed_workings",
        .states = {"WORKINGS"},
        .order = {"ledger"},
        .solved_text = "Under the dust lies a ledger, its last pages written in a hurried hand. You take it.",
        .idle_text = "An old lectern, thick with dust. There is nothing more here for you.",
    },
    {
        .id = "vault_dials",
        .type = "dials",
        .quest = "sealed_workings",
        .states = {"THE_VAULT"},
        .symbols = {"candle", "skull", "chain", "bones"},
        .answer = {{"a", "chain"}, {"b", "candle"}, {"c", "skull"}},
        .submit = "keystone",
        .submit_item = "stilling_fork",
        .submit_need_text =
            "The keystone is cold and dead under your hand. The wardens struck it with something.",
        .fail_text =
            "The fork's note dies against the keystone. The dials grind back a little. Not that order.",
        .solved_text = "The keystone answers the fork with a long, low chime. Stone slides on stone, and the "
                       "vault opens.",
        .idle_text = "Three stone dials carved with candles, skulls, chains and bones. They will not turn.",
    },
    {
        .id = "vault_shaft",
        .type = "sequence",
        .quest = "sealed_workings",
        .states = {"THE_WATCHER", "COMPLETE"},
        .order = {"shaft"},
        .notes = {{"shaft", "An old ladder climbs the shaft toward a pale circle of daylight."}},
        .solved_text = "You climb the shaft and leave the sealed workings behind.",
        .idle_text = "A dark shaft rises into the rock. It is no use to you yet.",
    },
};

// Empty by default, which leaves PUZZLES in force.
std::vector<PuzzleDefinition> PuzzleDB::test_puzzles;

const PuzzleDefinition* PuzzleDB::_find(std::string_view puzzle_id) {
    // The tables are swapped, not merged: with one test puzzle present, "ward_song" is no longer
    // found unless the test table has it too. A pointer into the test table lasts only until that
    // table is changed.
    const std::vector<PuzzleDefinition>& table = test_puzzles.empty() ? PUZZLES : test_puzzles;
    for (const PuzzleDefinition& puzzle : table) {
        if (puzzle.id == puzzle_id) return &puzzle;
    }
    return nullptr;
}

// Logs nothing on a miss, so it suits ids that may not exist; get_puzzle() treats a miss as an
// error.
bool PuzzleDB::has_puzzle(std::string_view puzzle_id) {
    return _find(puzzle_id) != nullptr;
}

const PuzzleDefinition& PuzzleDB::get_puzzle(std::string_view puzzle_id) {
    // Shared by all failed lookups and static, so the returned reference stays valid. Callers can
    // tell it apart with empty().
    static const PuzzleDefinition empty;
    if (const PuzzleDefinition* puzzle = _find(puzzle_id)) return *puzzle;
    // The view may lack a terminator, so its length is passed along with its data.
    log_error("PuzzleDB",
              str_format("Unknown puzzle: %.*s", static_cast<int>(puzzle_id.size()), puzzle_id.data()));
    return empty;
}
