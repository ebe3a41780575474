// The puzzle stations of the sealed workings: the rules the server applies to a struck piece.
#pragma once

#include <string_view>
#include <vector>

#include "shared/quests/puzzle_definition.h"

class PuzzleDBTestScope;

class PuzzleDB {
public:
    static const std::vector<PuzzleDefinition> PUZZLES;

    static bool has_puzzle(std::string_view puzzle_id);
    static const PuzzleDefinition& get_puzzle(std::string_view puzzle_id);

private:
    friend class PuzzleDBTestScope;
    // Replaces PUZZLES while it holds any puzzle; only PuzzleDBTestScope (tests) fills it.
    static std::vector<PuzzleDefinition> test_puzzles;

    static const PuzzleDefinition* _find(std::string_view puzzle_id);
};
