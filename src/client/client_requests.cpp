// Walking, dashing, approaching NPCs and attacking; the questions targeting asks about enemies
// and ground items; the click marker.
#include <algorithm>
#include <cmath>

#include "client/client.h"
#include "client/debug/path_debugger.h"
#include "client/entities/ground_item.h"
#include "client/entities/shop_npc.h"
#include "client/input/click_handler.h"
#include "client/input/frame_hit_box.h"
#include "client/network_handler.h"
#include "client/ui/chat_panel.h"
#include "client/ui/hud.h"
#include "client/ui/note_reader.h"
#include "client/ui/npc_dialogue_panel.h"
#include "client/ui/shop_panel.h"
#include "client/vfx/click_marker.h"
#include "client/vfx/sprite_outline.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/render/animated_sprite_2d.h"
#include "shared/constants.h"
#include "shared/enemy_db.h"
#include "shared/examine_db.h"
#include "shared/item_db.h"

namespace {
// Turns presses into requests to the server and answers what targeting asks about enemies and
// ground items. A walk, dash or attack needs a local player, tidies dash mode and then goes out
// through _network_handler; the dash trail waits for the server's word in _on_player_dashed. Shops
// and NPCs are opened on the spot when the player stands in range, otherwise a walk to them
// begins. The lookups read the id maps in _world_state, skip entries whose node is gone and return
// ids in ascending order, so the same tile gives the same answer every time.
constexpr const char* TAG = "Client";

// False for null and for a node that is not a Goblin, since the cast yields null for both.
bool is_dying(const Node* node) {
    const auto* view = dynamic_cast<const Goblin*>(node);
    return view && view->is_dying();
}

// Looks at direct children only and takes the first sprite among them; a sprite nested deeper is
// not found.
const AnimatedSprite2D* sprite_of(const Node* node) {
    if (!node) return nullptr;
    for (const auto& child : node->get_children())
        if (const auto* sprite = dynamic_cast<const AnimatedSprite2D*>(child.get())) return sprite;
    return nullptr;
}
}  // namespace

void Client::request_move(Vector2i tile) {
    // The note closes before the player check, so a move dismisses it even while there is no local
    // player.
    if (NoteReader* note = _panels.note_reader.get(); note && note->is_open()) note->close();
    if (!_world_state.local_player.get()) return;
    _requests.drop_for_move();
    stop_chop_shake();
    set_dash_mode(false);
    _close_world_windows();
    _network_handler->send_move(tile);
    // Both values describe the walk just sent: the tile it started from, and a count of still
    // ticks that begins again at zero.
    _world_state.walk_from = _world_state.local_tile;
    _world_state.still_ticks_at_walk_start = 0;
    show_debug_path(tile);
}

// Keeps the stored flag, the player's look and the HUD button in step. The flag is set even when
// the player or the HUD does not exist.
void Client::set_dash_mode(bool on) {
    _world_state.dash_mode = on;
    if (LocalPlayer* player = _world_state.local_player.get()) {
        if (on) {
            player->enter_dash_mode();
        } else {
            player->exit_dash_mode();
        }
    }
    if (HUD* hud = _panels.hud.get()) hud->set_dash_mode(on);
}

void Client::request_dash(Vector2i tile) {
    if (!_world_state.local_player.get()) return;
    // Disarmed before sending, so one press of the button is good for one dash. Unlike
    // request_move, a dash leaves pending requests and an open note as they are.
    set_dash_mode(false);
    _close_world_windows();
    _network_handler->send_dash(tile);
}

// While walking the dash runs along the path already taken (no tile); standing, the button
// arms or disarms dash mode so the next click dashes.
void Client::_on_dash_activated() {
    if (_world_state.moving) {
        request_dash({-1, -1});
        return;
    }
    set_dash_mode(!_world_state.dash_mode);
}

// The server reports dashes for everyone. The trail goes to whichever player the peer id names,
// and a peer with no player here is ignored.
void Client::_on_player_dashed(int peer_id, Vector2i from, Vector2i to) {
    if (peer_id == _connection.local_peer_id) {
        if (LocalPlayer* player = _world_state.local_player.get()) player->play_dash_trail(from, to);
        // The button may have armed dash mode again while the dash was on its way, so it is
        // cleared once more here.
        set_dash_mode(false);
        return;
    }
    if (RemotePlayer* other = get_remote_player(peer_id)) other->play_dash_trail(from, to);
}

