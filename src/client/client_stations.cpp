// The world context menu on the client's side (where it opens, what the choice does) and the
// stations: walking into reach, quest gates of entrances, crafting, puzzle dials.
#include <climits>
#include <cmath>
#include <cstdlib>

#include "client/client.h"
#include "client/input/click_handler.h"
#include "client/network_handler.h"
#include "client/ui/quest_journal.h"
#include "client/ui/world_context_menu.h"
#include "client/world/props/station.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/render/camera_2d.h"
#include "platform/ui/markup.h"
#include "services/scene_transition.h"
#include "shared/constants.h"
#include "shared/craft_db.h"
#include "shared/quests/puzzle_db.h"
#include "shared/quests/quest_db.h"
#include "shared/station_db.h"
#include "shared/world_map.h"

namespace {

// Opens the world context menu, carries out the use of stations and turns puzzle dials to the
// server's positions. A station press enters at request_station, which uses the station at once if
// the player stands in reach, or else starts a walk and stores the request; _use_station then
// picks the action from the station's type. What an open menu is about is kept in _world_state, so
// that _close_menu_without_target can take the menu away when its subject is gone.
constexpr const char* TAG = "Client";

// These types share the recipe branch of _use_station. A type that is neither here nor named in an
// earlier branch does nothing when used.
bool is_crafting_station(std::string_view type) {
    return type == "furnace" || type == "anvil" || type == "spinning_wheel" || type == "mill" ||
           type == "range" || type == "well";
}

// A dial's position as the server sent it: a whole number naming one of the puzzle's symbols
// (any non-negative int when the puzzle is not one this client knows).
std::optional<int> dial_position(const Variant& value, const PuzzleDefinition& puzzle) {
    int64_t position = -1;
    if (value.is_int()) {
        position = value.as_int();
    } else if (value.is_float()) {
        const double d = value.as_float();
        // All three tests come before the cast, because converting a NaN or a double too large for
        // the integer type is undefined. 3.0 passes as 3, while 2.5 is refused.
        if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > static_cast<double>(INT_MAX)) return {};
        position = static_cast<int64_t>(d);
    } else {
        return {};
    }
    // The limit is exclusive: four symbols allow 0 to 3. Without symbols it is INT_MAX + 1, worked
    // out in 64 bits so that the sum does not overflow and INT_MAX itself is still allowed.
    const int64_t limit = puzzle.symbols.empty() ? static_cast<int64_t>(INT_MAX) + 1
                                                 : static_cast<int64_t>(puzzle.symbols.size());
    // Integers reach this point unchecked, so this test is also what makes the narrowing to int
    // below lossless.
    if (position < 0 || position >= limit) return {};
    return static_cast<int>(position);
}

}  // namespace

// ---- the context menu ----

void Client::_on_context_menu_requested(Vector2i tile, Vector2i action_tile,
                                        const std::vector<String>& options) {
    // The two tiles have different jobs: tile places the menu and decides its target, action_tile
    // is handed to the menu for the choice made in it.
    WorldContextMenu* menu = _panels.context_menu.get();
    if (!menu) return;
    // The tile's top left corner in world units. A current camera turns it into screen units; with
    // no camera it is used unchanged.
    Vector2 screen(tile.x * static_cast<double>(Constants::TILE_SIZE),
                   tile.y * static_cast<double>(Constants::TILE_SIZE));
    if (const SceneTree* tree = get_tree())
        if (const Camera2D* camera = Camera2D::find_current(tree->get_root()))
            screen = camera->world_to_screen(screen);
    menu->show_menu(screen, action_tile, options);
    // Whatever stands on the tile is what the options are about.
    using Kind = WorldState::MenuTargetKind;
    // Forget the previous menu's target first: the search below fills these in only while the kind
    // is NONE, and may find nothing at all.
    _world_state.menu_target_kind = Kind::NONE;
    _world_state.menu_target_id = -1;
    const auto on_tile = [tile](const Node* view) {
        const auto* n = dynamic_cast<const Node2D*>(view);
        if (!n) return false;
        const Vector2 at = n->get_global_position() / static_cast<double>(Constants::TILE_SIZE);
        // Floor and not a plain cast, which rounds towards zero: -0.25 must give tile -1, not 0.
        return Vector2i(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y))) == tile;
    };
    // The first match wins. Later entries are still visited, but the kind is no longer NONE and
    // they change nothing.
    const auto find = [&](const auto& views, Kind kind) {
        for (const auto& [id, ref] : views)
            if (_world_state.menu_target_kind == Kind::NONE && on_tile(ref.get())) {
                _world_state.menu_target_kind = kind;
                _world_state.menu_target_id = id;
            }
    };
    // The order of these calls is the priority: an enemy on the tile hides a player there, and a
    // player hides an item.
    find(_world_state.enemies, Kind::ENEMY);
    find(_world_state.remote_players, Kind::PLAYER);
    find(_world_state.ground_items, Kind::ITEM);
}

void Client::_close_menu_without_target() {
    using Kind = WorldState::MenuTargetKind;
    const Kind kind = _world_state.menu_target_kind;
    // A menu opened over no enemy, player or item has nothing that could leave, so it stays.
    if (kind == Kind::NONE) return;
    WorldContextMenu* menu = _panels.context_menu.get();
    // The menu was closed some other way. Forget its target, so a later call does not act on an
    // old id.
    if (!menu || !menu->is_open()) {
        _world_state.menu_target_kind = Kind::NONE;
        return;
    }
    const int id = _world_state.menu_target_id;
    // Only the id's presence in its map counts, not its place: an enemy that walks off the tile
    // keeps its menu, one removed from the map loses it.
    const bool there = kind == Kind::ENEMY    ? _world_state.enemies.contains(id)
                       : kind == Kind::PLAYER ? _world_state.remote_players.contains(id)
                                              : _world_state.ground_items.contains(id);
    if (there) return;
    _world_state.menu_target_kind = Kind::NONE;
    menu->hide_menu();
}

