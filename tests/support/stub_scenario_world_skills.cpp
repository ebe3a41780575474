// The default scenario's talk and skills: NPC pages from the dialogue table (the Banker and
// Tobin open their windows instead), chopping and mining from the node table,
// crafting from the recipe table, the farm patch from the crop table and pickpockets from theirs.
#include <algorithm>

#include "platform/core/log.h"
#include "shared/constants.h"
#include "shared/craft_db.h"
#include "shared/dialogue/dialogue_db.h"
#include "shared/farming_db.h"
#include "shared/item_db.h"
#include "shared/net_msg.h"
#include "shared/pickpocket_db.h"
#include "shared/resource_kind_db.h"
#include "shared/station_db.h"
#include "shared/world_map.h"
#include "support/stub_scenario_world.h"

namespace {

// Caps the wait of a depleted node, and also stands in for kinds whose table gives no respawn
// time; see deplete().
constexpr int NODE_RESPAWN_TICKS_MAX = 10;

}  // namespace

// Returns nothing, so a void handler can refuse and leave in one statement with `return say(...)`.
void StubWorldScenario::say(const String& text) {
    _server.send(NetMsg::MSG_CHAT_MESSAGE,
                 Dictionary{{"channel", "game"}, {"username", ""}, {"message", text}});
}

// Picks the article by the first letter of the display name, not its sound: "Axe" gives "an Axe",
// "Hoe" gives "a Hoe". An empty name falls to "a ".
String StubWorldScenario::a_item(std::string_view item_id) {
    const String name = ItemDB::item_name(item_id);
    const bool vowel = !name.empty() && String("AEIOUaeiou").find(name.front()) != String::npos;
    return (vowel ? "an " : "a ") + name;
}

bool StubWorldScenario::holds(std::string_view item_id) const {
    // An empty id means that no tool is required, so callers can pass a table's tool field
    // straight in without testing it first.
    if (item_id.empty()) return true;
    if (_player.has_item(String(item_id))) return true;
    // A tool that is worn or wielded counts as well as one in the pack.
    for (const char* slot : PlayerData::EQUIPMENT_SLOTS)
        if (_player.equipment.get_string(slot, "") == item_id) return true;
    return false;
}

// ---- Talk -----------------------------------------------------------------------------------

// An NPC of that id placed in the world within `range` of the player (who may have walked off
// since the request was made), or nothing.
const StubScenarioNpcs::Npc* StubWorldScenario::npc_in_reach(std::string_view npc_id, int range) const {
    return _folk.in_reach([&](const StubScenarioNpcs::Npc& n) { return n.npc_id == npc_id; }, tile(), range);
}

void StubWorldScenario::on_talk(const Dictionary& p) {
    const String npc = p.get_string("npc_id", "");
    if (!npc_in_reach(npc, Constants::NPC_TALK_RANGE)) return say(OUT_OF_REACH);
    // The banker and the shopkeeper leave here, before the "talk_npc" event and the page state, so
    // opening their windows does not disturb _pages, _talking or _page in this method.
    if (npc == BANKER) return send_bank();
    if (npc == SHOPKEEPER) return send_shop();
    if (!DialogueDB::has_npc(npc)) return;
    // Raised before the pages are chosen, so a quest state changed by this event is what the two
    // lookups below report to the dialogue table.
    quest_event("talk_npc", npc);
    const QuestStateLookup state_of = [this](const String& id) { return quest_state(id); };
    const QuestProgressLookup progress_of = [this](const String& id) {
        return _player.quest_progress.get_dict(id);
    };
    _pages = DialogueDB::pages_for_player(npc, state_of, progress_of);
    if (_pages.empty()) return;
    _talking = npc;
    _page = 0;
    send_page();
}

void StubWorldScenario::on_dialogue_advance() {
    // A negative _page means that no conversation is open, and a stray advance is ignored. With
    // two pages, the first advance moves _page from 0 to 1 and sends it; the second reaches 2,
    // which is past the end, and closes the talk.
    if (_page < 0) return;
    if (++_page < static_cast<int>(_pages.size())) return send_page();
    _page = -1;
    _server.send(NetMsg::MSG_DIALOGUE_END, Dictionary{});
    // The name is copied because _talking is cleared before the quest event, which therefore runs
    // with the conversation already closed.
    const String npc = _talking;
    _talking.clear();
    quest_event("dialogue_end", npc);
}

void StubWorldScenario::send_page() {
    // Needs _page to be a valid index into _pages; on_talk and on_dialogue_advance check that
    // before calling. The page sent counts from zero while the total is a size, so the last of
    // three pages goes out as page 2 of total 3.
    const DialogueLine& line = _pages[static_cast<size_t>(_page)];
    _server.send(NetMsg::MSG_DIALOGUE_START, Dictionary{{"speaker", line.speaker},
                                                        {"text", line.text},
                                                        {"page", _page},
                                                        {"total", static_cast<int>(_pages.size())},
                                                        {"effect", line.effect}});
}

