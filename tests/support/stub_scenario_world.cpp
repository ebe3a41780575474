// The default scenario's frame: world entry, the calls handed to their answers, the tick and the
// character's XP and quests. Items, fights and skills have files of their own.
#include "support/stub_scenario_world.h"

#include <algorithm>
#include <tuple>

#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "shared/activity.h"
#include "shared/constants.h"
#include "shared/enemy_db.h"
#include "shared/farming_db.h"
#include "shared/item_db.h"
#include "shared/net_msg.h"
#include "shared/quests/quest_db.h"
#include "shared/resource_kind_db.h"
#include "shared/station_db.h"
#include "shared/tick_codec.h"
#include "shared/world_map.h"
#include "shared/xp_table.h"

namespace {

// Runs a small game world on top of the walking scenario, which supplies the tick and asks back
// through callbacks for blocked tiles and for the enemy and player rows. Requests from the call
// log change the character or note an intent, such as a target to attack or loot to take, and the
// tick then plays those intents out. The character record is the shared state: handlers change it,
// then send the matching message or push the local values to the walk. World entry must come
// first, since other requests are dropped until it has set up enemies, patches and quests.
constexpr const char* TAG = "StubWorldScenario";

}  // namespace

StubWorldScenario::StubWorldScenario(StubServer& server, uint64_t seed, std::optional<double> world_time)
    : _server(server), _walk(server), _rng(seed), _player(starting_character()), _cook_rng(seed + 1) {
    load_resources();
    Dictionary login_ok = StubScenario::login_ok();
    if (world_time) login_ok["world_time"] = *world_time;
    // The login reply is filled from the same record the handlers change later, so the client
    // starts from the values that later updates build on.
    login_ok["hp_current"] = _player.hp_current;
    login_ok["hp_max"] = _player.hp_max;
    login_ok["wp_current"] = _player.wp_current;
    login_ok["wp_max"] = _player.wp_max;
    login_ok["skills"] = _player.skills;
    login_ok["mastery_xp"] = _player.mastery_xp;
    login_ok["inventory"] = _player.serialize_inventory();
    login_ok["equipment"] = _player.serialize_equipment();
    login_ok["masteries"] = _player.serialize_mastery_levels();
    StubScenario::answer_world_entry(_server, login_ok);
    // The callbacks hold a pointer to this scenario, so it must stay at its address for as long as
    // the walk may call them.
    _walk.set_on_tick([this] { tick(); });
    _walk.set_blocked([this](Vector2i t) { return blocked(t); });
    _walk.set_enemy_rows([this](PackedInt32Array& rows) {
        for (const Enemy& e : _enemies)
            if (e.respawn_in == 0) TickCodec::put_enemy(rows, e.id, e.tile, e.hp);
    });
    _walk.set_player_rows([this](PackedInt32Array& rows) {
        if (!other_shown()) return;
        // The moving flag compares his tile with the one last shown, so the last tile may only be
        // updated after this row is written; the other way round he would never appear to walk.
        TickCodec::put_player(rows, OTHER_PEER_ID, other_tile(), _other_hp, other_tile() != _other_last,
                              _other_skull_left > 0);
        _other_last = other_tile();
    });
}

// A newcomer with a little behind them: a sword and a helm worn, the tools of the town's trades,
// seeds and coins, and each gathering mastery a few XP short of its next level (woodcutting of
// the rank that unlocks its echo).
PlayerData StubWorldScenario::starting_character() {
    PlayerData p;
    p.username = StubScenario::login_ok().get_string("username", "");
    p.character_id = StubScenario::CHARACTER_ID;
    p.hp_current = p.hp_max = StubScenario::PLAYER_HP;
    p.wp_current = 20;
    p.wp_max = 30;
    p.equipment["weapon"] = "bronze_sword";
    p.equipment["head"] = "bronze_helm";
    for (const auto& [item, quantity] :
         std::initializer_list<std::pair<const char*, int>>{{"coins", 250},
                                                            {"woodcutting_axe", 1},
                                                            {"pickaxe", 1},
                                                            {"hoe", 1},
                                                            {"watering_can_full", 1},
                                                            {"potato_seed", 5},
                                                            {"copper_ore", 2},
                                                            {"tin_ore", 2},
                                                            {"cooked_shrimp", 3},
                                                            {"small_net", 1}})
        p.add_to_inventory(item, quantity);
    p.add_to_bank("logs", 10);
    p.add_to_bank("bronze_bar", 2);
    for (const char* mastery : {"mining", "farming", "toolcraft", "pickpocketing", "fishing", "provisioning"})
        p.mastery_xp[mastery] = XPTable::get_mastery_xp(2) - 10;
    // A woodcutter near the rank that unlocks the energy axe.
    p.mastery_xp["woodcutting"] = XPTable::get_mastery_xp(10) - 10;
    p.is_dirty = false;
    return p;
}

