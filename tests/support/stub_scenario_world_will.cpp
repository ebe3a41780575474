// The default scenario's Will: buffs switched on and off that drain Will points every tick until
// the pool runs dry, echoes unlocked as masteries reach their ranks, equipped into the slots the
// masteries open and fired for their cost and cooldown; the energy axe fells the trees about the
// player.
#include <algorithm>

#include "platform/core/log.h"
#include "shared/buff_db.h"
#include "shared/constants.h"
#include "shared/echo_db.h"
#include "shared/mastery_db.h"
#include "shared/net_msg.h"
#include "shared/resource_kind_db.h"
#include "support/stub_scenario_world.h"

void StubWorldScenario::send_will() {
    _server.send(NetMsg::MSG_WILL_UPDATE,
                 Dictionary{{"wp_current", _player.wp_current}, {"wp_max", _player.wp_max}});
}

// ---- Buffs -----------------------------------------------------------------------------------

// A buff of the Will level's tiers comes on for a player with Will points to feed it; one of its
// category that was on gives way. Asked again, it goes off.
void StubWorldScenario::on_toggle_buff(const Dictionary& p) {
    const String id = p.get_string("buff_id", "");
    const BuffDefinition& buff = BuffDB::get_buff(id);
    if (buff.empty()) return;
    if (_player.active_buffs.has(id)) return buff_off(id);
    const int need = BuffDB::get_req_will_level(id);
    if (_player.get_skill_level("will") < need) {
        say(str_format("You need Will level %d for %s.", need, String(buff.name).c_str()));
        return;
    }
    if (_player.wp_current < buff.wp_drain) {
        _server.send(NetMsg::MSG_INSUFFICIENT_WP, Dictionary{});
        return;
    }
    std::vector<String> rivals;
    for (const auto& [key, state] : _player.active_buffs)
        if (BuffDB::get_buff(key.as_string()).category == buff.category) rivals.push_back(key.as_string());
    for (const String& rival : rivals) buff_off(rival);
    _player.active_buffs[id] = Dictionary{{"since_tick", _tick}};
    _server.send(NetMsg::MSG_BUFF_APPLIED, Dictionary{{"buff_id", id}});
}

void StubWorldScenario::buff_off(const String& buff_id) {
    if (!_player.active_buffs.erase(Variant(buff_id))) return;
    _server.send(NetMsg::MSG_BUFF_REMOVED, Dictionary{{"buff_id", buff_id}});
}

// Every buff goes off at once: the pool ran dry, or the player fell.
void StubWorldScenario::clear_buffs() {
    if (_player.active_buffs.empty()) return;
    _player.active_buffs = Dictionary{};
    _server.send(NetMsg::MSG_BUFF_REMOVED, Dictionary{{"buff_id", "__all__"}});
}

// Each tick the active buffs drink their drain; the tick the pool is empty they all end.
void StubWorldScenario::will_tick() {
    if (_player.active_buffs.empty() || _dead_for > 0) return;
    int drain = 0;
    for (const auto& [key, state] : _player.active_buffs) drain += BuffDB::get_wp_drain(key.as_string());
    if (drain <= 0) return;
    _player.wp_current = std::max(0, _player.wp_current - drain);
    send_will();
    if (_player.wp_current == 0) clear_buffs();
}

// ---- Echoes ----------------------------------------------------------------------------------

// What the masteries have unlocked and opened, from the character's XP.
void StubWorldScenario::refresh_echo_slots() {
    _player.echo_slots_available = 1;
    for (std::string_view mastery : MasteryDB::ALL_MASTERIES)
        if (_player.get_mastery_level(String(mastery)) >= Constants::ECHO_SLOT_2_MASTERY_LEVEL)
            _player.echo_slots_available = Constants::MAX_ECHO_SLOTS;
}

void StubWorldScenario::send_echo_state() {
    Array unlocked;
    for (const String& id : _player.echoes_unlocked) unlocked.push_back(id);
    Array equipped;
    for (const String& id : _player.echo_slots_equipped) equipped.push_back(id);
    _server.send(NetMsg::MSG_ECHO_STATE, Dictionary{{"echo_slots_equipped", equipped},
                                                    {"echo_slots_available", _player.echo_slots_available},
                                                    {"echoes_unlocked", unlocked}});
}

// A mastery that climbed from `from` to `to` unlocks the echoes of every rank it passed.
void StubWorldScenario::unlock_echoes(const String& mastery, int from, int to) {
    for (int rank : Constants::MASTERY_RANK_LEVELS) {
        if (rank <= from || rank > to) continue;
        for (std::string_view echo : EchoDB::get_echoes_for_mastery_level(mastery, rank)) {
            const String id(echo);
            auto& unlocked = _player.echoes_unlocked;
            if (std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end()) continue;
            unlocked.push_back(id);
            _server.send(NetMsg::MSG_ECHO_UNLOCKED, Dictionary{{"echo_id", id}});
        }
    }
    const int slots = _player.echo_slots_available;
    refresh_echo_slots();
    if (_player.echo_slots_available != slots) send_echo_state();
}

