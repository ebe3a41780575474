// The server's heartbeat: who the ids are (entity info) and where everyone stands (ticks),
// the pending approach-then-act requests released on a still tick, the camera's zone limits.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "client/client.h"
#include "client/entities/shop_npc.h"
#include "client/network_handler.h"
#include "client/ui/hotbar_panel.h"
#include "client/ui/hud.h"
#include "client/ui/tip_popup.h"
#include "client/world/day_night.h"
#include "client/world/zone_renderer.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/render/camera_2d.h"
#include "shared/activity.h"
#include "shared/classes/resource_node_data.h"
#include "shared/constants.h"
#include "shared/enemy_db.h"
#include "shared/tick_codec.h"
#include "shared/world_map.h"

namespace {

constexpr const char* TAG = "Client";

// A list that is present but does not decode is damaged: its views are kept until a good one.
bool is_damaged(const Variant& list, size_t decoded, int ints_per_record) {
    // An absent list is not damage, so the caller goes on to free the views this tick did not
    // carry.
    if (list.is_nil()) return false;
    if (!list.is_int32_array()) return true;
    const size_t ints = list.as_int32_array().size();
    // Only a list that yields no record and has leftover ints counts as damaged. With 6 ints per
    // record, 13 ints that decode to nothing are damaged, while an empty array (0 % 6 == 0) is a
    // real "nobody here" and lets the views go.
    return decoded == 0 && ints % static_cast<size_t>(ints_per_record) != 0;
}

// Frees the views whose ids this tick did not carry, and forgets who they were.
template <typename Views, typename Info>
void free_unseen(Views& views, Info& info, std::vector<int>& seen) {
    // The binary search below needs sorted ids. The sort reorders the caller's buffer, which is
    // cleared before its next use, and duplicate ids do no harm.
    std::sort(seen.begin(), seen.end());
    for (auto it = views.begin(); it != views.end();) {
        if (std::binary_search(seen.begin(), seen.end(), it->first)) {
            ++it;
            continue;
        }
        // The view may already be gone, and its entry is dropped all the same. The info goes
        // before the entry because the id is read through the iterator that the erase invalidates.
        if (Node* view = it->second.get()) view->queue_free();
        info.erase(it->first);
        it = views.erase(it);
    }
}

String text_of(const Variant& v) {
    return v.is_string() ? v.as_string() : v.to_string();
}

// Several types may share a scene, as "rat" and "mine_rat" do. Keep the count in the array type
// equal to the rows: too small does not compile, and too large adds blank pairs that an empty type
// would match.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> ENEMY_SCENES = {{
    {"goblin", "GoblinScout"},
    {"goblin_scout", "GoblinScout"},
    {"goblin_raider", "GoblinRaider"},
    {"adder", "Adder"},
    {"cave_bat", "CaveBat"},
    {"deep_spider", "DeepSpider"},
    {"footpad", "Footpad"},
    {"smuggler", "Smuggler"},
    {"bloated_rat", "BloatedRat"},
    {"vorlune_acolyte", "VorluneAcolyte"},
    {"burrow_worm", "BurrowWorm"},
    {"watcher", "Watcher"},
    {"rat", "Rat"},
    {"mine_rat", "Rat"},
    {"cave_spider", "CaveSpider"},
    {"chicken", "Chicken"},
    {"city_guard", "CityGuard"},
    {"training_dummy", "TrainingDummy"},
    {"archery_target", "ArcheryTarget"},
}};

}  // namespace

// Looks the type up row by row, and the first match wins. An unknown type still gets a usable
// path, at the cost of one warning per call.
String Client::enemy_scene_for(std::string_view enemy_type) {
    for (const auto& [type, scene] : ENEMY_SCENES) {
        if (type == enemy_type) return "client/entities/" + String(scene);
    }
    log_warning(
        TAG, str_format("No scene for enemy type '%s' — using the goblin scout", String(enemy_type).c_str()));
    return "client/entities/GoblinScout";
}

// Gives each scene path once, in table order: the 19 rows yield 17 paths, since the goblin scout
// and the rat are each named by two types. The fallback scene is among them.
std::vector<String> Client::enemy_scenes() {
    std::vector<String> out;
    for (const auto& [type, scene] : ENEMY_SCENES) {
        String path = "client/entities/" + String(scene);
        if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(std::move(path));
    }
    return out;
}

// Null means either an unknown id or an entry whose avatar is gone. Callers treat both alike, so a
// vanished avatar is built again under the same id.
RemotePlayer* Client::get_remote_player(int peer_id) const {
    const auto it = _world_state.remote_players.find(peer_id);
    return it == _world_state.remote_players.end() ? nullptr : it->second.get();
}