std::vector<StubPuzzleScenario::Dial> StubWorldScenario::dials() {
    std::vector<StubPuzzleScenario::Dial> out;
    for (const char* piece : {"a", "b", "c"})
        out.push_back({str_format("town_dial_%s", piece), "vault_dials", piece, 0});
    return out;
}

void StubWorldScenario::poll() {
    // The walk goes first, so whatever it does in this poll, its tick callback included, happens
    // before the new requests are taken. A request taken now is therefore played out by a later
    // tick.
    _walk.poll();
    const std::vector<StubCall> calls = _server.calls();
    for (; _seen < calls.size(); ++_seen) take(calls[_seen]);
}

void StubWorldScenario::take(const StubCall& call) {
    const Dictionary& p = call.payload();
    const int64_t type = call.msg_type();
    // Handled ahead of the world check, because these are the calls that open the world. Selecting
    // a character again sets the world up afresh.
    if (type == NetMsg::MSG_SELECT_CHARACTER || type == NetMsg::MSG_CREATE_CHARACTER) return enter_world();
    if (!_in_world) return;
    // A dead player waits for the respawn; only a walk's end is lost on it.
    if (_dead_for > 0 && type != NetMsg::MSG_LOGOUT) return;
    switch (type) {
        case NetMsg::MSG_MOVE:
        case NetMsg::MSG_DASH:
            // Moving calls off the attack, the gathering and the waiting loot; -1 and 0 mean that
            // nothing is intended. Talk and trade are not touched here. The push at the end lets
            // the walk show the changed activity.
            _attack_enemy = -1;
            _attack_peer = 0;
            _gather_type = 0;
            _pending_loot = 0;
            stop_fishing_and_cooking();
            push_local();
            return;
        case NetMsg::MSG_ATTACK:
            return on_attack(p);
        case NetMsg::MSG_USE_ITEM:
            if (p.get_string("action", "") == "eat") {
                const int slot = static_cast<int>(p.get_int("slot", -1));
                // The range must be tested before the slot is read; a missing slot number arrives
                // as -1 and stops here.
                if (slot < 0 || slot >= Constants::INVENTORY_SLOTS || !_player.inventory[slot]) return;
                // The id is copied before the removal, which may empty the slot, because the quest
                // event below still needs it.
                const String item = _player.inventory[slot]->item_id;
                const int heal = static_cast<int>(ItemDB::get_item(item).heal_hp.value_or(0));
                // Items without a heal value count as 0 and are turned away before anything is
                // taken from the pack.
                if (heal <= 0 || !_player.remove_from_inventory_slot(slot, 1)) return;
                // Healing stops at the maximum: 9 of 10 HP and a heal of 3 gives 10.
                _player.hp_current = std::min(_player.hp_max, _player.hp_current + heal);
                push_local();
                send_inventory();
                quest_event("eat", item);
            }
            return;
        case NetMsg::MSG_OPEN_SHOP:
            return on_open_shop(p);
        case NetMsg::MSG_BUY_ITEM:
            return on_buy(p);
        case NetMsg::MSG_SELL_ITEM:
            return on_sell(p);
        case NetMsg::MSG_OPEN_BANK:
            // The bank counter, or its clerk beside it, must be in reach.
            if (near_station("bank", Constants::NPC_TALK_RANGE)) send_bank();
            return;
        case NetMsg::MSG_DEPOSIT:
            return on_deposit(p);
        case NetMsg::MSG_WITHDRAW:
            return on_withdraw(p);
        case NetMsg::MSG_LOOT:
            return on_loot(p);
        case NetMsg::MSG_OPEN_TRADE:
            return on_open_trade(p);
        case NetMsg::MSG_TRADE_OFFER:
            return on_trade_offer(p);
        case NetMsg::MSG_TRADE_CONFIRM:
            return on_trade_confirm();
        case NetMsg::MSG_TALK_NPC:
            return on_talk(p);
        case NetMsg::MSG_DIALOGUE_ADVANCE:
            return on_dialogue_advance();
        // Both share one handler, and the message type passed along is kept as the kind of
        // gathering under way.
        case NetMsg::MSG_CHOP:
        case NetMsg::MSG_MINE:
            return on_gather(static_cast<int>(type), p);
        case NetMsg::MSG_FISH_START:
            return on_fish(p);
        case NetMsg::MSG_COOK_START:
            return on_cook();
        case NetMsg::MSG_STATION_CRAFT:
            return on_craft(p);
        case NetMsg::MSG_FARM_ACTION:
            return on_farm(p);
        case NetMsg::MSG_PICKPOCKET:
            return on_pickpocket(p);
        case NetMsg::MSG_TOGGLE_BUFF:
            return on_toggle_buff(p);
        case NetMsg::MSG_ECHO_EQUIP:
            return on_echo_equip(p);
        case NetMsg::MSG_ECHO_ACTIVATE:
            return on_echo_activate(p);
        default:
            return;
    }
}