// A shop request and a dialogue request exclude each other: setting one clears the other, so the
// latest press wins.
void Client::request_walk_to_shop(Vector2i npc_tile, const String& shop_id) {
    _requests.shop = NpcRequest{shop_id, npc_tile};
    _requests.dialogue.reset();
    // Being in range is not enough: a player still moving goes on to request_move even when the
    // current tile is close enough. The request is cleared before the shop is opened, so that it
    // is not carried out a second time.
    if (_world_state.local_tile.chebyshev(npc_tile) <= Constants::NPC_TALK_RANGE && !_world_state.moving) {
        _requests.shop.reset();
        _network_handler->send_open_shop(shop_id);
        return;
    }
    request_move(npc_tile);
}

// Same flow as request_walk_to_shop with the two requests swapped, except that in range the
// dialogue goes through _open_npc_dialogue, which may not need the server.
void Client::_on_npc_talk_requested(Vector2i npc_tile, const String& npc_id) {
    _requests.dialogue = NpcRequest{npc_id, npc_tile};
    _requests.shop.reset();
    if (_world_state.local_tile.chebyshev(npc_tile) <= Constants::NPC_TALK_RANGE && !_world_state.moving) {
        _requests.dialogue.reset();
        _open_npc_dialogue(npc_id);
        return;
    }
    request_move(npc_tile);
}

void Client::_open_npc_dialogue(const String& npc_id) {
    // The call is a toggle, so the visibility test matters: without it a hidden chat would pop up.
    if (ChatPanel* chat = _panels.chat.get(); chat && chat->is_visible()) chat->toggle_visible();
    if (ShopPanel* shop = _panels.shop_window.get(); shop && shop->is_visible()) shop->force_close();
    // Dialogue the panel already holds is shown without asking the server; only an NPC it does not
    // know leads to a message.
    if (NpcDialoguePanel* panel = _panels.npc_dialogue.get(); panel && panel->has_dialogue(npc_id)) {
        panel->show_dialogue(npc_id);
        return;
    }
    _network_handler->send_talk_npc(npc_id);
}

void Client::_cancel_npc_presses() {
    if (const SceneTree* tree = get_tree())
        for (Node* n : tree->get_nodes_in_group(ShopNpc::GROUP))
            if (auto* npc = dynamic_cast<ShopNpc*>(n)) npc->cancel_press();
}

void Client::request_attack(int enemy_id) {
    if (!_world_state.local_player.get()) return;
    set_dash_mode(false);
    _network_handler->send_attack("enemy", enemy_id);
}

// ---- ground items ----

int Client::get_ground_item_at_tile(Vector2i tile) const {
    // The list is sorted, so the front is the lowest id: items 7 and 3 on one tile give 3. An
    // empty tile gives -1.
    const std::vector<int> all = get_ground_items_at_tile(tile);
    return all.empty() ? -1 : all.front();
}

