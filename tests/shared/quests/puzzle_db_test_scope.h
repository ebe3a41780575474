// Swaps a test's own puzzles in for the game's table for the life of the scope.
#pragma once

#include <utility>
#include <vector>

#include "shared/quests/puzzle_db.h"

class PuzzleDBTestScope {
public:
    explicit PuzzleDBTestScope(std::vector<PuzzleDefinition> puzzles)
        : _saved(std::move(PuzzleDB::test_puzzles)) {
        PuzzleDB::test_puzzles = std::move(puzzles);
    }
    ~PuzzleDBTestScope() { PuzzleDB::test_puzzles = std::move(_saved); }
    PuzzleDBTestScope(const PuzzleDBTestScope&) = delete;
    PuzzleDBTestScope& operator=(const PuzzleDBTestScope&) = delete;

private:
    std::vector<PuzzleDefinition> _saved;
};
