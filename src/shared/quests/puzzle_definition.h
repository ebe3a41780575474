// Typed row of the puzzle table: when a puzzle is live, what solves it, and what each outcome says.
#pragma once

#include <vector>

#include "platform/core/variant.h"

// The text a piece gives when struck, or the symbol a dial must show.
struct PuzzlePieceText {
    String piece_id{};
    String text{};
};

struct PuzzleDefinition {
    String id{};    // "" marks the empty row handed out for an unknown puzzle
    String type{};  // "sequence" or "dials"
    String quest{};
    std::vector<String> states{};  // quest states in which the puzzle is live

    // Sequence puzzles.
    std::vector<String> order{};
    String item{};  // "" = nothing needs carrying
    std::vector<PuzzlePieceText> notes{};
    int fail_damage = 0;  // hit points a wrong strike costs; 0 = none
    String need_item_text{};

    // Dials puzzles: a dial position is an index into `symbols`.
    std::vector<String> symbols{};
    std::vector<PuzzlePieceText> answer{};  // dial piece id -> symbol
    String submit{};
    String submit_item{};
    String submit_need_text{};

    String fail_text{};
    String solved_text{};
    String idle_text{};

    bool empty() const { return id.empty(); }
};