// Resets the world around the character but not the character: pack, XP and quest flags carry over
// when the world is entered again, while enemies return at full health and the ground is cleared.
void StubWorldScenario::enter_world() {
    _in_world = true;
    _tick = 0;
    _enemies.clear();
    for (const auto& [id, type, at] :
         {std::tuple{GOBLIN_ID, "goblin_scout", GOBLIN_TILE}, std::tuple{BOSS_ID, "watcher", BOSS_TILE}}) {
        Enemy& e = _enemies.emplace_back();
        e.id = id;
        e.type = type;
        e.tile = at;
        e.hp = e.max_hp = EnemyDB::get_enemy_def(e.type).hp;
    }
    _ground.clear();
    _orbs.clear();
    _nodes.clear();
    stop_fishing_and_cooking();
    _dead_for = 0;
    _attack_enemy = -1;
    _attack_peer = 0;
    _other_hp = OTHER_HP;
    _other_respawn_in = 0;
    _other_at = OTHER_HOME;
    _other_engaged = false;
    _other_skull_left = _ring_ticks = 0;
    _patches.clear();
    // Only the id is set, so patches start from their defaults, untilled and without a seed.
    for (const FarmPatchRecord& patch : FarmingDB::get_zone_patches(Constants::RESPAWN_ZONE))
        _patches.emplace_back().id = String(patch.id);
    // The tick rows carry an enemy's id, tile and current HP, so its type and maximum HP are told
    // here, tied to the same id.
    Array enemies;
    for (const Enemy& e : _enemies) enemies.push_back(Array{e.id, e.type, e.max_hp});
    _server.send(
        NetMsg::MSG_ENTITY_INFO,
        Dictionary{{"p", Array{Array{OTHER_PEER_ID, OTHER_NAME, OTHER_LOOK, OTHER_HP}}}, {"e", enemies}});
    send_will();
    send_echo_state();
    // Quests that start by themselves begin on entry, as the journal shows from the first step.
    for (const QuestDefinition& quest : QuestDB::QUESTS) {
        // Starts a quest only when it has no state yet, so entering again does not throw away
        // progress.
        if (quest.auto_start && quest_state(quest.id).empty())
            _player.quest_flags[quest.id] = quest.states[0];
        if (!quest_state(quest.id).empty()) send_quest(quest.id);
    }
    send_farm();
    push_local();
}

// The order matters: fights, gathering and the other trades run before waiting loot and a
// confirmed trade are settled, so those see the results of the same tick. A confirmed trade closes
// here, before the trade's own tick runs.
void StubWorldScenario::tick() {
    ++_tick;
    fight_tick();
    gather_tick();
    fish_tick();
    cook_tick();
    farm_tick();
    will_tick();
    // Loot waits until the walk has reached its target tile, so it is not picked up in passing.
    if (_pending_loot && standing()) take_loot();
    if (_trading && _you_confirmed) finish_trade();
    trade_tick();
}

// Whether a station of the type stands within `range` tiles of the player, footprint and all.
bool StubWorldScenario::near_station(std::string_view type, int range) const {
    // Stations are looked up in the player's own zone and compared in local coordinates, so one
    // across a zone border is out of reach even when it is close. Distance is Chebyshev, so
    // diagonals count as one: from (5, 5) a footprint tile at (6, 6) is within range 1.
    const Vector2i local = WorldMap::world_to_local(tile());
    for (const StationRecord& s : StationDB::get_zone_stations(WorldMap::world_to_zone_id(tile())))
        if (s.type == type)
            for (Vector2i f : StationDB::footprint(s))
                if (f.chebyshev(local) <= range) return true;
    return false;
}