// Only the keeper of the shop, standing in talk range, opens it.
void StubWorldScenario::on_open_shop(const Dictionary& p) {
    const String shop = p.get_string("shop_id", "");
    if (shop != SHOP_ID) return;
    // Matched by the shop the figure keeps rather than by its npc id, unlike the lookup in
    // on_talk.
    const auto keeper = [&](const StubScenarioNpcs::Npc& n) { return n.shop_id == shop; };
    if (!_folk.in_reach(keeper, tile(), Constants::NPC_TALK_RANGE)) return say(OUT_OF_REACH);
    send_shop();
}

// ---- Chopping and mining --------------------------------------------------------------------

// A node in reach, not depleted, of the kind the request names, with the tool and the level.
void StubWorldScenario::on_gather(int type, const Dictionary& p) {
    // Missing coordinates become -1, -1 and go through the same node lookup as any other tile.
    const Vector2i at(static_cast<int>(p.get_int("tile_x", -1)), static_cast<int>(p.get_int("tile_y", -1)));
    const Node* node = resource_at(at);
    if (!node || node->tile.chebyshev(tile()) > Constants::RESOURCE_INTERACT_RANGE) return;
    const ResourceKindDefinition& kind = ResourceKindDB::get_kind(node->kind);
    // MSG_CHOP goes with trees and any other type with ore, so a chop request aimed at a rock is
    // dropped without a message.
    if (kind.type != (type == NetMsg::MSG_CHOP ? "tree" : "ore")) return;
    // _nodes holds the depleted nodes waiting to respawn, not the standing ones; a match here
    // means there is nothing to gather yet.
    for (const Node& gone : _nodes)
        if (gone.node_id == node->node_id) return;
    if (!holds(kind.tool_required)) {
        say(str_format("You need %s to do that.", a_item(kind.tool_required).c_str()));
        return;
    }
    if (_player.get_mastery_level(String(kind.skill)) < kind.req_level) {
        say(str_format("You need level %d %s for this %s.", kind.req_level, String(kind.skill).c_str(),
                       String(kind.name).c_str()));
        return;
    }
    // Gathering replaces fighting, so the attack target is dropped. A nonzero _gather_type is what
    // makes gather_tick work, and the full GATHER_TICKS must run down before the first item comes.
    _attack_enemy = -1;
    _gather_type = type;
    _gather_tile = node->tile;
    _gather_cd = GATHER_TICKS;
    push_local();
}

void StubWorldScenario::gather_tick() {
    // Respawns are counted first and on every call, whether or not the player is gathering. The
    // iterator moves on by hand because erase already returns the next element.
    for (auto it = _nodes.begin(); it != _nodes.end();) {
        if (--it->respawn_in > 0) {
            ++it;
            continue;
        }
        _server.send(NetMsg::MSG_RESOURCE_RESPAWNED,
                     Dictionary{{"node_id", it->node_id}, {"tile_x", it->tile.x}, {"tile_y", it->tile.y}});
        it = _nodes.erase(it);
    }
    // The tests run left to right, so the cooldown counts down only while a gather is on and
    // standing() holds; otherwise it keeps its value.
    if (_gather_type == 0 || !standing() || --_gather_cd > 0) return;
    const Node* node = resource_at(_gather_tile);
    // The node is looked up again by tile, not kept as a pointer between ticks. Nothing here
    // searches _nodes, which is why sweep_trees clears _gather_type when it fells the tree being
    // chopped.
    if (!node) {
        _gather_type = 0;
        return push_local();
    }
    const ResourceKindDefinition& kind = ResourceKindDB::get_kind(node->kind);
    const String loot(kind.loot_item_id);
    // When the item can't be taken the gather ends, with no XP, no quest event and the node left
    // undepleted.
    if (!gain(loot, 1)) {
        _gather_type = 0;
        return push_local();
    }
    send_inventory();
    add_xp(String(kind.skill), kind.xp_reward, true);
    quest_event("gather", loot);
    // A tree may stand a while; a rock gives one ore and is spent.
    const bool spent = !kind.deplete_chance || _rng.randf() < *kind.deplete_chance;
    // Without a deplete chance the node is spent by its first item. With a chance of 0.25, a roll
    // of 0.10 spends it, while 0.60 leaves it standing and restarts the cooldown.
    if (!spent) {
        _gather_cd = GATHER_TICKS;
        return;
    }
    deplete(*node);
    _gather_type = 0;
    push_local();
}

