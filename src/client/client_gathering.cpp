// Gathering, cooking and pickpocketing: each request acts at once within reach, otherwise the
// player walks there and the tick handler sends it on the first still tick.

#include "client/client.h"
#include "client/entities/shop_npc.h"
#include "client/network_handler.h"
#include "platform/core/log.h"
#include "shared/constants.h"

namespace {

// Turns what the player asks for into network messages. The four resource requests funnel into
// request_gather, which either sends through send_gather or starts a walk and leaves the tile in
// _requests. Pickpocketing takes the same two routes but keeps the node instead of a tile, while
// cooking names no target and is sent without a reach check.
constexpr const char* TAG = "Client";

}  // namespace

Vector2i Client::node_tile(const Node2D& node) {
    const Vector2 p = node.get_global_position();
    const double size = Constants::TILE_SIZE;
    return {static_cast<int>(p.x / size), static_cast<int>(p.y / size)};
}

void Client::request_fish(Vector2i tile, const String& method) {
    request_gather(Gather::FISH, tile, method);
}

void Client::request_chop(Vector2i tile) {
    request_gather(Gather::CHOP, tile, "");
}

void Client::request_mine(Vector2i tile) {
    request_gather(Gather::MINE, tile, "");
}

void Client::request_pick(Vector2i tile) {
    request_gather(Gather::PICK, tile, "");
}

void Client::request_gather(Gather kind, Vector2i tile, const String& method) {
    if (!_world_state.local_player.get()) return;
    // Cleared even when the action goes out at once: that branch starts no walk, so an earlier
    // gather request would otherwise stay pending.
    _requests.fish.reset();
    _requests.chop.reset();
    _requests.mine.reset();
    _requests.pick.reset();
    // Chebyshev distance counts a diagonal step as one: an offset of (1, 1) is 1 away, (2, 1) is
    // 2.
    if (_world_state.local_tile.chebyshev(tile) <= Constants::RESOURCE_INTERACT_RANGE) {
        send_gather(kind, tile, method);
        return;
    }
    // The walk drops every other approach; this one waits for the player to arrive.
    request_move(tile);
    switch (kind) {
        case Gather::FISH:
            _requests.fish = FishRequest{tile, method};
            break;
        case Gather::CHOP:
            _requests.chop = tile;
            break;
        case Gather::MINE:
            _requests.mine = tile;
            break;
        case Gather::PICK:
            _requests.pick = tile;
            break;
    }
}

void Client::send_gather(Gather kind, Vector2i tile, const String& method) {
    NetworkHandler* nh = _network_handler;
    switch (kind) {
        case Gather::FISH:
            nh->send_fish_start(tile, method);
            break;
        case Gather::CHOP:
            nh->send_chop(tile);
            // The shake starts with the send, before any reply; _on_inventory_full is one place
            // that stops it.
            start_chop_shake(tile);
            break;
        case Gather::MINE:
            nh->send_mine(tile);
            break;
        case Gather::PICK:
            nh->send_pick(tile);
            break;
    }
}

void Client::request_cook() {
    if (!_world_state.local_player.get()) return;
    _network_handler->send_cook_start();
}

void Client::request_pickpocket(Node* npc) {
    if (!_world_state.local_player.get() || !npc) return;
    const auto* body = dynamic_cast<const Node2D*>(npc);
    const auto* villager = dynamic_cast<const ShopNpc*>(npc);
    // Both casts must hold: Node2D gives the position, ShopNpc the key that is sent.
    if (!body || !villager) {
        log_warning(TAG, str_format("%s cannot be pickpocketed", npc->get_name().c_str()));
        return;
    }
    const Vector2i tile = node_tile(*body);
    // A target within reach is still queued while the player is moving.
    if (_world_state.local_tile.chebyshev(tile) <= Constants::RESOURCE_INTERACT_RANGE &&
        !_world_state.moving) {
        send_pickpocket_of(*villager);
        return;
    }
    request_move(tile);
    // Set after request_move, since the walk drops pending approaches.
    _requests.pickpocket = npc;
}

void Client::send_pickpocket_of(const ShopNpc& npc) {
    // This stamp opens the ITEM_POPUP_WINDOW_MS window in which _on_inventory_update shows gained
    // items as popups.
    _character.last_busy_msec = now_msec();
    _network_handler->send_pickpocket(String(npc.get_home_key()));
}
