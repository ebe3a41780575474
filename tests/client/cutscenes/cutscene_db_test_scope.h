// Swaps a test's own cutscenes in for the game's table for the life of the scope.
#pragma once

#include <span>

#include "client/cutscenes/cutscene_db.h"

class CutsceneDBTestScope {
public:
    explicit CutsceneDBTestScope(std::span<const CutsceneDefinition> scenes)
        : _saved(CutsceneDB::test_scenes) {
        CutsceneDB::test_scenes = scenes;
    }
    ~CutsceneDBTestScope() { CutsceneDB::test_scenes = _saved; }
    CutsceneDBTestScope(const CutsceneDBTestScope&) = delete;
    CutsceneDBTestScope& operator=(const CutsceneDBTestScope&) = delete;

private:
    std::span<const CutsceneDefinition> _saved;
};
