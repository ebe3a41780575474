// A cutscene as the table holds it: the zone its tiles are local to and its ordered steps.
#pragma once

#include <span>
#include <string_view>

#include "client/cutscenes/cutscene_step.h"

struct CutsceneDefinition {
    std::string_view id{};  // "" marks the empty row handed out for an unknown cutscene
    std::string_view zone{};
    std::span<const CutsceneStep> steps{};

    bool empty() const { return id.empty(); }
};