// A node used up stays so for its table's respawn time, held short so a trial does not wait.
void StubWorldScenario::deplete(const Node& node) {
    _server.send(NetMsg::MSG_RESOURCE_DEPLETED,
                 Dictionary{{"node_id", node.node_id}, {"tile_x", node.tile.x}, {"tile_y", node.tile.y}});
    // The countdown lives on a copy, so the node passed in stays unchanged. A table value of 50
    // becomes 10, 0 becomes 1, and a missing one becomes 10.
    Node gone = node;
    gone.respawn_in =
        std::clamp(ResourceKindDB::get_kind(node.kind).respawn_ticks.value_or(NODE_RESPAWN_TICKS_MAX), 1,
                   NODE_RESPAWN_TICKS_MAX);
    _nodes.push_back(gone);
}

// ---- Crafting -------------------------------------------------------------------------------

// A station of the recipe's kind in reach, the level and the tool; then as many as the inputs
// allow, up to the count asked.
void StubWorldScenario::on_craft(const Dictionary& p) {
    const String station = p.get_string("station_type", "");
    const String recipe_id = p.get_string("recipe_id", "");
    const StationRecipe& recipe = CraftDB::get_station_recipe(station, recipe_id);
    if (recipe.empty()) return;
    if (!near_station(station, 1)) return;
    const String mastery(recipe.mastery);
    if (!mastery.empty() && _player.get_mastery_level(mastery) < recipe.req_level) {
        say(str_format("You need level %d %s to make that.", recipe.req_level, mastery.c_str()));
        return;
    }
    const std::string_view tool = CraftDB::recipe_tool(station, recipe_id);
    if (!holds(tool)) {
        say(str_format("You need %s to make that.", a_item(tool).c_str()));
        return;
    }
    // Keeps the loop within bounds whatever is asked: 0 or a negative count makes one, and a huge
    // count stops at the number of inventory slots.
    const int64_t count = std::clamp<int64_t>(p.get_int("count", 1), 1, Constants::INVENTORY_SLOTS);
    int made = 0;
    for (int64_t i = 0; i < count; ++i) {
        // Every input is checked before any is removed, so an incomplete set is not partly used
        // up.
        bool has_all = true;
        for (const ItemQuantities::Entry& in : recipe.inputs)
            has_all = has_all && _player.count_item(String(in.item_id)) >= in.quantity;
        if (!has_all) break;
        for (const ItemQuantities::Entry& in : recipe.inputs)
            _player.remove_item(String(in.item_id), in.quantity);
        // The inputs go first, so the space they free can serve the output. If the output still
        // can't be taken, this round's inputs are put back and the loop ends; items from earlier
        // rounds stay.
        if (!gain(String(recipe.output), recipe.qty)) {
            for (const ItemQuantities::Entry& in : recipe.inputs)
                _player.add_to_inventory(String(in.item_id), in.quantity);
            break;
        }
        ++made;
    }
    // The materials message is held back when the output has no room, since lack of space may then
    // be the real cause.
    if (made == 0) {
        if (_player.has_space_for(String(recipe.output), recipe.qty))
            say("You don't have the materials to make that.");
        return;
    }
    // The whole batch is reported once: three items at 25 XP each give a single award of 75 and
    // one quest event with a count of 3.
    send_inventory();
    if (!mastery.empty()) add_xp(mastery, recipe.xp * made, true);
    quest_event("craft", String(recipe.output), made);
}

// ---- The farm patch --------------------------------------------------------------------------

void StubWorldScenario::send_farm() {
    // The full list of patches is sent each time, not just the one that changed.
    Array patches;
    for (const Patch& patch : _patches)
        patches.push_back(Dictionary{
            {"id", patch.id}, {"state", patch.state}, {"stage", patch.stage}, {"seed", patch.seed}});
    _server.send(NetMsg::MSG_FARM_STATE, Dictionary{{"patches", patches}});
}