Goblin* Client::get_enemy_view(int enemy_id) const {
    const auto it = _world_state.enemies.find(enemy_id);
    return it == _world_state.enemies.end() ? nullptr : it->second.get();
}

// ---- entity info ----

void Client::forget_entity_info() {
    // The views stay. Until new info arrives, known avatars go on with an estimated maximum, while
    // enemies are skipped and so freed by the next good tick.
    _world_state.player_info.clear();
    _world_state.enemy_info.clear();
}

// Once for each run of ticks over the bound, not on every tick of it.
void Client::warn_over_bound(const char* what, size_t count, bool& over) {
    // A count equal to the bound is not over it, since that many records are still shown.
    const bool now_over = count > MAX_TICK_RECORDS;
    if (now_over && !over)
        log_warning(TAG, str_format("A tick names %zu %s; only the first %zu are shown.", count, what,
                                    MAX_TICK_RECORDS));
    // Stored on quiet ticks too, so that a later run over the bound warns again.
    over = now_over;
}

void Client::_on_entity_info(const Dictionary& payload) {
    for (const Variant& row : payload.get("p").as_array()) {
        // The size is checked before the fields are indexed. A bad row is logged and skipped, and
        // the rows after it still count.
        if (!row.is_array() || row.as_array().size() < 4) {
            log_error(TAG, str_format("Malformed player info %s", row.to_string().c_str()));
            continue;
        }
        const Array& a = row.as_array();
        _world_state.player_info.put(
            static_cast<int>(a[0].as_int()),
            PlayerInfo{text_of(a[1]), text_of(a[2]), static_cast<int>(a[3].as_int())});
    }
    for (const Variant& row : payload.get("e").as_array()) {
        if (!row.is_array() || row.as_array().size() < 3) {
            log_error(TAG, str_format("Malformed enemy info %s", row.to_string().c_str()));
            continue;
        }
        // An enemy row holds the id, the type and the maximum hit points, in that order. The type
        // later picks the scene.
        const Array& a = row.as_array();
        _world_state.enemy_info.put(static_cast<int>(a[0].as_int()),
                                    EnemyInfo{text_of(a[1]), static_cast<int>(a[2].as_int())});
    }
}

// ---- tick state ----

void Client::_on_tick_state(const Dictionary& payload) {
    // Without a local player the whole tick is dropped, the other players and the enemies
    // included.
    if (!_world_state.local_player.get()) return;
    if (DayNight* day_night = get_day_night()) day_night->refresh();

    const Variant& player_list = payload.get("p");
    std::vector<PlayerTickRecord>& players = _world_state.tick_players;
    TickCodec::players(player_list, players);
    warn_over_bound("players", players.size(), _world_state.players_over_bound);
    // One buffer for both lists: a set would allocate once per entity on every tick.
    std::vector<int>& seen = _world_state.tick_seen;
    seen.clear();
    size_t shown = 0;
    for (const PlayerTickRecord& record : players) {
        // Beyond the bound only the local record still counts.
        if (record.peer_id != _connection.local_peer_id && shown++ >= MAX_TICK_RECORDS) continue;
        const PlayerInfo* info = _world_state.player_info.use(record.peer_id);
        // Without entity info the maximum is estimated so that it is not below the current value:
        // 7 hit points give 10, and 25 give 25.
        const int hp_max = info ? info->hp_max : std::max(record.hp, 10);
        // Marked before the info matters: an avatar already standing is kept even when its info is
        // missing.
        seen.push_back(record.peer_id);
        if (record.peer_id == _connection.local_peer_id) {
            apply_local_record(record, hp_max);
        } else {
            apply_remote_record(record, hp_max, info);
        }
    }
    // With a damaged list, "not seen" says nothing about who left, so no view is freed.
    if (!is_damaged(player_list, players.size(), TickCodec::INTS_PER_PLAYER)) {
        free_unseen(_world_state.remote_players, _world_state.player_info, seen);
    }

    const Variant& enemy_list = payload.get("e");
    std::vector<EnemyTickRecord>& enemies = _world_state.tick_enemies;
    TickCodec::enemies(enemy_list, enemies);
    warn_over_bound("enemies", enemies.size(), _world_state.enemies_over_bound);
    seen.clear();
    // Enemies past the bound are not marked as seen either, so their views are freed.
    const size_t enemy_records = std::min(enemies.size(), MAX_TICK_RECORDS);
    for (size_t i = 0; i < enemy_records; ++i) {
        const EnemyTickRecord& record = enemies[i];
        const EnemyInfo* info = _world_state.enemy_info.use(record.enemy_id);
        // Unlike a player, an enemy without info is not marked as seen: no view is made for it,
        // and one still standing under its id is freed this tick.
        if (!info) continue;
        seen.push_back(record.enemy_id);
        apply_enemy_record(record, *info);
    }
    if (!is_damaged(enemy_list, enemies.size(), TickCodec::INTS_PER_ENEMY)) {
        free_unseen(_world_state.enemies, _world_state.enemy_info, seen);
    }
}

