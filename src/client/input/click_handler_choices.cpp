// The option chosen from a world context menu: the mark on the ground and on its target, and
// the request its label names when the menu holds no action of its own for it.
#include <algorithm>
#include <array>

#include "client/entities/shop_npc.h"
#include "client/input/click_handler.h"
#include "client/world/props/decor.h"
#include "platform/core/node_2d.h"
#include "platform/core/scene_tree.h"
#include "shared/craft_db.h"
#include "shared/station_db.h"
#include "shared/world_map.h"

namespace {

// Marks the ground for an option picked from a menu, then carries the option out. choose_option
// lets the menu's own action run first and falls back to act_on_option, which tries the
// exact-label table, the villager labels, planting, recipes, the tile's station and last
// examining; the first that claims the label ends the search. The fallback looks the tile up when
// the option is chosen, so what stands there then counts, not what stood there when the menu
// opened. Marking works from menu_pos, the fallback from the tile, and both do nothing while
// _actions is null.
const StationRecord& station_at(Vector2i world_tile) {
    return StationDB::at_tile(WorldMap::world_to_zone_id(world_tile), WorldMap::world_to_local(world_tile));
}

// Several labels may share a value: FARM and FISH_BY_METHOD pass the label on to tell them apart,
// while STATION sends only the tile.
enum class Act { ATTACK, DASH, WALK, READ, FARM, CHOP, MINE, PICK, FISH, FISH_BY_METHOD, COOK, STATION };

struct LabelRow {
    std::string_view label;
    Act act;
};

// Labels that name their action outright; the NPC labels and those read off the tile follow.
constexpr std::array<LabelRow, 25> LABEL_ACTIONS = {{
    {"Attack", Act::ATTACK},
    {"Dash here", Act::DASH},
    {"Walk here", Act::WALK},
    {"Read", Act::READ},
    {"Hoe", Act::FARM},
    {"Water", Act::FARM},
    {"Harvest", Act::FARM},
    {"Inspect", Act::FARM},
    {"Chop", Act::CHOP},
    {"Mine", Act::MINE},
    {"Pick", Act::PICK},
    {"Fish", Act::FISH},
    {"Net", Act::FISH_BY_METHOD},
    {"Feather", Act::FISH_BY_METHOD},
    {"Bait", Act::FISH_BY_METHOD},
    {"Fly", Act::FISH_BY_METHOD},
    {"Lure", Act::FISH_BY_METHOD},
    {"Cook", Act::COOK},
    {"Trade", Act::STATION},
    {"Bank", Act::STATION},
    {"Restore", Act::STATION},
    {"Smelt", Act::STATION},
    {"Smith", Act::STATION},
    {"Spin", Act::STATION},
    {"Bake", Act::STATION},
}};

}  // namespace

void ClickHandler::choose_option(int index, const String& label, Vector2i tile) {
    // Marked before anything runs, while menu_pos still belongs to this menu; open_station_menu
    // overwrites it.
    mark_option(label);
    // The sign is tested before the cast, as -1 would turn into a huge size_t; a negative index
    // goes straight to the label.
    if (index >= 0 && run_menu_action(static_cast<size_t>(index))) return;
    act_on_option(label, tile);
}

void ClickHandler::mark_option(const String& label) {
    if (!_actions) return;
    ClickActions& a = *_actions;
    const std::string_view l = label;
    if (l.starts_with("Examine") || l == "Cancel") return;
    if (l == "Walk here" || l == "Dash here") {
        a.show_click(menu_pos, false, nullptr, false);
        return;
    }
    const Vector2i tile = tile_of(menu_pos);
    // A prefix test, so a label with a name after the verb is marked too, though the table in
    // act_on_option matches whole labels only. The first enemy listed gets the outline; with none
    // left the mark is still hostile.
    if (l.starts_with("Attack") || l.starts_with("Cast")) {
        const std::vector<int> enemies = a.get_enemies_clicked(tile, menu_pos);
        Node2D* sprite = enemies.empty() ? nullptr : sprite_of(a.enemy_node(enemies.front()));
        a.show_click(menu_pos, true, sprite, true);
        return;
    }
    if (l.starts_with("Take")) {
        a.show_click(menu_pos, true, nullptr, false);
        return;
    }
    // Villagers are hit by pixel and come first; the prop and then the sign are looked up by tile.
    Node* target = npc_at(menu_pos);
    if (!target) target = prop_at(tile);
    if (!target) target = sign_at(tile);
    a.show_click(menu_pos, true, sprite_of(target), false);
}