// Hoe, water, plant, harvest in that order, each with its tool, by a player beside the patch.
void StubWorldScenario::on_farm(const Dictionary& p) {
    const String id = p.get_string("patch", "");
    const auto patch =
        std::find_if(_patches.begin(), _patches.end(), [&](const Patch& x) { return x.id == id; });
    if (patch == _patches.end()) return;
    // The patch is looked up in the zone the player stands in, so an id from another zone yields
    // no record unless this zone has it too. The distance is measured in zone-local tiles, hence
    // the second conversion.
    const String zone = WorldMap::world_to_zone_id(tile());
    const FarmPatchRecord record = FarmingDB::get_patch(zone, id);
    if (record.empty() || FarmingDB::distance_to(record, WorldMap::world_to_local(tile())) > 1) return;
    const String action = p.get_string("action", "");
    if (action == "inspect") {
        say(patch->state == "growing"
                ? str_format("%s are growing here.", String(FarmingDB::get_crop(patch->seed).crop).c_str())
                : str_format("The patch is %s.", patch->state.c_str()));
        return;
    }
    // Each action is paired with the one state it may follow. Any other pairing, such as planting
    // on untilled soil, reaches the last branch and leaves without a message or an update.
    if (action == "hoe" && patch->state == "untilled") {
        if (!holds(FarmingDB::HOE)) return say("You need a hoe to dig the patch.");
        patch->state = "tilled";
    } else if (action == "water" && patch->state == "tilled") {
        if (!holds(FarmingDB::CAN_FULL)) return say("You need a full watering can.");
        patch->state = "watered";
    } else if (action == "plant" && patch->state == "watered") {
        const String seed = p.get_string("seed", "");
        const CropDefinition& crop = FarmingDB::get_crop(seed);
        // The seed comes from the request, so it must both name a known crop and be in the pack;
        // it is taken only after the level check too.
        if (crop.empty() || !_player.has_item(seed)) return;
        if (_player.get_mastery_level("farming") < crop.req_level) {
            say(str_format("You need level %d farming to plant that.", crop.req_level));
            return;
        }
        _player.remove_item(seed, 1);
        send_inventory();
        patch->state = "growing";
        patch->seed = seed;
        patch->stage = 0;
        patch->grow_in = GROW_TICKS;
        add_xp("farming", crop.plant_xp, true);
    } else if (action == "harvest" && patch->state == "grown") {
        const CropDefinition& crop = FarmingDB::get_crop(patch->seed);
        const int yield = static_cast<int>(_rng.randi_range(crop.yield[0], crop.yield[1]));
        // With no room for the produce the patch stays grown and can be harvested later, when the
        // yield is rolled afresh.
        if (!gain(String(crop.produce), yield)) return;
        send_inventory();
        add_xp("farming", crop.harvest_xp, true);
        quest_event("gather", String(crop.produce), yield);
        *patch = Patch();
        // The reset replaces the whole record, so the id has to be restored or later requests
        // could not find this patch.
        patch->id = id;
    } else {
        return;
    }
    send_farm();
}

// A crop grows a stage every few ticks, far faster than a live server's, so a trial sees it.
void StubWorldScenario::farm_tick() {
    bool changed = false;
    for (Patch& patch : _patches) {
        // Only growing patches count down, as the state is tested before the decrement.
        if (patch.state != "growing" || --patch.grow_in > 0) continue;
        patch.grow_in = GROW_TICKS;
        // Stages count from zero. If GROWTH_STAGES were 4, a crop planted at stage 0 would be
        // grown on reaching stage 3, after three full waits of GROW_TICKS.
        if (++patch.stage >= FarmingDB::GROWTH_STAGES - 1) patch.state = "grown";
        changed = true;
    }
    if (changed) send_farm();
}

// ---- Pickpockets -----------------------------------------------------------------------------

// The request names the figure by its home key; the zone file says what kind of person it is.
// A caught thief is hurt and stunned for the target's ticks, a lucky one waits a moment before
// the next try.
void StubWorldScenario::on_pickpocket(const Dictionary& p) {
    const String key = p.get_string("npc", "");
    const StubScenarioNpcs::Npc* npc = _folk.in_reach(
        [&](const StubScenarioNpcs::Npc& n) { return n.home_key == key && !n.pickpocket.empty(); }, tile(),
        Constants::RESOURCE_INTERACT_RANGE);
    if (!npc) return say(OUT_OF_REACH);
    if (!PickpocketDB::has_target(npc->pickpocket)) return;
    const PickpocketTarget& target = PickpocketDB::get_target(npc->pickpocket);
    // One field serves both the stun and the short wait after a success. With a ready tick of 108,
    // a try at tick 107 is ignored and one at 108 goes ahead.
    if (_tick < _player.pickpocket_ready_tick) return;
    const int level = _player.get_mastery_level("pickpocketing");
    // The roll must fall below the chance to succeed: at 0.6, a roll of 0.59 picks the pocket and
    // 0.60 is caught.
    if (_rng.randf() >= PickpocketDB::success_chance(level, target.req_level)) {
        _player.pickpocket_failed = true;
        _player.pickpocket_ready_tick = _tick + target.stun_ticks;
        say(str_format("You fail to pick the %s's pocket.", String(target.name).c_str()));
        wound(target.fail_damage);
        return;
    }
    _player.pickpocket_failed = false;
    _player.pickpocket_ready_tick = _tick + PickpocketDB::SUCCESS_DELAY_TICKS;
    const int coins = static_cast<int>(_rng.randi_range(target.coins_min, target.coins_max));
    // Coins and loot are rolled separately, so one success may bring both, either or neither; the
    // XP is given in each case.
    if (coins > 0) gain("coins", coins);
    const PickpocketLoot loot = PickpocketDB::roll_loot(target, _rng);
    if (!loot.empty()) gain(String(loot.item), loot.qty);
    send_inventory();
    add_xp("pickpocketing", target.xp, true);
}
