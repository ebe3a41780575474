// The default scenario's fishing and cooking: a spot fished from the bank with its method's
// tools, bait and catches from the node table, and raw food cooked at a fire or range from the
// cooking table, sometimes burnt, less often the higher the level.
#include <algorithm>

#include "platform/core/log.h"
#include "shared/activity.h"
#include "shared/constants.h"
#include "shared/craft_db.h"
#include "shared/item_db.h"
#include "shared/net_msg.h"
#include "shared/resource_kind_db.h"
#include "support/stub_scenario_world.h"

namespace {

constexpr const char* FISHING = "fishing";
constexpr const char* COOKING = "provisioning";

// The lowest level at which the method lands anything.
int least_level(const FishingMethod& method) {
    int least = 0;
    for (const FishingCatch& c : method.catches) least = least == 0 ? c.level : std::min(least, c.level);
    return std::max(1, least);
}

}  // namespace

void StubWorldScenario::stop_fishing_and_cooking() {
    _fishing.reset();
    _fish_verb.clear();
    _cooking = false;
}

// A gather, a fight or a death ends fishing and cooking alike.
bool StubWorldScenario::busy_elsewhere() const {
    return _gather_type != 0 || _attack_enemy >= 0 || _dead_for > 0;
}

bool StubWorldScenario::is_water(Vector2i t) const {
    return std::find(_water.begin(), _water.end(), t) != _water.end();
}

// A net shows the net in hand; every other method a rod. Cooking shows the raw food.
int StubWorldScenario::food_activity() const {
    if (_cooking) return Activity::COOK;
    if (!_fishing) return Activity::NONE;
    const Node* node = resource_at(*_fishing);
    const FishingMethod& method = ResourceKindDB::fishing_method(node ? node->kind : String(), _fish_verb);
    return std::find(method.tools.begin(), method.tools.end(), "small_net") != method.tools.end()
               ? Activity::NET
               : Activity::ROD;
}

// ---- Fishing ----------------------------------------------------------------------------------

// A spot in reach, a method it has, every tool of it, its bait and the level of its least catch.
void StubWorldScenario::on_fish(const Dictionary& p) {
    const Vector2i at(static_cast<int>(p.get_int("tile_x", -1)), static_cast<int>(p.get_int("tile_y", -1)));
    const Node* node = resource_at(at);
    if (!node || node->tile.chebyshev(tile()) > Constants::RESOURCE_INTERACT_RANGE) return;
    const ResourceKindDefinition& kind = ResourceKindDB::get_kind(node->kind);
    if (kind.type != "fishing_spot") return;
    const String verb = p.get_string("method", "");
    const FishingMethod& method = ResourceKindDB::fishing_method(node->kind, verb);
    if (method.empty()) return;
    for (std::string_view tool : method.tools) {
        if (holds(tool)) continue;
        say(str_format("You need %s to fish here.", a_item(tool).c_str()));
        return;
    }
    if (!method.bait.empty() && !_player.has_item(String(method.bait))) {
        say(str_format("You don't have any %s.", ItemDB::item_name(method.bait).c_str()));
        return;
    }
    const int need = least_level(method);
    if (_player.get_mastery_level(FISHING) < need) {
        say(str_format("You need level %d fishing for this %s.", need, String(kind.name).c_str()));
        return;
    }
    _attack_enemy = -1;
    _gather_type = 0;
    stop_fishing_and_cooking();
    _fishing = node->tile;
    _fish_verb = String(method.verb);
    _fish_cd = GATHER_TICKS;
    say(String(method.start));
    push_local();
}