void Client::_on_context_option_selected(const String& label, Vector2i tile, int index) {
    if (_click_handler) _click_handler->choose_option(index, label, tile);
}

// ---- stations ----

bool Client::station_in_reach(const StationRequest& request) const {
    const std::string_view type = request.station.type;
    // Banks and shops are used from talking distance, all other types from the resource distance.
    const int range =
        (type == "bank" || type == "shop") ? Constants::NPC_TALK_RANGE : Constants::RESOURCE_INTERACT_RANGE;
    // One tile of the footprint in range is enough, so a large station can be used from whichever
    // side the player stands on.
    for (const Vector2i local : StationDB::footprint(request.station))
        if (_world_state.local_tile.chebyshev(WorldMap::local_to_world(request.zone, local)) <= range)
            return true;
    return false;
}

void Client::request_station(Vector2i world_tile, const String& recipe_id) {
    const String zone = WorldMap::world_to_zone_id(world_tile);
    // A tile that belongs to no zone is ignored without a log line; a tile inside a zone but
    // without a station is logged.
    if (zone.empty()) return;
    const StationRecord& station = StationDB::at_tile(zone, WorldMap::world_to_local(world_tile));
    if (station.empty()) {
        log_warning(TAG, str_format("request_station: no station at (%d, %d)", world_tile.x, world_tile.y));
        return;
    }
    StationRequest request{station, zone, world_tile, recipe_id};
    // Reach is judged against the whole footprint, while the walk below heads for the anchor tile.
    // A moving player takes the walk even when already in reach.
    if (!_world_state.moving && station_in_reach(request)) {
        _use_station(request);
        return;
    }
    // The walk drops every earlier pending request, so this one is set after it.
    request_move(WorldMap::local_to_world(zone, station.anchor()));
    _requests.station = std::move(request);
}

void Client::_use_station(const StationRequest& request) {
    const StationRecord& station = request.station;
    const std::string_view type = station.type;
    if (type == "altar") {
        request_altar();
    } else if (type == "bank") {
        request_open_bank();
    } else if (type == "shop") {
        request_open_shop(station.shop_id);
    } else if (type == "cook_fire") {
        request_cook();
    } else if (type == "entrance") {
        const QuestJournal* journal = _panels.quest_journal.get();
        // The gate applies only when the entrance names a quest and the journal exists; otherwise
        // the request goes straight to the server.
        if (!station.requires_quest.empty() && journal &&
            !QuestDB::has_reached(station.requires_quest, station.requires_state,
                                  journal->get_state(station.requires_quest))) {
            // Zone text: shown as written, never as markup.
            post_game_message(Markup::escape_markup(station.sealed_text.empty()
                                                        ? std::string_view("The way is sealed.")
                                                        : std::string_view(station.sealed_text)));
            // Leaves before the message and the black flash, so a sealed way shows its text and no
            // transition.
            return;
        }
        _network_handler->send_use_entrance(station.id);
        if (SceneTransition* fade = SceneTransition::get()) fade->flash_black();
    } else if (type == "puzzle") {
        _network_handler->send_puzzle_interact(station.id);
    } else if (is_crafting_station(type)) {
        // A recipe chosen beforehand is made directly, with "cook" taking the same path as a cook
        // fire. With no recipe the player still has to choose: in the crafting window if the
        // station has one, otherwise in a menu.
        if (request.recipe_id == "cook") {
            request_cook();
        } else if (!request.recipe_id.empty()) {
            _network_handler->send_station_craft(station.type, request.recipe_id);
        } else if (CraftDB::is_window_station(type)) {
            _on_craft_window_requested(station.type, "");
        } else if (_click_handler) {
            _click_handler->open_station_menu(request.tile, station);
        }
    }
    // Arrival markers and anything else do nothing when used.
}

void Client::_on_puzzle_state(const String& puzzle_id, const Dictionary& dials) {
    const SceneTree* tree = get_tree();
    if (!tree) return;
    // Stands in for a puzzle this client does not know. Its symbol list is empty, which makes
    // dial_position accept any non-negative int; being static, it outlives the reference below.
    static const PuzzleDefinition unknown;
    const PuzzleDefinition& puzzle =
        PuzzleDB::has_puzzle(puzzle_id) ? PuzzleDB::get_puzzle(puzzle_id) : unknown;
    for (Node* node : tree->get_nodes_in_group("station")) {
        auto* station = dynamic_cast<Station*>(node);
        if (!station || station->type != "puzzle" || station->puzzle_id != puzzle_id) continue;
        // A dial the message does not mention keeps the frame it shows.
        if (!dials.has(station->piece_id)) continue;
        const Variant& value = dials.get(station->piece_id);
        const std::optional<int> position = dial_position(value, puzzle);
        // One bad value costs only its own dial; the loop goes on to the others.
        if (!position) {
            log_warning(TAG, str_format("Puzzle %s: dial %s has no position %s", puzzle_id.c_str(),
                                        station->piece_id.c_str(), value.to_string().c_str()));
            continue;
        }
        station->show_frame(*position);
    }
}