void Client::apply_local_record(const PlayerTickRecord& record, int hp_max) {
    LocalPlayer* player = _world_state.local_player.get();
    const Vector2i tile = record.tile;
    // The tile and the moving flag are stored first because the pending requests and the chop
    // shake read them at the end of this method.
    _world_state.local_tile = tile;
    _world_state.moving = record.moving;
    if (const std::optional<Vector2i>& from = _world_state.walk_from) {
        // Either sign proves the walk is under way: the moving flag, or a tile other than the one
        // it was asked from. Clearing the start lets a request out of reach be judged at the next
        // stop.
        if (record.moving || tile != *from) {
            _world_state.walk_from.reset();
        } else {
            ++_world_state.still_ticks_at_walk_start;
        }
    }
    player->snap_to_tile(tile);
    stream_zones_around(tile);
    update_roofs_for_tile(tile);
    const bool underground = WorldMap::is_underground(WorldMap::world_to_zone_id(tile));
    if (DayNight* day_night = get_day_night()) day_night->set_underground(underground);
    _update_camera_bounds(tile);
    _check_bonfire_reached(tile);
    player->update_hp(record.hp, hp_max);
    player->set_activity(record.activity, record.facing);
    // Each tick with an activity pushes the last busy time forward, so it ends up at the last
    // active tick.
    if (record.activity != Activity::NONE) {
        if (const SceneTree* tree = get_tree())
            _character.last_busy_msec = static_cast<int64_t>(tree->get_ticks_msec());
    }
    ask_tips(record, hp_max, underground);
    if (HUD* hud = _panels.hud.get()) {
        hud->update_coords(tile);
        const CombatZoneInfo combat = tile_combat_info(tile);
        hud->update_zone(combat.combat_type, combat.pvp_enabled);
    }
    if (HotbarPanel* hotbar = _panels.hotbar.get()) hotbar->update_hp(record.hp, hp_max);
    release_pending_requests();
    step_chop_shake();
}

void Client::apply_remote_record(const PlayerTickRecord& record, int hp_max, const PlayerInfo* info) {
    // An avatar that already stands needs no info to be updated; only making a new one does.
    if (RemotePlayer* avatar = get_remote_player(record.peer_id)) {
        avatar->snap_to_tile(record.tile);
        avatar->update_hp(record.hp, hp_max);
        avatar->set_activity(record.activity, record.facing);
        return;
    }
    // No name or look is known yet, so the avatar waits for a tick that comes after its info.
    if (!info) return;
    std::unique_ptr<Node> node = SceneRegistry::has(RemotePlayer::SCENE)
                                     ? SceneRegistry::instantiate(RemotePlayer::SCENE)
                                     : std::make_unique<RemotePlayer>();
    auto* avatar = dynamic_cast<RemotePlayer*>(node.get());
    // The cast also fails on a null node. On return the unique_ptr still owns the node and
    // destroys it.
    if (!avatar) {
        log_error(TAG, "The remote player scene is not a remote player");
        return;
    }
    // Ownership passes to the entities layer here. The raw pointer was taken before the move and
    // goes on naming the same node.
    _entities->add_child_node(std::move(node));
    _world_state.remote_players[record.peer_id] = avatar;
    avatar->setup(info->username, record.tile, record.hp, hp_max, info->appearance);
    avatar->set_activity(record.activity, record.facing);
}

void Client::apply_enemy_record(const EnemyTickRecord& record, const EnemyInfo& info) {
    if (Goblin* view = get_enemy_view(record.enemy_id)) {
        view->snap_to_tile(record.tile);
        view->update_hp(record.hp, info.hp_max);
        return;
    }
    const String scene = enemy_scene_for(info.type);
    // A path that is not registered falls back to a plain Goblin, which is also the base every
    // enemy scene's root must derive from to pass the cast below.
    std::unique_ptr<Node> node =
        SceneRegistry::has(scene) ? SceneRegistry::instantiate(scene) : std::make_unique<Goblin>();
    auto* view = dynamic_cast<Goblin*>(node.get());
    if (!view) {
        log_error(TAG, str_format("The enemy scene %s is not an enemy view", scene.c_str()));
        return;
    }
    // The definition is fetched only for a type the database has. An unknown type or an empty name
    // leaves the view's own display name.
    if (EnemyDB::has_enemy(info.type)) {
        const std::string_view name = EnemyDB::get_enemy_def(info.type).name;
        if (!name.empty()) view->display_name = String(name);
    }
    // The type and the name are set before the node joins the tree and before setup, so both steps
    // find them filled in.
    view->enemy_type = info.type;
    _entities->add_child_node(std::move(node));
    _world_state.enemies[record.enemy_id] = view;
    view->setup(record.enemy_id, record.tile, record.hp, info.hp_max);
}