// A catch every few ticks while the player stands by the spot, picked among those the level
// allows; the bait goes with it. The spot does not run dry: fishing ends with a walk, another
// task, a full pack or the last bait.
void StubWorldScenario::fish_tick() {
    if (!_fishing) return;
    const Node* node = resource_at(*_fishing);
    if (!node || busy_elsewhere() || node->tile.chebyshev(tile()) > Constants::RESOURCE_INTERACT_RANGE) {
        stop_fishing_and_cooking();
        return push_local();
    }
    if (!standing() || --_fish_cd > 0) return;
    _fish_cd = GATHER_TICKS;
    const FishingMethod& method = ResourceKindDB::fishing_method(node->kind, _fish_verb);
    const String bait(method.bait);
    if (!bait.empty() && !_player.has_item(bait)) {
        say(str_format("You have run out of %s.", ItemDB::item_name(bait).c_str()));
        stop_fishing_and_cooking();
        return push_local();
    }
    const int level = _player.get_mastery_level(FISHING);
    std::vector<const FishingCatch*> landable;
    for (const FishingCatch& c : method.catches)
        if (c.level <= level) landable.push_back(&c);
    if (landable.empty()) return;
    const FishingCatch& caught =
        *landable[static_cast<size_t>(_rng.randi_range(0, static_cast<int64_t>(landable.size()) - 1))];
    const String item(caught.item);
    if (!gain(item, 1)) {
        stop_fishing_and_cooking();
        return push_local();
    }
    if (!bait.empty()) _player.remove_item(bait, 1);
    send_inventory();
    add_xp(FISHING, caught.xp, true);
    quest_event("gather", item);
}

// ---- Cooking ----------------------------------------------------------------------------------

bool StubWorldScenario::near_cooking_station() const {
    return near_station("cook_fire", Constants::RESOURCE_INTERACT_RANGE) ||
           near_station("range", Constants::RESOURCE_INTERACT_RANGE);
}

// The first slot of raw food the player's level lets them cook, or -1; `level_short` gets the
// least level that food held but too hard needs (0 when there is none).
int StubWorldScenario::next_to_cook(int* level_short) const {
    const int level = _player.get_mastery_level(COOKING);
    int least = 0;
    for (size_t i = 0; i < _player.inventory.size(); ++i) {
        if (!_player.inventory[i]) continue;
        const CookingRecipe& recipe = CraftDB::get_cooking(_player.inventory[i]->item_id);
        if (recipe.empty()) continue;
        const int need = recipe.level.value_or(1);
        if (need <= level) return static_cast<int>(i);
        least = least == 0 ? need : std::min(least, need);
    }
    if (level_short) *level_short = least;
    return -1;
}

// A fire or range in reach and raw food the level allows; then one at a time, as a station craft
// takes, until nothing is left to cook.
void StubWorldScenario::on_cook() {
    if (!near_cooking_station()) return;
    int short_of = 0;
    if (next_to_cook(&short_of) < 0) {
        say(short_of > 0 ? str_format("You need level %d provisioning to cook that.", short_of)
                         : String("You have nothing to cook."));
        return;
    }
    _attack_enemy = -1;
    _gather_type = 0;
    stop_fishing_and_cooking();
    _cooking = true;
    _cook_cd = Constants::STATION_CRAFT_TICKS;
    _cooked = 0;
    push_local();
}

void StubWorldScenario::cook_tick() {
    if (!_cooking) return;
    if (busy_elsewhere() || !near_cooking_station()) {
        stop_fishing_and_cooking();
        return push_local();
    }
    if (!standing() || --_cook_cd > 0) return;
    _cook_cd = Constants::STATION_CRAFT_TICKS;
    const int slot = next_to_cook();
    if (slot < 0) {
        stop_fishing_and_cooking();
        return push_local();
    }
    const String raw = _player.inventory[static_cast<size_t>(slot)]->item_id;
    const CookingRecipe& recipe = CraftDB::get_cooking(raw);
    const int above = _player.get_mastery_level(COOKING) - recipe.level.value_or(1);
    const bool burnt = _cook_rng.randf() < std::max(0.0, BURN_CHANCE - BURN_FALL_PER_LEVEL * above);
    const String result(burnt ? recipe.burnt : recipe.output);
    // The food changes in the pan: it keeps its slot when it is the last of its stack.
    _player.remove_from_inventory_slot(slot, 1);
    if (!_player.inventory[static_cast<size_t>(slot)] && !ItemDB::is_stackable(result)) {
        _player.inventory[static_cast<size_t>(slot)] = ItemStack(result, 1);
    } else if (!gain(result, 1)) {
        _player.add_to_inventory(raw, 1);
        stop_fishing_and_cooking();
        return push_local();
    }
    _player.burnt_last_cook = burnt;
    send_inventory();
    if (burnt) {
        say(str_format("You accidentally burn the %s.", ItemDB::item_name(raw).c_str()));
    } else {
        add_xp(COOKING, recipe.xp, true);
        quest_event("cook", result);
    }
    if (++_cooked >= Constants::STATION_CRAFT_MAX || next_to_cook() < 0) {
        stop_fishing_and_cooking();
        push_local();
    }
}