// Trunks, rocks and station footprints stand in the way, and so does a live enemy.
bool StubWorldScenario::blocked(Vector2i t) const {
    for (const Enemy& e : _enemies)
        if (e.respawn_in == 0 && e.tile == t) return true;
    const String zone = WorldMap::world_to_zone_id(t);
    // A tile outside the zones is blocked, which keeps walkers inside the map.
    if (zone.empty()) return true;
    const Vector2i local = WorldMap::world_to_local(t);
    for (const StationRecord& s : StationDB::get_zone_stations(zone)) {
        // Arrival stations are the exception that can be walked on.
        if (s.type == "arrival") continue;
        for (Vector2i f : StationDB::footprint(s))
            if (f == local) return true;
    }
    // The lookup uses the full node list and not the depleted one, so a stump or an emptied rock
    // still blocks its tile.
    return resource_at(t) != nullptr || is_water(t);
}

// The gathering nodes of every zone, from the same placement files the client reads.
void StubWorldScenario::load_resources() {
    for (const WorldMap::ZoneRow& zone : WorldMap::ZONE_LAYOUT) {
        const String id(zone.zone_id);
        const ContentFiles::JsonFile file =
            ContentFiles::read_json(str_format("data/resources_%s.json", id.c_str()));
        // A zone whose file can't be read is skipped and simply has no nodes.
        if (file.status != ContentFiles::JsonStatus::OK) continue;
        for (const Variant& row : file.value.as_array()) {
            const Dictionary& r = row.as_dict();
            const Vector2i local(static_cast<int>(r.get_int("x", -1)), static_cast<int>(r.get_int("y", -1)));
            const String kind = r.get_string("kind", "");
            // Missing coordinates read as -1, so incomplete rows drop out here together with
            // unknown kinds.
            if (!ResourceKindDB::has_kind(kind) || local.x < 0 || local.y < 0) continue;
            Node& node = _resources.emplace_back();
            // Zone, then local x and y. The world tile is kept beside the id, since the other
            // lookups work in world coordinates.
            node.node_id = str_format("%s:%d:%d", id.c_str(), local.x, local.y);
            node.kind = kind;
            node.tile = WorldMap::local_to_world(id, local);
            // Only fishing spots go on to add water; their footprint is given in local tiles and
            // turned into world tiles, as blocked expects.
            if (r.get_string("type", "") != "fishing_spot") continue;
            for (const Variant& f : r.get_array("footprint")) {
                const Array& pair = f.as_array();
                _water.push_back(WorldMap::local_to_world(
                    id,
                    Vector2i(static_cast<int>(pair.get_int(0, -1)), static_cast<int>(pair.get_int(1, -1)))));
            }
        }
    }
    log_info(TAG, str_format("%zu gathering nodes known.", _resources.size()));
}

// Returns a pointer into the node list, valid only while that list is not changed, or null when no
// node stands on the tile.
const StubWorldScenario::Node* StubWorldScenario::resource_at(Vector2i t) const {
    for (const Node& n : _resources)
        if (n.tile == t) return &n;
    return nullptr;
}

void StubWorldScenario::push_local() {
    // Fishing or cooking gives the starting value and a running chop or mine replaces it. Call
    // this after changing HP, the skull or the gathering, since the walk knows only the values
    // last pushed.
    int activity = food_activity();
    if (_gather_type == NetMsg::MSG_CHOP) activity = Activity::CHOP;
    if (_gather_type == NetMsg::MSG_MINE) activity = Activity::MINE;
    _walk.set_local(_player.hp_current, _player.is_skulled, activity);
}

// ---- XP and quests --------------------------------------------------------------------------

void StubWorldScenario::add_xp(const String& skill, int amount, bool mastery) {
    if (amount <= 0) return;
    // The level is read before and after the gain to find out whether it rose. The client is sent
    // the new total, not the amount. A gain that crosses several levels sends one level-up with
    // the final level, while the echo unlocks get both ends of the jump and so can cover the
    // levels between.
    const int before = mastery ? _player.get_mastery_level(skill) : _player.get_skill_level(skill);
    if (mastery) {
        _player.add_mastery_xp(skill, amount);
    } else {
        _player.add_xp(skill, amount);
    }
    const Dictionary& table = mastery ? _player.mastery_xp : _player.skills;
    _server.send(NetMsg::MSG_XP_GAIN, Dictionary{{"skill", skill}, {"total_xp", table.get_int(skill, 0)}});
    const int after = mastery ? _player.get_mastery_level(skill) : _player.get_skill_level(skill);
    if (after <= before) return;
    _server.send(NetMsg::MSG_LEVEL_UP, Dictionary{{"skill", skill}, {"new_level", after}});
    if (mastery) unlock_echoes(skill, before, after);
}

