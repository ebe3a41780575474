// Fellings and regrowths on the server's tick rate, by the wall clock.
#include "support/stub_scenario_trees.h"

#include <algorithm>

#include "platform/core/log.h"
#include "shared/constants.h"
#include "shared/net_msg.h"
#include "shared/world_map.h"

namespace {

// Keeps a list of chopped trees with two deadlines apiece on the steady clock, both set when poll
// takes in the chop. A tree stays listed from the chop until its regrowth is sent, and that entry
// is what makes further chops on it count for nothing. Tick counts become clock time through the
// tick length in seconds.
std::chrono::steady_clock::duration ticks(int n) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(Constants::TICK_RATE * n));
}

Dictionary node_payload(const String& node_id, Vector2i tile) {
    return Dictionary{{"node_id", node_id}, {"tile_x", tile.x}, {"tile_y", tile.y}};
}

}  // namespace

// The cursor starts at the end of the log, so chops logged earlier are passed over.
StubTreeScenario::StubTreeScenario(StubServer& server) : _server(server), _seen(server.calls().size()) {}

String StubTreeScenario::node_id_of(Vector2i world_tile) {
    const String zone = WorldMap::world_to_zone_id(world_tile);
    // The empty id doubles as the mark for a tile outside the zones, which poll uses to drop the
    // chop.
    if (zone.empty()) return {};
    const Vector2i local = WorldMap::world_to_local(world_tile);
    return str_format("%s:%d:%d", zone.c_str(), local.x, local.y);
}

void StubTreeScenario::poll() {
    const auto now = std::chrono::steady_clock::now();
    const std::vector<StubCall> calls = _server.calls();
    for (; _seen < calls.size(); ++_seen) {
        const StubCall& call = calls[_seen];
        if (call.msg_type() != NetMsg::MSG_CHOP) continue;
        const Vector2i tile(static_cast<int>(call.payload().get_int("tile_x", -1)),
                            static_cast<int>(call.payload().get_int("tile_y", -1)));
        const String id = node_id_of(tile);
        // Chopping a tree already coming down, or a stump, changes nothing.
        const bool known =
            std::any_of(_trees.begin(), _trees.end(), [&](const Tree& t) { return t.node_id == id; });
        if (id.empty() || known) continue;
        // Both deadlines count from the same moment: with 2 and 4 ticks the tree falls 2 ticks
        // after the chop is taken in and is back after 6.
        _trees.push_back(Tree{id, tile, now + ticks(FELL_TICKS), now + ticks(FELL_TICKS + RESPAWN_TICKS)});
    }
    for (auto it = _trees.begin(); it != _trees.end();) {
        if (!it->felled && now >= it->falls_at) {
            it->felled = true;
            _server.send(NetMsg::MSG_RESOURCE_DEPLETED, node_payload(it->node_id, it->tile));
        }
        // Not an else branch: when a poll comes later than both deadlines, the felling and the
        // regrowth go out in the same pass, in that order.
        if (it->felled && now >= it->grows_at) {
            _server.send(NetMsg::MSG_RESOURCE_RESPAWNED, node_payload(it->node_id, it->tile));
            it = _trees.erase(it);
            continue;
        }
        ++it;
    }
}
