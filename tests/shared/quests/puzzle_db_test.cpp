// Puzzle table: live states, solutions and the texts each outcome needs.
#include "shared/quests/puzzle_db.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "puzzle_db_test_scope.h"
#include "shared/quests/quest_db.h"
#include "support/log_capture.h"

namespace {

// True if the puzzle lists this state among its live states. Position does not matter, so
// vault_shaft answers true for both THE_WATCHER and COMPLETE.
bool live_in(const PuzzleDefinition& puzzle, const String& state) {
    return std::find(puzzle.states.begin(), puzzle.states.end(), state) != puzzle.states.end();
}

// Gives the zero-based place of a symbol in the puzzle's list, or -1 if the list lacks it. With
// candle, skull, chain, bones, "chain" gives 2. Since no expected position is -1, an answer the
// dials cannot show fails the test.
int symbol_index(const PuzzleDefinition& puzzle, const String& symbol) {
    const auto it = std::find(puzzle.symbols.begin(), puzzle.symbols.end(), symbol);
    return it == puzzle.symbols.end() ? -1 : static_cast<int>(it - puzzle.symbols.begin());
}

}  // namespace

TEST(PuzzleDB, HoldsTheFourPuzzlesOfTheSealedWorkings) {
    // Stops the test on a wrong size, because the loop below indexes PUZZLES by the position in
    // cases.
    ASSERT_EQ(PuzzleDB::PUZZLES.size(), 4u);
    const struct {
        const char* id;
        const char* type;
        std::vector<String> states;
    } cases[] = {
        {"ward_song", "sequence", {"WARD_SONG"}},
        {"vault_lectern", "sequence", {"WORKINGS"}},
        {"vault_dials", "dials", {"THE_VAULT"}},
        {"vault_shaft", "sequence", {"THE_WATCHER", "COMPLETE"}},
    };
    // Rows are paired by position, so this pins the order of the table as well as its content.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const PuzzleDefinition& puzzle = PuzzleDB::PUZZLES[i];
        EXPECT_EQ(puzzle.id, cases[i].id);
        EXPECT_EQ(puzzle.type, cases[i].type);
        EXPECT_EQ(puzzle.quest, "sealed_workings");
        EXPECT_EQ(puzzle.states, cases[i].states);
        EXPECT_FALSE(puzzle.solved_text.empty()) << puzzle.id;
        EXPECT_FALSE(puzzle.idle_text.empty()) << puzzle.id;
        // Live states are states of the quest.
        for (const String& state : puzzle.states) {
            // A listed state has always reached itself, so false here means the quest does not
            // know the state.
            EXPECT_TRUE(QuestDB::has_reached(puzzle.quest, state, state)) << puzzle.id << " " << state;
        }
    }
    // The shaft stays live after its quest is complete, while the song is no longer live in
    // WORKINGS, the state right after WARD_SONG.
    EXPECT_TRUE(live_in(PuzzleDB::get_puzzle("vault_shaft"), "THE_WATCHER"));
    EXPECT_TRUE(live_in(PuzzleDB::get_puzzle("vault_shaft"), "COMPLETE"));
    EXPECT_FALSE(live_in(PuzzleDB::get_puzzle("ward_song"), "WORKINGS"));
}

TEST(PuzzleDB, WardSongIsStruckLowHighDeepClearWithTheFork) {
    const PuzzleDefinition& song = PuzzleDB::get_puzzle("ward_song");
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(song.order, (std::vector<String>{"low", "high", "deep", "clear"}));
    EXPECT_EQ(song.item, "stilling_fork");
    EXPECT_EQ(song.fail_damage, 2);
    EXPECT_FALSE(song.fail_text.empty());
    EXPECT_FALSE(song.need_item_text.empty());
    ASSERT_EQ(song.notes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Notes run parallel to the order: notes[2] belongs to "deep", the third piece struck.
        EXPECT_EQ(song.notes[i].piece_id, song.order[i]);
        EXPECT_FALSE(song.notes[i].text.empty());
    }
}

TEST(PuzzleDB, SinglePieceSequencesAreSolvedByTheirOnePiece) {
    const PuzzleDefinition& lectern = PuzzleDB::get_puzzle("vault_lectern");
    EXPECT_EQ(lectern.order, std::vector<String>{"ledger"});
    EXPECT_TRUE(lectern.item.empty());
    EXPECT_TRUE(lectern.notes.empty());
    const PuzzleDefinition& shaft = PuzzleDB::get_puzzle("vault_shaft");
    EXPECT_EQ(shaft.order, std::vector<String>{"shaft"});
    ASSERT_EQ(shaft.notes.size(), 1u);
    EXPECT_EQ(shaft.notes[0].piece_id, "shaft");
}

TEST(PuzzleDB, VaultDialsAnswerIsChainCandleSkull) {
    const PuzzleDefinition& dials = PuzzleDB::get_puzzle("vault_dials");
    EXPECT_EQ(dials.symbols, (std::vector<String>{"candle", "skull", "chain", "bones"}));
    // The position column is the symbol's index in the list checked above, so reordering the
    // symbols means updating it even if the answer stays the same.
    const struct {
        const char* dial;
        const char* symbol;
        int position;
    } answer[] = {{"a", "chain", 2}, {"b", "candle", 0}, {"c", "skull", 1}};
    ASSERT_EQ(dials.answer.size(), std::size(answer));
    for (size_t i = 0; i < std::size(answer); ++i) {
        EXPECT_EQ(dials.answer[i].piece_id, answer[i].dial);
        EXPECT_EQ(dials.answer[i].text, answer[i].symbol);
        EXPECT_EQ(symbol_index(dials, dials.answer[i].text), answer[i].position);
    }
    EXPECT_EQ(dials.submit, "keystone");
    EXPECT_EQ(dials.submit_item, "stilling_fork");
    EXPECT_FALSE(dials.submit_need_text.empty());
    EXPECT_FALSE(dials.fail_text.empty());
}

TEST(PuzzleDB, UnknownPuzzleLogsAndGivesTheEmptyRow) {
    LogCapture logs;
    EXPECT_FALSE(PuzzleDB::has_puzzle("ward_stone"));
    // Must come before get_puzzle: has_puzzle asks silently, while get_puzzle logs an error for
    // the same unknown id.
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_TRUE(PuzzleDB::get_puzzle("ward_stone").empty());
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[PuzzleDB] Unknown puzzle: ward_stone"));
    EXPECT_TRUE(PuzzleDB::has_puzzle("vault_dials"));
}

TEST(PuzzleDB, TestPuzzlesReplaceTheTableOnlyWhileInstalled) {
    {
        PuzzleDefinition bell;
        bell.id = "bell";
        bell.type = "sequence";
        bell.order = {"ring"};
        // The scope installs its puzzles in place of the table, not beside it, so ward_song
        // vanishes until the enclosing block ends.
        PuzzleDBTestScope scope({bell});
        EXPECT_TRUE(PuzzleDB::has_puzzle("bell"));
        EXPECT_FALSE(PuzzleDB::has_puzzle("ward_song"));
    }
    // The scope's destructor has run by now and put the previous test puzzles back. The address
    // check that follows also shows that a lookup returns a reference and not a copy.
    EXPECT_FALSE(PuzzleDB::has_puzzle("bell"));
    EXPECT_EQ(&PuzzleDB::get_puzzle("ward_song"), &PuzzleDB::PUZZLES[0]);  // the table's own row
}