std::vector<int> Client::get_ground_items_at_tile(Vector2i tile) const {
    std::vector<int> ids;
    // A ref whose node is gone casts to null and is skipped, so an entry left in the map does no
    // harm here.
    for (const auto& [id, ref] : _world_state.ground_items)
        if (const auto* item = dynamic_cast<const Node2D*>(ref.get()); item && node_tile(*item) == tile)
            ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Null has three causes: the id is unknown, its node is gone, or the node is not a GroundItem.
// Callers treat them alike.
const GroundItem* Client::ground_item(int ground_id) const {
    const auto it = _world_state.ground_items.find(ground_id);
    return it == _world_state.ground_items.end() ? nullptr
                                                 : dynamic_cast<const GroundItem*>(it->second.get());
}

String Client::ground_item_label(int ground_id) const {
    const GroundItem* item = ground_item(ground_id);
    if (!item) {
        log_error(TAG, str_format("ground_item_label: no ground item %d", ground_id));
        return {};
    }
    const std::string name = ItemDB::item_name(item->item_id);
    // A stack shows its count, as in "Name (5)"; a single item shows the bare name.
    return item->quantity > 1 ? str_format("%s (%d)", name.c_str(), item->quantity) : name;
}

String Client::ground_item_examine(int ground_id) const {
    const GroundItem* item = ground_item(ground_id);
    if (!item) {
        log_error(TAG, str_format("ground_item_examine: no ground item %d", ground_id));
        return {};
    }
    return ExamineDB::item(item->item_id);
}

// An unknown id gives an empty string without a log line, unlike the label and examine lookups, so
// it can be used to probe whether an item is there.
String Client::ground_item_id(int ground_id) const {
    const GroundItem* item = ground_item(ground_id);
    return item ? item->item_id : String();
}

// ---- enemies ----

Node* Client::enemy_node(int enemy_id) const {
    const auto it = _world_state.enemies.find(enemy_id);
    return it == _world_state.enemies.end() ? nullptr : it->second.get();
}

// Drops ids whose node is gone and sorts the rest. The enemy lookups by tile and point walk this
// list, which fixes their order.
std::vector<int> Client::sorted_enemy_ids() const {
    std::vector<int> ids;
    ids.reserve(_world_state.enemies.size());
    for (const auto& [id, ref] : _world_state.enemies)
        if (ref.get()) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Lowest id on the tile, or -1. A dying enemy still counts here, while get_enemies_at_tile leaves
// it out.
int Client::get_enemy_at_tile(Vector2i tile) const {
    for (int id : sorted_enemy_ids())
        if (const auto* e = dynamic_cast<const Node2D*>(enemy_node(id)); e && node_tile(*e) == tile)
            return id;
    return -1;
}

std::vector<int> Client::get_enemies_at_tile(Vector2i tile) const {
    std::vector<int> ids;
    for (int id : sorted_enemy_ids()) {
        const Node* node = enemy_node(id);
        const auto* e = dynamic_cast<const Node2D*>(node);
        if (e && !is_dying(node) && node_tile(*e) == tile) ids.push_back(id);
    }
    return ids;
}

// Tests the drawn sprite and not the tile, so an enemy whose art reaches over a neighbouring tile
// can be picked there. Dying enemies and those without a sprite are passed over.
std::vector<int> Client::get_enemies_at_point(Vector2 world) const {
    std::vector<int> ids;
    for (int id : sorted_enemy_ids()) {
        const Node* node = enemy_node(id);
        const AnimatedSprite2D* sprite = sprite_of(node);
        if (is_dying(node) || !sprite) continue;
        const auto* view = dynamic_cast<const Goblin*>(node);
        // A Goblin supplies its own figure box; for another kind of node an empty rectangle is
        // passed.
        if (frame_hit_box_holds(*sprite, world, ClickHandler::HIT_BOX_CAP, true,
                                view ? view->figure_box() : Rect2()))
            ids.push_back(id);
    }
    return ids;
}

// Enemies standing on the tile come first, then those only touched by the point, without repeats:
// tile {4, 9} and point {2, 4} give {4, 9, 2}.
std::vector<int> Client::get_enemies_clicked(Vector2i tile, Vector2 world) const {
    std::vector<int> ids = get_enemies_at_tile(tile);
    for (int id : get_enemies_at_point(world))
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    return ids;
}

String Client::enemy_label(int enemy_id) const {
    const Goblin* view = get_enemy_view(enemy_id);
    if (!view) {
        log_error(TAG, str_format("enemy_label: no enemy %d", enemy_id));
        return {};
    }
    const String& name = view->display_name;
    // A type the catalogue lacks counts as level 0, and level 0 is left out of the label.
    const int level =
        EnemyDB::has_enemy(view->enemy_type) ? EnemyDB::get_enemy_def(view->enemy_type).level : 0;
    return level > 0 ? str_format("%s (level %d)", name.c_str(), level) : name;
}

String Client::enemy_examine(int enemy_id) const {
    const Goblin* view = get_enemy_view(enemy_id);
    if (!view) {
        log_error(TAG, str_format("enemy_examine: no enemy %d", enemy_id));
        return {};
    }
    return ExamineDB::enemy(view->enemy_type, view->display_name);
}

// ---- the click marker ----

void Client::show_click(Vector2 world, bool is_action, Node* target_sprite, bool hostile) {
    if (!_entities) {
        log_error(TAG, "show_click before the world is set up");
        return;
    }
    auto marker = std::make_unique<ClickMarker>();
    // Ownership passes to the entity layer here, so the returned pointer is the one to use; marker
    // is empty from now on.
    ClickMarker* placed = _entities->add_child(std::move(marker));
    placed->setup(world, is_action);
    // Outlines from earlier clicks go before the target is looked at, so a click on bare ground
    // clears them as well.
    if (SceneTree* tree = get_tree())
        for (Node* old : tree->get_nodes_in_group(SpriteOutline::GROUP)) old->queue_free();
    auto* source = dynamic_cast<CanvasItem*>(target_sprite);
    if (!source) return;
    auto outline = std::make_unique<SpriteOutline>();
    outline->add_to_group(SpriteOutline::GROUP);
    // The ring becomes a child of the target, so it is removed together with it.
    SpriteOutline* ring = target_sprite->add_child(std::move(outline));
    ring->follow(source, hostile ? OUTLINE_HOSTILE : OUTLINE_FRIENDLY);
}

// Debug builds draw the path a walk would take; the overlay is made at world entry.
void Client::show_debug_path(Vector2i tile) {
#ifndef NDEBUG
    if (auto* debugger = dynamic_cast<PathDebugger*>(_overlays.path_debugger.get()))
        debugger->show_path(_world_state.local_tile, tile);
#else
    (void)tile;
#endif
}