String StubWorldScenario::quest_state(const String& quest_id) const {
    // An empty state means the quest has not started; the other quest methods rely on that.
    return _player.quest_flags.get_string(quest_id, "");
}

void StubWorldScenario::send_quest(const String& quest_id) {
    _server.send(NetMsg::MSG_QUEST_UPDATE,
                 Dictionary{{"quest_id", quest_id},
                            {"state", quest_state(quest_id)},
                            {"progress", _player.quest_progress.get_dict(quest_id)}});
}

// An event moves a quest on by its triggers, or counts toward the objectives of its current step
// (those whose prerequisite is met); a step whose objectives are all done gives way to the next.
void StubWorldScenario::quest_event(const String& event, const String& target, int count) {
    const QuestStateLookup state_of = [this](const String& id) { return quest_state(id); };
    // The list is complete before any state changes, so a quest moved on below can't trigger
    // another through the same event.
    std::vector<String> changed = QuestDB::quests_advanced_by(event, target, state_of);
    for (const String& id : changed) {
        const std::vector<String>& states = QuestDB::get_states(id);
        const auto at = std::find(states.begin(), states.end(), quest_state(id));
        // A quest already in its last state, or in one not listed, stays where it is, but remains
        // in the list and is still sent.
        if (at == states.end() || at + 1 == states.end()) continue;
        _player.quest_flags[id] = *(at + 1);
        _player.quest_progress[id] = Dictionary{};
    }
    for (const QuestDefinition& quest : QuestDB::QUESTS) {
        const String state = quest_state(quest.id);
        // Quests moved on by a trigger sit out the counting, or the same event could also count
        // toward the step they just reached.
        if (state.empty() || std::find(changed.begin(), changed.end(), quest.id) != changed.end()) continue;
        // Counting works on its own dictionary, written back only if something counted.
        Dictionary progress = _player.quest_progress.get_dict(quest.id);
        bool counted = false;
        for (const QuestObjective& o : QuestDB::objectives_for(quest.id, state)) {
            if (o.event != event || o.target != target || progress.get_int(o.id, 0) >= o.count) continue;
            if (!o.after.empty()) {
                // The prerequisite must reach its own full count: if it asks for 3, then 2 is not
                // enough. If no objective has that id, a count of 1 is needed. Progress made
                // earlier in this loop is already visible, so an objective listed after its
                // prerequisite can count on the very event that completes it.
                int need = 1;
                for (const QuestObjective& before : QuestDB::objectives_for(quest.id, state))
                    if (before.id == o.after) need = before.count;
                if (progress.get_int(o.after, 0) < need) continue;
            }
            // All the items are checked before one is taken, so a pack that is short loses
            // nothing.
            bool handed = true;
            for (const QuestItem& item : o.hand_in)
                handed = handed && _player.count_item(item.item_id) >= item.quantity;
            if (!handed) continue;
            // The exchange happens on each event that counts, not once at the end of the
            // objective.
            for (const QuestItem& item : o.hand_in) _player.remove_item(item.item_id, item.quantity);
            for (const QuestItem& item : o.gives) _player.add_to_inventory(item.item_id, item.quantity);
            if (!o.hand_in.empty() || !o.gives.empty()) send_inventory();
            // Progress is capped at the goal: 4 of 5 and an event worth 3 gives 5, not 7.
            progress[o.id] = std::min<int64_t>(o.count, progress.get_int(o.id, 0) + count);
            counted = true;
        }
        if (!counted) continue;
        _player.quest_progress[quest.id] = progress;
        if (QuestDB::objectives_done(quest.id, state, progress)) {
            const std::vector<String>& states = quest.states;
            const auto at = std::find(states.begin(), states.end(), state);
            // The last state has no successor, so there the quest keeps its state and its full
            // progress.
            if (at != states.end() && at + 1 != states.end()) {
                _player.quest_flags[quest.id] = *(at + 1);
                _player.quest_progress[quest.id] = Dictionary{};
            }
        }
        changed.push_back(quest.id);
    }
    // Sending waits until the changes are done, so a finished step reaches the client as the next
    // state with empty progress.
    for (const String& id : changed) send_quest(id);
}
