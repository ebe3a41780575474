// The press state, the left-click priority chain, the context options and the tile queries.
#include "client/input/click_handler.h"

#include <algorithm>

#include "client/client.h"
#include "client/entities/shop_npc.h"
#include "client/entities/talk_npc.h"
#include "client/input/client_click_actions.h"
#include "client/input/frame_hit_box.h"
#include "client/player/villager_sprite.h"
#include "client/world/props/decor.h"
#include "client/world/props/resource_node.h"
#include "client/world/props/station.h"
#include "client/world/sun_shadow.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/camera_2d.h"
#include "platform/render/sprite_2d.h"
#include "shared/constants.h"
#include "shared/craft_db.h"
#include "shared/examine_db.h"
#include "shared/farming_db.h"
#include "shared/resource_kind_db.h"
#include "shared/station_db.h"
#include "shared/world_map.h"

namespace {
// Turns mouse and touch input into world actions or a context menu. A press is remembered with its
// tile and point; releasing it early runs left_click(), while holding it, or pressing the right
// button, runs context_options(). Both look for a target in a fixed priority order and send
// requests through ClickActions. A menu is announced as a list of labels, with _menu_actions
// holding one slot per label at the same index, so the two must grow together. run_menu_action()
// then runs a slot by index.
constexpr const char* TAG = "ClickHandler";

bool holds(const std::vector<Vector2i>& tiles, Vector2i tile) {
    return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

// Resources of other types are passed over by left_click() and get the plain ground options in the
// menu.
bool is_gathering_type(std::string_view type) {
    return type == "fishing_spot" || type == "tree" || type == "ore" || type == "crop";
}
}  // namespace

ClickHandler::ClickHandler(String name) : Node(std::move(name)) {
    set_process(true);
    set_process_unhandled_input(true);
}

ClickHandler::~ClickHandler() = default;

// Actions that are already set are kept. Otherwise the parent must be a Client: _own_actions owns
// the adapter and _actions is the plain pointer the rest of the class uses. With neither, input
// and processing are switched off.
void ClickHandler::_enter_tree() {
    if (_actions) return;
    if (auto* client = dynamic_cast<Client*>(get_parent())) {
        _own_actions = std::make_unique<ClientClickActions>(*client);
        _actions = _own_actions.get();
        return;
    }
    log_error(TAG, "Parent is not a Client node — click input disabled.");
    _disabled = true;
    set_process(false);
    set_process_unhandled_input(false);
}

// The cast drops the fraction, and the clamp maps points left of or above the world to tile 0 on
// that axis.
Vector2i ClickHandler::tile_of(Vector2 world) {
    return {std::max(0, static_cast<int>(world.x / TILE_PX)),
            std::max(0, static_cast<int>(world.y / TILE_PX))};
}

// Prefers the injected conversion, then the current camera; without either, screen coordinates are
// taken as world coordinates.
Vector2 ClickHandler::to_world(Vector2 screen) const {
    if (_screen_to_world) return _screen_to_world(screen);
    const SceneTree* tree = get_tree();
    Camera2D* camera = tree ? Camera2D::find_current(tree->get_root()) : nullptr;
    return camera ? camera->screen_to_world(screen) : screen;
}

void ClickHandler::start_press(Vector2 world) {
    _press_pos = world;
    _press_tile = tile_of(world);
    _press_timer = 0.0;
    _pressing = true;
}

void ClickHandler::_unhandled_input(const InputEvent& event) {
    if (_disabled || !_actions) return;
    const bool mouse = event.type == InputEvent::Type::MOUSE_BUTTON;
    const bool touch = event.type == InputEvent::Type::TOUCH;
    if (!mouse && !touch) return;
    // The right button acts on the press, and its release is ignored.
    if (mouse && event.button == MouseButton::RIGHT) {
        if (!event.pressed) return;
        if (SceneTree* tree = get_tree()) tree->set_input_as_handled();
        // Drops a left press still in progress, so its later release does not also count as a
        // click.
        _pressing = false;
        menu_pos = to_world(event.position);
        context_options(tile_of(menu_pos), menu_pos);
        return;
    }
    if (mouse && event.button != MouseButton::LEFT) return;
    if (event.pressed) {
        start_press(to_world(event.position));
        return;
    }
    // A hold that has already opened the menu cleared the flag, so its release ends here.
    if (!_pressing) return;
    _pressing = false;
    // The tile is the one pressed, while the world point is where the pointer was released. Slight
    // drift therefore does not change the tile acted on.
    left_click(_press_tile, to_world(event.position), _press_pos);
}

void ClickHandler::_process(double delta) {
    if (!_pressing) return;
    _press_timer += delta;
    if (_press_timer < Constants::LONG_PRESS_DURATION) return;
    // A held press is about where it began, wherever the pointer has drifted since.
    _pressing = false;
    menu_pos = _press_pos;
    context_options(_press_tile, _press_pos);
}

// The first match wins and returns: dash mode, NPC, enemy, station, farm patch, sign, resource,
// ground item, and last a plain walk. Moving a block changes what a click means where targets
// overlap; an item lying on a tree's tile, for example, is not looted because the tree is tested
// first.
void ClickHandler::left_click(Vector2i tile, Vector2 world, Vector2 press_point) {
    if (!_actions) return;
    ClickActions& a = *_actions;
    a.vibrate_tap();
    if (a.is_in_dash_mode()) {
        a.show_click(world, false, nullptr, false);
        a.request_dash(tile);
        return;
    }
    if (Node2D* npc = npc_at(world)) {
        // Cannot be null: npc_at() returns only nodes that are also a ShopNpc.
        const auto* shop = dynamic_cast<const ShopNpc*>(npc);
        Node2D* sprite = sprite_of(npc);
        // The talk request goes to the tile under the NPC's sprite, which can differ from the
        // clicked tile because the hit test uses the drawn figure.
        const Vector2 centre = sprite ? sprite->get_global_position() : npc->get_global_position();
        a.show_click(world, true, sprite, false);
        a.request_talk(tile_of(centre), String(shop->get_npc_id()));
        return;
    }
    // A negative id means no enemy on the tile. Enemies whose picture covers the press point are
    // tried next, and the first one listed is taken.
    int enemy = a.get_enemy_at_tile(tile);
    if (enemy < 0) {
        const std::vector<int> under = a.get_enemies_at_point(press_point);
        if (!under.empty()) enemy = under.front();
    }
    if (enemy >= 0) {
        a.show_click(world, true, sprite_of(a.enemy_node(enemy)), true);
        if (!a.get_active_spell().empty())
            a.request_cast_spell(enemy);
        else
            a.request_attack(enemy);
        return;
    }
    const String zone = WorldMap::world_to_zone_id(tile);
    const Vector2i local = WorldMap::world_to_local(tile);
    if (!StationDB::at_tile(zone, local).empty()) {
        a.show_click(world, true, sprite_of(prop_at(tile)), false);
        a.request_station(tile, "");
        return;
    }
    if (!farm_patch_at(tile).empty()) {
        a.show_click(world, true, nullptr, false);
        a.request_farm(tile, "");
        return;
    }
    if (Decor* sign = sign_at(tile)) {
        a.show_click(world, true, sprite_of(sign), false);
        // A sign with text is read; one without shows its examine text instead.
        if (!sign->sign_text.empty())
            a.read_decor(sign);
        else
            a.show_examine(sign->examine_text);
        return;
    }
    if (const ResourceTile* res = _resources.at(tile); res && is_gathering_type(res->type)) {
        a.show_click(world, true, sprite_of(prop_at(tile)), false);
        // Gathering is requested at the resource's interaction tile, not at the tile that was
        // clicked.
        const Vector2i at = res->interaction_tile;
        if (res->type == "fishing_spot") {
            // A plain click uses the first fishing method; an empty string is sent when the kind
            // lists none.
            const std::vector<String> verbs = fishing_verbs_at(tile);
            a.request_fish(at, verbs.empty() ? String() : verbs.front());
        } else if (res->type == "tree") {
            a.request_chop(at);
        } else if (res->type == "ore") {
            a.request_mine(at);
        } else {
            a.request_pick(at);
        }
        return;
    }
    if (const int item = a.get_ground_item_at_tile(tile); item >= 0) {
        a.show_click(world, true, nullptr, false);
        a.request_loot(item);
        return;
    }
    a.show_click(world, false, nullptr, false);
    a.request_move(tile);
}

// Builds the menu for a tile and emits it. An NPC gets a menu of its own; enemies and ground items
// share one; otherwise the order is station, farm patch, sign, resource, bare ground. A slot left
// empty in _menu_actions makes run_menu_action() return false for that label.
void ClickHandler::context_options(Vector2i tile, Vector2 world) {
    if (!_actions) return;
    ClickActions& a = *_actions;
    a.vibrate_hold();
    // Cleared before anything is looked up, so actions of the previous menu cannot be run against
    // the new labels.
    _menu_actions.clear();
    std::vector<String> options;
    Vector2i action_tile = tile;

    if (Node2D* npc = npc_at(world)) {
        const auto* shop = dynamic_cast<const ShopNpc*>(npc);
        Node2D* sprite = sprite_of(npc);
        const Vector2i npc_tile =
            tile_of(sprite ? sprite->get_global_position() : npc->get_global_position());
        const auto* talk = dynamic_cast<const TalkNpc*>(npc);
        // Only a TalkNpc has a label to pass along; any other ShopNpc passes an empty one.
        const String examine =
            ExamineDB::npc(shop->get_npc_id(), talk ? std::string_view(talk->label_text) : "");
        options.push_back("Talk-to");
        if (!shop->get_shop_id().empty()) options.push_back("Shop");
        if (!shop->get_pickpocket().empty()) options.push_back("Pickpocket");
        options.push_back("Examine");
        // Only the last label, Examine, gets an action. With a shop but no pickpocket entry the
        // labels are Talk-to, Shop, Examine, so slot 2 is filled and slots 0 and 1 stay empty.
        _menu_actions.assign(options.size(), {});
        _menu_actions.back() = [this, examine] {
            if (_actions) _actions->show_examine(examine);
        };
        context_menu_requested.emit(npc_tile, npc_tile, options);
        return;
    }

    const std::vector<int> enemies = a.get_enemies_clicked(tile, world);
    const std::vector<int> items = a.get_ground_items_at_tile(tile);
    if (!enemies.empty() || !items.empty()) {
        std::vector<String> examine_labels;
        std::vector<std::function<void()>> examine_actions;
        for (int id : enemies) {
            const String label = a.enemy_label(id);
            // Skipped before either list grows, which keeps labels and actions aligned.
            if (label.empty()) continue;
            options.push_back("Attack " + label);
            // The id is captured rather than a node, so the enemy is looked up again when the
            // entry is chosen.
            _menu_actions.push_back([this, id] {
                if (_actions) _actions->request_attack(id);
            });
            examine_labels.push_back("Examine " + label);
            examine_actions.push_back([this, id] {
                if (_actions) _actions->show_examine(_actions->enemy_examine(id));
            });
        }
        // Stacks of one item give one entry (the first stack's), whatever their labels say.
        std::vector<String> taken_items;
        for (int id : items) {
            const String label = a.ground_item_label(id);
            if (label.empty()) continue;
            const String item_id = a.ground_item_id(id);
            if (std::find(taken_items.begin(), taken_items.end(), item_id) != taken_items.end()) continue;
            taken_items.push_back(item_id);
            options.push_back("Take " + label);
            _menu_actions.push_back([this, id] {
                if (_actions) _actions->request_loot(id);
            });
            examine_labels.push_back("Examine " + label);
            examine_actions.push_back([this, id] {
                if (_actions) _actions->show_examine(_actions->ground_item_examine(id));
            });
        }
        options.push_back("Walk here");
        options.push_back("Dash here");
        // Adds empty slots for the two movement labels, so the Examine actions land beside their
        // labels. One enemy and one item give Attack, Take, Walk here, Dash here, Examine,
        // Examine: slots 0, 1, 4 and 5 are filled, 2 and 3 are empty.
        _menu_actions.resize(options.size());
        for (size_t i = 0; i < examine_labels.size(); ++i) {
            options.push_back(examine_labels[i]);
            _menu_actions.push_back(examine_actions[i]);
        }
        if (!options.empty()) context_menu_requested.emit(tile, action_tile, options);
        return;
    }

    const String zone = WorldMap::world_to_zone_id(tile);
    const StationRecord& station = StationDB::at_tile(zone, WorldMap::world_to_local(tile));
    const bool has_patch = !farm_patch_at(tile).empty();
    Decor* sign = sign_at(tile);
    const ResourceTile* res = _resources.at(tile);
    if (!station.empty()) {
        options = station_options(station);
    } else if (has_patch) {
        options = a.farm_options(tile);
    } else if (sign) {
        if (!sign->sign_text.empty())
            options = {"Read", "Examine"};
        else
            options = {"Examine"};
    } else if (res && is_gathering_type(res->type)) {
        if (res->type == "tree")
            options = {"Chop", "Examine"};
        else if (res->type == "ore")
            options = {"Mine", "Examine"};
        else if (res->type == "crop")
            options = {"Pick", "Examine"};
        else {
            // Only fishing spots reach this branch, as is_gathering_type() admits four types and
            // three are handled above. A kind without methods still offers Fish.
            options = fishing_verbs_at(tile);
            if (options.empty()) options.push_back("Fish");
            options.push_back("Examine");
        }
        // The signal carries both tiles: the one clicked and the one to act from.
        action_tile = res->interaction_tile;
    } else {
        options = {"Dash here", "Walk here", "Examine"};
    }
    _menu_actions.assign(options.size(), {});
    // Stations, patches and signs win over a resource on the same tile, so its text must not be
    // attached to their Examine entry.
    if (res && station.empty() && !has_patch && !sign) {
        // A node's examine text is its kind's, whichever option list it was given.
        const String examine = ExamineDB::resource(res->kind);
        for (size_t i = 0; i < options.size(); ++i)
            if (options[i] == "Examine")
                _menu_actions[i] = [this, examine] {
                    if (_actions) _actions->show_examine(examine);
                };
    }
    if (!options.empty()) context_menu_requested.emit(tile, action_tile, options);
}

// False means the index is out of range or the entry has no action of its own; nothing has run in
// that case.
bool ClickHandler::run_menu_action(size_t index) {
    if (index >= _menu_actions.size() || !_menu_actions[index]) return false;
    // The action may build a new menu; run a copy.
    const std::function<void()> action = _menu_actions[index];
    action();
    return true;
}

// Gives one verb per fishing method, in the table's order, with Fish standing in for an empty
// verb. The list is empty when the tile is not a fishing spot.
std::vector<String> ClickHandler::fishing_verbs_at(Vector2i world_tile) const {
    std::vector<String> verbs;
    const ResourceTile* res = _resources.at(world_tile);
    if (!res || res->type != "fishing_spot") return verbs;
    for (const FishingMethod& method : ResourceKindDB::fishing_methods(res->kind))
        verbs.emplace_back(method.verb.empty() ? std::string_view("Fish") : method.verb);
    return verbs;
}

Node2D* ClickHandler::prop_at(Vector2i world_tile) const {
    const SceneTree* tree = get_tree();
    if (!tree) return nullptr;
    for (Node* n : tree->get_nodes_in_group("ysort_prop")) {
        auto* prop = dynamic_cast<ZoneProp*>(n);
        if (!prop || !prop->is_visible_in_tree()) continue;
        // Other props in the group, such as decor, are passed over; signs are found by sign_at().
        if (!dynamic_cast<Station*>(prop) && !dynamic_cast<ResourceNode*>(prop)) continue;
        if (holds(prop->world_tiles(), world_tile)) return prop;
    }
    return nullptr;
}

// Tests the point against each NPC's drawn frame, not its tile. An NPC without an animated sprite
// as a direct child cannot be hit, and where figures overlap the first in group order is returned.
Node2D* ClickHandler::npc_at(Vector2 world) const {
    const SceneTree* tree = get_tree();
    if (!tree) return nullptr;
    for (Node* n : tree->get_nodes_in_group(ShopNpc::GROUP)) {
        auto* npc = dynamic_cast<Node2D*>(n);
        if (!npc || !dynamic_cast<ShopNpc*>(n)) continue;
        const AnimatedSprite2D* sprite = nullptr;
        // The assignment inside the condition is intended: a failed cast writes null back, so
        // sprite is null after the loop if no child matched.
        for (const auto& child : npc->get_children())
            if ((sprite = dynamic_cast<const AnimatedSprite2D*>(child.get()))) break;
        if (!sprite) continue;
        // A villager sprite supplies its own figure box; any other sprite passes an empty one.
        const auto* villager = dynamic_cast<const VillagerSprite*>(sprite);
        if (frame_hit_box_holds(*sprite, world, HIT_BOX_CAP, false,
                                villager ? villager->figure_box() : Rect2()))
            return npc;
    }
    return nullptr;
}

// Searches direct children in two passes, so an animated sprite wins over a static one even when
// it comes later.
Node2D* ClickHandler::sprite_of(Node* node) {
    if (!node) return nullptr;
    for (const auto& child : node->get_children())
        if (auto* s = dynamic_cast<AnimatedSprite2D*>(child.get())) return s;
    // A sun shadow is a sprite too, placed first; the outline belongs on what casts it.
    for (const auto& child : node->get_children())
        if (auto* s = dynamic_cast<Sprite2D*>(child.get()); s && !dynamic_cast<SunShadow*>(s)) return s;
    return nullptr;
}

FarmPatchRecord ClickHandler::farm_patch_at(Vector2i world_tile, String* zone) const {
    const String zone_id = WorldMap::world_to_zone_id(world_tile);
    FarmPatchRecord patch = FarmingDB::patch_at(zone_id, WorldMap::world_to_local(world_tile));
    // The optional output is written on a miss too, as an empty string, so an old value in the
    // caller's variable does not survive.
    if (zone) *zone = patch.empty() ? String() : zone_id;
    return patch;
}

Decor* ClickHandler::sign_at(Vector2i world_tile) const {
    const SceneTree* tree = get_tree();
    if (!tree) return nullptr;
    for (Node* n : tree->get_nodes_in_group("sign")) {
        auto* decor = dynamic_cast<Decor*>(n);
        // Hidden signs are passed over, so they cannot be clicked.
        if (decor && decor->is_visible_in_tree() && holds(decor->world_tiles(), world_tile)) return decor;
    }
    return nullptr;
}

String ClickHandler::sign_text_at(Vector2i world_tile) const {
    const Decor* sign = sign_at(world_tile);
    return sign ? sign->sign_text : String();
}

String ClickHandler::station_verb(std::string_view type) {
    for (const auto& [station, verb] : STATION_VERBS)
        if (station == type) return String(verb);
    return "Make";
}

// Collects labels in two steps, a fixed verb for some types and then the crafting entries, with
// Examine last. A type that matches neither step gets Examine alone.
std::vector<String> ClickHandler::station_options(const StationRecord& station) {
    std::vector<String> options;
    const std::string_view type = station.type;
    if (type == "bank")
        options.push_back("Bank");
    else if (type == "shop")
        options.push_back("Trade");
    else if (type == "altar")
        options.push_back("Restore");
    else if (type == "cook_fire" || type == "range")
        options.push_back("Cook");
    else if (type == "entrance" || type == "puzzle")
        options.push_back(station.verb.empty() ? String("Enter") : station.verb);
    const auto& windows = CraftDB::WINDOW_STATIONS;
    // A window station gets one entry for its whole window; any other gets one entry per recipe,
    // made of the verb, a space and the recipe's label.
    if (std::find(windows.begin(), windows.end(), type) != windows.end()) {
        options.push_back(station_verb(type));
    } else {
        const String verb = station_verb(type);
        for (std::string_view recipe : CraftDB::station_recipe_ids(type))
            options.push_back(verb + " " + String(CraftDB::get_station_recipe(type, recipe).label));
    }
    options.push_back("Examine");
    return options;
}
