// The bonfire cutscene's steps and story lines, and the lookup by id.
#include "client/cutscenes/cutscene_db.h"

#include <array>

#include "platform/core/log.h"
#include "platform/core/variant.h"

namespace {

// Scenes are constant data: an array of steps, a table row that names the scene and its zone and
// points at those steps, and a lookup that hands out the row by reference. Nothing is copied, so
// the steps, the rows and the empty fallback row all live as long as the program. The order of the
// steps is the order of the story. The lookup reads the built-in table unless a test table has
// been put in its place, and it answers an unknown id with the empty row instead of failing.
constexpr std::array<CutsceneStep, 36> AWAKENING_BONFIRE = {{
    {.op = "bars", .on = true},
    {.op = "tint", .mode = "dusk"},
    {.op = "actor", .id = "elder", .scene = "client/entities/Elder", .tile = Vector2i{55, 43}},
    {.op = "actor", .id = "mara", .scene = "client/entities/Mara", .tile = Vector2i{52, 44}},
    {.op = "actor",
     .id = "old_moss",
     .scene = "client/entities/Patron",
     .flip = true,
     .tile = Vector2i{58, 44}},
    {.op = "actor", .id = "fishing_tutor", .scene = "client/entities/FishingTutor", .tile = Vector2i{51, 46}},
    {.op = "actor",
     .id = "innkeeper",
     .scene = "client/entities/Innkeeper",
     .flip = true,
     .tile = Vector2i{59, 46}},
    {.op = "player_to", .tile = Vector2i{55, 47}},
    {.op = "camera", .camera_on = "player", .secs = 1.0},
    {.op = "say",
     .speaker = "Elder",
     .text = "The fire burns low tonight. Sit, all of you. Something stirs out past the fields."},
    {.op = "wisp", .tile = Vector2i{22, 45}},
    {.op = "camera", .camera_on = "wisp", .secs = 2.5},
    {.op = "wisp_dance", .secs = 3.5},
    {.op = "camera", .camera_on = "player", .secs = 2.0},
    {.op = "say", .speaker = "You", .text = "A light... moving on its own?"},
    {.op = "say",
     .speaker = "Mara",
     .text = "A wisp. I haven't seen one come this close to town since I was a girl."},
    {.op = "say", .speaker = "Old Moss", .text = "They only come looking for someone. Best not move."},
    {.op = "say",
     .speaker = "Elder",
     .text = "Let it come. If it has chosen one of us, the old bond will do the rest."},
    {.op = "wisp_to", .tile = Vector2i{49, 49}, .secs = 4.0},
    {.op = "camera", .camera_on = "wisp", .secs = 1.5},
    {.op = "wisp_to", .tile = Vector2i{53, 49}, .secs = 2.0},
    {.op = "player_to", .tile = Vector2i{54, 48}},
    {.op = "chat", .secs = 2.2, .text = "...warm... you are warm..."},
    {.op = "chat", .secs = 2.6, .text = "I have drifted so long. The fields are cold without a keeper."},
    {.op = "chat", .secs = 2.6, .text = "Your Will is quiet, but it is there. I can hear it."},
    {.op = "chat", .secs = 2.2, .text = "Hold still. Let me in."},
    {.op = "wisp_to", .tile = Vector2i{54, 48}, .secs = 1.2},
    {.op = "flash", .secs = 1.2},
    {.op = "fade", .secs = 1.5, .to = 1.0},
    {.op = "event", .name = "bond"},
    {.op = "wait", .secs = 1.5},
    {.op = "tint", .mode = "morning"},
    {.op = "caption", .secs = 2.5, .text = "The next morning..."},
    {.op = "camera_follow"},
    {.op = "fade", .secs = 1.5, .to = 0.0},
    {.op = "bars", .on = false},
}};

// The array size must grow with the rows: one row too many does not compile, while one too few
// leaves a blank row at the end. The same holds for the step array above.
constexpr std::array<CutsceneDefinition, 1> TABLE = {{
    {.id = "awakening_bonfire", .zone = "town", .steps = AWAKENING_BONFIRE},
}};

// Needs static storage because get_scene returns a reference to it. Its id is "", so empty() is
// true for it.
const CutsceneDefinition EMPTY{};

}  // namespace

const std::span<const CutsceneDefinition> CutsceneDB::SCENES = TABLE;
std::span<const CutsceneDefinition> CutsceneDB::test_scenes{};

const CutsceneDefinition& CutsceneDB::get_scene(std::string_view id) {
    // A test table replaces the built-in one as a whole, so built-in ids are unknown while it is
    // set. An empty test table counts as not set.
    const std::span<const CutsceneDefinition> table = test_scenes.empty() ? SCENES : test_scenes;
    for (const CutsceneDefinition& scene : table) {
        // The first match wins, so a second row with the same id would never be reached.
        if (scene.id == id) return scene;
    }
    log_error("CutsceneDB", "Unknown cutscene: " + String(id));
    return EMPTY;
}