// An unlocked echo goes into an open slot, leaving the other slot if it was there.
void StubWorldScenario::on_echo_equip(const Dictionary& p) {
    const int64_t slot = p.get_int("slot_index", -1);
    const String id = p.get_string("echo_id", "");
    const auto& unlocked = _player.echoes_unlocked;
    if (std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end()) {
        _server.send(NetMsg::MSG_ECHO_EQUIP_FAILED,
                     Dictionary{{"reason", "You haven't unlocked that echo."}});
        return;
    }
    if (slot < 0 || slot >= _player.echo_slots_available) {
        _server.send(NetMsg::MSG_ECHO_EQUIP_FAILED, Dictionary{{"reason", "That echo slot isn't open yet."}});
        return;
    }
    for (String& held : _player.echo_slots_equipped)
        if (held == id) held.clear();
    _player.echo_slots_equipped[static_cast<size_t>(slot)] = id;
    _server.send(NetMsg::MSG_ECHO_EQUIPPED, Dictionary{{"slot_index", slot}, {"echo_id", id}});
}

// The echo of an open slot fires when it is charged (if it counts charges), rested, paid for and,
// for a skilling echo, used outside the ring; a refusal costs nothing.
void StubWorldScenario::on_echo_activate(const Dictionary& p) {
    const int64_t slot = p.get_int("slot_index", -1);
    const bool open = slot >= 0 && slot < _player.echo_slots_available;
    const String id = open ? _player.echo_slots_equipped[static_cast<size_t>(slot)] : String();
    const EchoDefinition& echo = EchoDB::get_echo(id);
    auto refuse = [&](const char* reason) {
        _server.send(NetMsg::MSG_ECHO_ACTIVATION_FAILED, Dictionary{{"echo_id", id}, {"reason", reason}});
    };
    if (id.empty() || echo.empty()) return refuse("No echo in that slot.");
    if (echo.stack_required > 0 && !_player.echo_charged.get_bool(id, false))
        return refuse("That echo isn't charged yet.");
    if (_tick < _player.echo_cooldowns.get_int(id, 0)) return refuse("That echo is still recharging.");
    if (!echo.pvp_allowed && in_pvp_area(tile())) return refuse("You can't use that echo here.");
    if (_player.wp_current < echo.wp_cost) return refuse("You don't have enough Will Points.");
    if (id == "energy_axe" && !sweep_trees(true)) return refuse("There are no trees in reach.");
    _player.wp_current -= echo.wp_cost;
    _player.echo_cooldowns[id] = _tick + echo.cooldown_ticks;
    if (echo.stack_required > 0) {
        _player.echo_charged[id] = false;
        _server.send(NetMsg::MSG_ECHO_CHARGE_CHANGED, Dictionary{{"echo_id", id}, {"is_charged", false}});
    }
    _server.send(NetMsg::MSG_ECHO_ACTIVATED, Dictionary{{"echo_id", id}, {"wp_current", _player.wp_current}});
    send_will();
    if (id == "energy_axe") sweep_trees(false);
}

// The energy axe: every standing tree within its reach of the player falls, and each gives its
// logs and XP as a chop that fells it would. With `dry_run`, only whether one stands there.
bool StubWorldScenario::sweep_trees(bool dry_run) {
    std::vector<const Node*> felled;
    for (const Node& node : _resources) {
        if (ResourceKindDB::get_kind(node.kind).type != "tree") continue;
        if (node.tile.chebyshev(tile()) > Constants::ENERGY_AXE_RADIUS) continue;
        const bool standing_tree = std::none_of(
            _nodes.begin(), _nodes.end(), [&](const Node& gone) { return gone.node_id == node.node_id; });
        if (standing_tree) felled.push_back(&node);
    }
    if (dry_run || felled.empty()) return !felled.empty();
    Array trees;
    for (const Node* node : felled)
        trees.push_back(Dictionary{{"node_id", node->node_id}, {"x", node->tile.x}, {"y", node->tile.y}});
    _server.send(NetMsg::MSG_ENERGY_AXE_SWEEP,
                 Dictionary{{"trees", trees}, {"center_x", tile().x}, {"center_y", tile().y}});
    int xp = 0;
    bool gained = false;
    for (const Node* node : felled) {
        const ResourceKindDefinition& kind = ResourceKindDB::get_kind(node->kind);
        const String logs(kind.loot_item_id);
        if (gain(logs, 1)) {
            xp += kind.xp_reward;
            gained = true;
            quest_event("gather", logs);
        }
        if (_gather_type == NetMsg::MSG_CHOP && _gather_tile == node->tile) _gather_type = 0;
        deplete(*node);
    }
    push_local();
    if (!gained) return true;
    send_inventory();
    add_xp("woodcutting", xp, true);
    return true;
}
