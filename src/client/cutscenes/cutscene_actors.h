// The stand-in figures the bonfire cutscene places where the town's NPCs stand: villagers that
// neither wander nor talk, one scene each.
#pragma once

#include <array>
#include <string_view>

struct CutsceneActor {
    std::string_view scene{};
    std::string_view npc_id{};
    std::string_view label{};
    std::string_view appearance{};
};

class CutsceneActors {
public:
    static constexpr std::array<CutsceneActor, 5> ACTORS = {{
        {"client/entities/Elder", "elder", "Elder", "male/skin2/cloth3"},
        {"client/entities/Mara", "mara", "Mara", "female/skin1/cloth2"},
        {"client/entities/Patron", "old_moss", "Old Moss", "male/skin1/cloth2"},
        {"client/entities/FishingTutor", "fishing_tutor", "Fishing Tutor", "male/skin2/cloth1"},
        {"client/entities/Innkeeper", "innkeeper", "Innkeeper", "female/skin2/cloth3"},
    }};

    static void register_scenes();
};