void Client::_update_camera_bounds(Vector2i tile) {
    const String zone = WorldMap::world_to_zone_id(tile);
    // The limits change only with the zone, so most steps inside one end here.
    if (zone == _world_state.camera_zone) return;
    Camera2D* camera = get_local_camera();
    const Rect2i bounds = WorldMap::camera_bounds(zone);
    // The zone is not yet recorded at this point, so a missing camera or empty bounds is tried
    // again on the next tick.
    if (!camera || bounds.size == Vector2i()) return;
    _world_state.camera_zone = zone;
    // The limits are edges, not sizes: a position of (100, 50) with a size of (640, 360) gives
    // left 100, top 50, right 740 and bottom 410.
    camera->limit_left = bounds.position.x;
    camera->limit_top = bounds.position.y;
    camera->limit_right = bounds.position.x + bounds.size.x;
    camera->limit_bottom = bounds.position.y + bounds.size.y;
}

// ---- pending releases ----

void Client::release_pending_requests() {
    // Nothing is released in mid-walk, even when the target is already in reach.
    if (_world_state.moving) return;
    // Still on the tile a walk was asked from: the tick may have crossed the walk on the wire,
    // so a request out of reach waits instead of being judged now (a blocked walk is judged a
    // few ticks later).
    const bool walk_not_started =
        _world_state.walk_from && _world_state.still_ticks_at_walk_start <= WALK_START_TICKS;
    const Vector2i here = _world_state.local_tile;
    NetworkHandler* nh = _network_handler;
    PendingRequests& r = _requests;
    // A shop or dialogue out of reach simply stays pending, with no message and no regard to the
    // walk. Chebyshev distance counts a diagonal step as one, so an offset of (2, 1) is 2 tiles.
    if (r.shop && here.chebyshev(r.shop->npc_tile) <= Constants::NPC_TALK_RANGE) {
        // The id is copied because the reset destroys the request that holds it.
        const String shop_id = r.shop->npc_id;
        r.shop.reset();
        nh->send_open_shop(shop_id);
    }
    if (r.dialogue && here.chebyshev(r.dialogue->npc_tile) <= Constants::NPC_TALK_RANGE) {
        const String npc_id = r.dialogue->npc_id;
        r.dialogue.reset();
        _open_npc_dialogue(npc_id);
    }
    if (r.station) {
        const bool in_reach = station_in_reach(*r.station);
        // In reach, the station is used at once. Out of reach, it waits while the walk may still
        // begin, and after that it is dropped with a message.
        if (in_reach || !walk_not_started) {
            const StationRequest request = *r.station;
            r.station.reset();
            if (in_reach) {
                _use_station(request);
            } else {
                post_game_message("You can't reach that.");
            }
        }
    }
    const int reach = Constants::RESOURCE_INTERACT_RANGE;
    // A gathering request goes out in reach and is dropped out of it, once the walk is under way;
    // true when it is settled either way.
    auto settle = [&](Vector2i tile, Gather kind, const String& method) {
        const bool in_reach = here.chebyshev(tile) <= reach;
        // False keeps the request for a later tick. Past this point it is settled, and out of
        // reach that means dropped without a message.
        if (!in_reach && walk_not_started) return false;
        if (in_reach) send_gather(kind, tile, method);
        return true;
    };
    // The method is passed as a reference into the request, so the reset may come only after
    // settle returns.
    if (r.fish && settle(r.fish->tile, Gather::FISH, r.fish->method)) r.fish.reset();
    if (r.chop && settle(*r.chop, Gather::CHOP, "")) r.chop.reset();
    if (r.mine && settle(*r.mine, Gather::MINE, "")) r.mine.reset();
    release_pickpocket(walk_not_started);
    release_farm(walk_not_started);
    if (r.pick && settle(*r.pick, Gather::PICK, "")) r.pick.reset();
}

