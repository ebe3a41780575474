// Registers the stand-in figures as scenes the cutscene player loads by path.
#include "client/cutscenes/cutscene_actors.h"

#include "client/entities/talk_npc.h"
#include "platform/core/scene_registry.h"

void CutsceneActors::register_scenes() {
    for (const CutsceneActor& actor : ACTORS) {
        SceneRegistry::register_scene(String(actor.scene), [actor] {
            auto npc = std::make_unique<TalkNpc>("Actor");
            npc->npc_id = String(actor.npc_id);
            npc->label_text = String(actor.label);
            npc->appearance = String(actor.appearance);
            return npc;
        });
    }
}
