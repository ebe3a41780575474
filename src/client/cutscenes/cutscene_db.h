// The table of cutscenes: the bonding with the wisp at the town bonfire, step by step.
#pragma once

#include <span>
#include <string_view>

#include "client/cutscenes/cutscene_definition.h"

class CutsceneDBTestScope;

class CutsceneDB {
public:
    // The colour of the wisp's chat lines, hexadecimal RGB.
    static constexpr std::string_view WISP_COLOUR = "9fe6ff";

    static const std::span<const CutsceneDefinition> SCENES;

    // The cutscene, or an empty row with "[CutsceneDB] Unknown cutscene: %s".
    static const CutsceneDefinition& get_scene(std::string_view id);

private:
    friend class CutsceneDBTestScope;
    // Replaces SCENES while it is set; only CutsceneDBTestScope (tests) sets it.
    static std::span<const CutsceneDefinition> test_scenes;
};
