// What the cutscene player needs from the running client: the world tint, the entities layer,
// the local player and its camera, walking and game messages. The client implements it; tests
// hand the player a fake.
#pragma once

#include "platform/core/color.h"
#include "platform/core/variant.h"
#include "platform/core/vector2i.h"

class Camera2D;
class Node;
class Node2D;

class CutsceneHost {
public:
    virtual ~CutsceneHost() = default;

    virtual void set_world_tint(const Color& colour) = 0;
    virtual void clear_world_tint() = 0;
    // The y-sorted layer that actors and the cutscene wisp join; nullptr when there is none.
    virtual Node* get_entities_layer() = 0;
    // A notice in the chat log's game channel; it may carry markup.
    virtual void post_game_message(const String& text) = 0;
    // Asks the server to walk the local player to a world tile.
    virtual void request_move(Vector2i tile) = 0;
    // The local player's world tile from the latest tick.
    virtual Vector2i get_local_tile() const = 0;
    // Each nullptr when the local player is not there yet.
    virtual Camera2D* get_local_camera() = 0;
    virtual Node2D* get_local_player() = 0;
};