void ClickHandler::act_on_option(const String& label, Vector2i tile) {
    if (!_actions) return;
    ClickActions& a = *_actions;
    const std::string_view l = label;
    const auto row = std::find_if(LABEL_ACTIONS.begin(), LABEL_ACTIONS.end(),
                                  [l](const LabelRow& r) { return r.label == l; });
    if (row != LABEL_ACTIONS.end()) {
        switch (row->act) {
            case Act::ATTACK:
                // Zero is a valid enemy id; a negative one means nobody is on the tile any more,
                // and the choice lapses.
                if (const int enemy = a.get_enemy_at_tile(tile); enemy >= 0) a.request_attack(enemy);
                return;
            case Act::DASH:
                a.request_dash(tile);
                return;
            case Act::WALK:
                a.request_move(tile);
                return;
            case Act::READ:
                if (const Decor* sign = sign_at(tile)) a.read_decor(sign);
                return;
            case Act::FARM:
                a.request_farm(tile, label);
                return;
            case Act::CHOP:
                a.request_chop(tile);
                return;
            case Act::MINE:
                a.request_mine(tile);
                return;
            case Act::PICK:
                a.request_pick(tile);
                return;
            case Act::FISH:
                a.request_fish(tile, "");
                return;
            case Act::FISH_BY_METHOD:
                a.request_fish(tile, label);
                return;
            case Act::COOK:
                a.request_station(tile, station_at(tile).type == "range" ? "cook" : "");
                return;
            case Act::STATION:
                a.request_station(tile, "");
                return;
        }
    }
    // From here the order matters only for labels the table does not hold whole.
    if (act_on_npc(label, tile)) return;
    if (l.starts_with("Plant ")) {
        a.request_farm(tile, label);
        return;
    }
    if (const auto recipe = station_recipe_for(l)) {
        a.request_station(tile, recipe->second);
        return;
    }
    const StationRecord& station = station_at(tile);
    // The String made for an empty verb lives until this condition has been evaluated, so the view
    // of it must not be kept beyond it.
    if ((station.type == "entrance" || station.type == "puzzle") &&
        l == std::string_view(station.verb.empty() ? String("Enter") : station.verb)) {
        a.request_station(tile, "");
        return;
    }
    if (l != "Examine") return;
    // A station's own text wins over a sign on the same tile.
    if (!station.examine.empty()) {
        a.show_examine(station.examine);
        return;
    }
    if (const Decor* sign = sign_at(tile)) {
        if (!sign->examine_text.empty())
            a.show_examine(sign->examine_text);
        else if (!sign->note_title.empty())
            a.show_examine("Writing. Read it to see what it says.");
        else
            a.show_examine("A sign.");
    }
}

// True means the label was a villager's, even when nobody was found and nothing was requested, so
// the caller stops there. It uses _actions unchecked; act_on_option has tested it.
bool ClickHandler::act_on_npc(const String& label, Vector2i tile) {
    ClickActions& a = *_actions;
    const std::string_view l = label;
    // Requests carry the villager's own tile, not the chosen one: a body at (170, 70) gives (5,
    // 2).
    const auto npc_tile = [](const Node2D& npc) {
        const Vector2 p = npc.get_global_position() / TILE_PX;
        return Vector2i(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The first villager near the tile is the one meant; one without the id the choice needs
    // ends the search with nothing done, as a nearer or later one is not who was chosen.
    const auto npc_of = [](const Node2D* body) { return dynamic_cast<const ShopNpc*>(body); };
    if (l == "Talk-to") {
        // first_npc returns only nodes that are also a ShopNpc, so the cast in npc_of cannot give
        // null for a body it found.
        const Node2D* body = first_npc(tile, false);
        if (body && !npc_of(body)->get_npc_id().empty())
            a.request_talk(npc_tile(*body), String(npc_of(body)->get_npc_id()));
        return true;
    }
    if (l == "Pickpocket") {
        // Villagers who cannot be pickpocketed are passed over here, so this may reach a different
        // one than "Talk-to" would.
        if (Node2D* body = first_npc(tile, true)) a.request_pickpocket(body);
        return true;
    }
    if (l == "Shop") {
        const Node2D* body = first_npc(tile, false);
        if (body && !npc_of(body)->get_shop_id().empty())
            a.request_walk_to_shop(npc_tile(*body), String(npc_of(body)->get_shop_id()));
        return true;
    }
    return false;
}

Node2D* ClickHandler::first_npc(Vector2i tile, bool with_pickpocket) const {
    const SceneTree* tree = get_tree();
    if (!tree) return nullptr;
    for (Node* n : tree->get_nodes_in_group(ShopNpc::GROUP)) {
        auto* body = dynamic_cast<Node2D*>(n);
        const auto* npc = dynamic_cast<const ShopNpc*>(n);
        if (!body || !npc || (with_pickpocket && npc->get_pickpocket().empty())) continue;
        // Cut toward zero, as the NPC's own tile is everywhere else.
        const Vector2 p = body->get_global_position() / TILE_PX;
        // Diagonal steps count as one: from tile (3, 2) the tile (5, 4) is 2 away and accepted,
        // (6, 2) is 3 away and not.
        if (Vector2i(static_cast<int>(p.x), static_cast<int>(p.y)).chebyshev(tile) <= NPC_CHOICE_RANGE)
            return body;
    }
    return nullptr;
}

std::optional<std::pair<String, String>> ClickHandler::station_recipe_for(std::string_view label) {
    for (const StationRecipe& recipe : CraftDB::STATION_RECIPES) {
        const String verb = station_verb(recipe.station);
        // The length is compared first, which keeps the index of the space inside the label. With
        // the verb "Smelt" and a recipe labelled "Bronze bar", 5 + 1 + 10 asks for 16 characters,
        // a space at index 5 and the recipe's label from index 6.
        if (label.size() == verb.size() + 1 + recipe.label.size() && label.starts_with(verb) &&
            label[verb.size()] == ' ' && label.substr(verb.size() + 1) == recipe.label)
            return std::make_pair(String(recipe.station), String(recipe.id));
    }
    return std::nullopt;
}

void ClickHandler::open_station_menu(Vector2i tile, const StationRecord& station) {
    const std::vector<String> options = station_options(station);
    // One empty action per option drops those of the previous menu, so each choice here is handled
    // by its label.
    _menu_actions.assign(options.size(), {});
    // The centre of the tile, set before the signal goes out: tile (3, 5) gives (112, 176).
    menu_pos = Vector2((tile.x + 0.5) * TILE_PX, (tile.y + 0.5) * TILE_PX);
    context_menu_requested.emit(tile, tile, options);
}