void Client::release_pickpocket(bool walk_not_started) {
    if (!_requests.pickpocket) return;
    // A villager gone during the walk has moved away as surely as one that walked off.
    Node* villager = _requests.pickpocket->get_live();
    // Both casts give null for a villager that is gone or of another kind, which makes in_reach
    // false.
    const auto* body = dynamic_cast<const Node2D*>(villager);
    const auto* npc = dynamic_cast<const ShopNpc*>(villager);
    const bool in_reach =
        body && npc &&
        _world_state.local_tile.chebyshev(node_tile(*body)) <= Constants::RESOURCE_INTERACT_RANGE;
    // Waiting makes sense only while the villager exists; one that is gone is reported at once,
    // even before the walk begins.
    if (!in_reach && body && npc && walk_not_started) return;
    _requests.pickpocket.reset();
    if (!in_reach) {
        post_game_message("They moved away.");
        return;
    }
    send_pickpocket_of(*npc);
}

void Client::release_farm(bool walk_not_started) {
    if (!_requests.farm) return;
    // A patch is measured by its nearest tile, so standing beside any edge of a large one is
    // enough.
    const bool in_reach = _world_state.local_tile.chebyshev(nearest_farm_tile(*_requests.farm)) <=
                          Constants::RESOURCE_INTERACT_RANGE;
    if (!in_reach && walk_not_started) return;
    // Copied before the reset, since the action sent below still needs the patch, the action and
    // the seed.
    const FarmRequest farm = *_requests.farm;
    _requests.farm.reset();
    if (!in_reach) {
        post_game_message("You can't reach that.");
        return;
    }
    _network_handler->send_farm_action(String(farm.patch.id), farm.action, farm.seed);
}

// ---- chop shake ----

void Client::step_chop_shake() {
    if (_character.chopping_node.empty()) return;
    // Walking off ends the chop, so the shake stops on the first moving tick; each still tick
    // gives one more thump.
    if (_world_state.moving) {
        stop_chop_shake();
        return;
    }
    thump_canopy(_character.chopping_node);
}

void Client::start_chop_shake(Vector2i tile) {
    const String zone = WorldMap::world_to_zone_id(tile);
    if (zone.empty()) return;
    const String node_id = ResourceNodeData::make_id(zone, WorldMap::world_to_local(tile));
    // Chopping the same node again leaves its shake running instead of restarting it.
    if (node_id == _character.chopping_node) return;
    // Only one node id is kept, so the old canopy must be stopped before its id is overwritten.
    stop_chop_shake();
    _character.chopping_node = node_id;
    shake_canopy(node_id, true);
}

void Client::stop_chop_shake() {
    if (_character.chopping_node.empty()) return;
    // The id is needed to stop the shake, so it is cleared afterwards.
    shake_canopy(_character.chopping_node, false);
    _character.chopping_node.clear();
}

// ---- tips ----

void Client::ask_tips(const PlayerTickRecord& record, int hp_max, bool underground) {
    const HUD* hud = _panels.hud.get();
    const bool running = hud && hud->is_running();
    int& walked = _character.walked_ticks;
    // Counts walking ticks in a row; a stop or a run sets it back to 0. The cap keeps it from
    // growing while the tip condition stays true. Without a HUD the player counts as not running.
    walked = (record.moving && !running) ? std::min(walked + 1, RUN_TIP_WALK_TICKS) : 0;
    // The popup's hold drops them while a cutscene plays.
    TipPopup* tips = _panels.tip_popup.get();
    if (!tips) return;
    if (walked >= RUN_TIP_WALK_TICKS) tips->show_tip("run");
    // Half or less, without integer division: 10 of 20 qualifies (20 <= 20) and 11 does not (22 >
    // 20). A player at 0 hit points is left out.
    if (hp_max > 0 && record.hp > 0 && record.hp * 2 <= hp_max) tips->show_tip("low_hp");
    if (underground) tips->show_tip("underground");
}

// ---- the renderer's part of a tick ----

void Client::stream_zones_around(Vector2i tile) {
    // Without a renderer the tick goes on and the drawing steps do nothing.
    if (_world) _world->stream_around(tile);
}

void Client::update_roofs_for_tile(Vector2i tile) {
    if (_world) _world->update_roofs_for_tile(tile);
}

CombatZoneInfo Client::tile_combat_info(Vector2i tile) const {
    // Without a renderer the HUD gets a default-built combat info.
    return _world ? _world->get_tile_combat_info(tile) : CombatZoneInfo{};
}

void Client::thump_canopy(const String& node_id) {
    if (_world) _world->thump_canopy_node(node_id);
}

void Client::shake_canopy(const String& node_id, bool start) {
    if (!_world) return;
    if (start) {
        _world->start_canopy_shake(node_id);
    } else {
        _world->stop_canopy_shake(node_id, true);
    }
}
