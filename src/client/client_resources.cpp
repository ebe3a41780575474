// Resources: the server's depleted and respawned nodes shown by the renderer.
#include "client/client.h"
#include "client/world/zone_renderer.h"

// A snapshot is how the node stood when its zone was entered: shown at once and nothing more.
void Client::_on_resource_depleted(const String& node_id, Vector2i /*tile*/, bool snapshot) {
    if (snapshot) {
        if (_world) _world->set_node_depleted(node_id, true);
        return;
    }
    // The tree fell on its own: there is no shake left to stop.
    if (node_id == _character.chopping_node) _character.chopping_node.clear();
    if (!_world) return;
    if (_world_state.axe_sweep_trees.has(node_id)) {
        _world->note_depleted(node_id);
    } else {
        _world->set_node_depleted(node_id, false);
    }
}

void Client::_on_resource_respawned(const String& node_id, Vector2i /*tile*/) {
    if (_world) _world->set_node_respawned(node_id);
}
