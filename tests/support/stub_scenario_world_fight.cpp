// The default scenario's fights: the player's swings at an enemy or, in the ring, at Rowan; the
// enemies' answers (hits and misses on their own attack speed), the Watcher's four specials,
// deaths, drops, energy orbs and respawns, and the skull.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "shared/constants.h"
#include "shared/enemy_db.h"
#include "shared/item_db.h"
#include "shared/net_msg.h"
#include "support/stub_scenario_world.h"

namespace {

Dictionary blow(const char* attacker_type, int attacker_id, const char* target_type, int target_id,
                std::optional<int> damage, std::string_view style) {
    Dictionary d{{"attacker_type", attacker_type},
                 {"attacker_id", attacker_id},
                 {"target_type", target_type},
                 {"target_id", target_id}};
    if (damage) d["damage"] = *damage;
    d["style"] = String(style.empty() ? "melee" : style);
    return d;
}

Vector2i step_toward(Vector2i from, Vector2i to) {
    return Vector2i((to.x > from.x) - (to.x < from.x), (to.y > from.y) - (to.y < from.y));
}

Array pair(Vector2i t) {
    return Array{t.x, t.y};
}

const EnemySpecialAttack& special_of(const EnemyDefinition& def, std::string_view kind) {
    static const EnemySpecialAttack none;
    const std::optional<EnemySpecialAttack>& s = kind == "beam"    ? def.beam
                                                 : kind == "sweep" ? def.sweep
                                                 : kind == "spin"  ? def.spin
                                                                   : def.burst;
    return s ? *s : none;
}

}  // namespace

StubWorldScenario::Enemy* StubWorldScenario::enemy(int id) {
    for (Enemy& e : _enemies)
        if (e.id == id) return &e;
    return nullptr;
}

Vector2i StubWorldScenario::other_tile() const {
    return _other_at;
}

// Rowan keeps to the ring: he takes on a player who stops in it (and is skulled for it), walks up
// and strikes every other tick, lets one who leaves go and goes back to his place; after a death
// he is back a few ticks on.
void StubWorldScenario::other_turn() {
    if (_other_respawn_in > 0) {
        if (--_other_respawn_in > 0) return;
        _other_hp = OTHER_HP;
        _other_at = OTHER_HOME;
        _server.send(
            NetMsg::MSG_ENTITY_INFO,
            Dictionary{{"p", Array{Array{OTHER_PEER_ID, OTHER_NAME, OTHER_LOOK, OTHER_HP}}}, {"e", Array{}}});
        return;
    }
    if (_other_skull_left > 0 && --_other_skull_left == 0)
        _server.send(NetMsg::MSG_PLAYER_UNSKULLED, Dictionary{{"peer_id", OTHER_PEER_ID}});
    const bool in_ring = in_pvp_area(tile()) && _dead_for == 0;
    _ring_ticks = in_ring && standing() ? _ring_ticks + 1 : (in_ring ? _ring_ticks : 0);
    if (!_other_engaged && _ring_ticks >= 2 && !_trading) {
        _other_engaged = true;
        _other_cd = 0;
        if (_other_skull_left == 0)
            _server.send(NetMsg::MSG_PLAYER_SKULLED, Dictionary{{"peer_id", OTHER_PEER_ID}});
        _other_skull_left = SKULL_TICKS;
    }
    if (_other_engaged && !in_ring) _other_engaged = false;
    if (!_other_engaged) {
        if (_other_at != OTHER_HOME) _other_at = _other_at + step_toward(_other_at, OTHER_HOME);
        return;
    }
    if (_other_at.chebyshev(tile()) > 1) {
        const Vector2i next = _other_at + step_toward(_other_at, tile());
        if (next != tile()) _other_at = next;
        return;
    }
    if (_other_cd > 0) {
        --_other_cd;
        return;
    }
    _other_cd = 1;
    _pvp_kill = true;
    hurt_player("player", OTHER_PEER_ID, _rng.randf() < 0.75 ? static_cast<int>(_rng.randi_range(1, 3)) : -1,
                "melee");
    _pvp_kill = false;
}

void StubWorldScenario::on_attack(const Dictionary& p) {
    const String type = p.get_string("target_type", "");
    const int id = static_cast<int>(p.get_int("target_id", -1));
    _gather_type = 0;
    if (type == "enemy") {
        Enemy* e = enemy(id);
        if (!e || e->respawn_in > 0) return;
        _attack_enemy = id;
        _attack_peer = 0;
        if (e->tile.chebyshev(tile()) > 1) _walk.walk_to(e->tile);
        return;
    }
    if (type != "player" || id != OTHER_PEER_ID || !other_shown()) return;
    // Players fight only where both stand in the ring.
    if (!in_pvp_area(tile()) || !in_pvp_area(other_tile())) {
        _server.send(
            NetMsg::MSG_CHAT_MESSAGE,
            Dictionary{{"channel", "game"}, {"username", ""}, {"message", "You can't attack players here."}});
        return;
    }
    _attack_peer = id;
    _attack_enemy = -1;
    _other_engaged = true;
    if (!_player.is_skulled) {
        _player.is_skulled = true;
        _server.send(NetMsg::MSG_SKULLED, Dictionary{});
    }
    _skull_left = SKULL_TICKS;
    push_local();
    if (other_tile().chebyshev(tile()) > 1) _walk.walk_to(other_tile());
}

void StubWorldScenario::fight_tick() {
    if (_dead_for > 0) {
        // The fallen do not walk: a move asked meanwhile is dropped.
        _walk.walk_to(tile());
        if (++_dead_for <= PLAYER_RESPAWN_TICKS) return;
        _dead_for = 0;
        _player.hp_current = _player.hp_max;
        _walk.place(START);
        push_local();
        return;
    }
    if (_skull_left > 0 && --_skull_left == 0) {
        _player.is_skulled = false;
        _server.send(NetMsg::MSG_SKULL_CLEARED, Dictionary{});
        push_local();
    }
    if (_swing_cd > 0) --_swing_cd;
    if (_attack_enemy >= 0) {
        Enemy* e = enemy(_attack_enemy);
        if (!e || e->respawn_in > 0) {
            _attack_enemy = -1;
        } else if (e->tile.chebyshev(tile()) <= 1 && standing() && _swing_cd == 0) {
            swing_at_enemy(*e);
        }
    } else if (_attack_peer != 0) {
        if (!other_shown() || !in_pvp_area(other_tile())) {
            _attack_peer = 0;
        } else if (other_tile().chebyshev(tile()) <= 1 && standing() && _swing_cd == 0) {
            swing_at_other();
        }
    }
    for (Enemy& e : _enemies) {
        if (e.respawn_in > 0) {
            if (--e.respawn_in == 0) {
                e.hp = e.max_hp;
                e.engaged = false;
                e.strike_in = -1;
                _server.send(NetMsg::MSG_ENTITY_INFO,
                             Dictionary{{"p", Array{}}, {"e", Array{Array{e.id, e.type, e.max_hp}}}});
            }
            continue;
        }
        if (_dead_for > 0) break;
        if (EnemyDB::get_enemy_def(e.type).beam) {
            boss_turn(e);
        } else {
            enemy_turn(e);
        }
    }
    other_turn();
    absorb_orbs();
}

// The player hits two swings in three, for one to three.
void StubWorldScenario::swing_at_enemy(Enemy& e) {
    _swing_cd = SWING_TICKS;
    e.engaged = true;
    if (_rng.randf() >= 0.67) {
        _server.send(NetMsg::MSG_COMBAT_MISS,
                     blow("player", StubScenario::PLAYER_PEER_ID, "enemy", e.id, std::nullopt, "melee"));
        return;
    }
    const int damage = std::min(e.hp, static_cast<int>(_rng.randi_range(1, 3)));
    e.hp -= damage;
    _server.send(NetMsg::MSG_COMBAT_HIT,
                 blow("player", StubScenario::PLAYER_PEER_ID, "enemy", e.id, damage, "melee"));
    add_xp("melee", damage * 4);
    add_xp("hitpoints", damage * 4 / 3);
    if (e.hp <= 0) kill_enemy(e);
}

void StubWorldScenario::swing_at_other() {
    _swing_cd = SWING_TICKS;
    if (_rng.randf() >= 0.67) {
        _server.send(NetMsg::MSG_COMBAT_MISS, blow("player", StubScenario::PLAYER_PEER_ID, "player",
                                                   OTHER_PEER_ID, std::nullopt, "melee"));
        return;
    }
    const int damage = std::min(_other_hp, static_cast<int>(_rng.randi_range(1, 3)));
    _other_hp -= damage;
    _server.send(NetMsg::MSG_COMBAT_HIT,
                 blow("player", StubScenario::PLAYER_PEER_ID, "player", OTHER_PEER_ID, damage, "melee"));
    if (_other_hp > 0) return;
    _server.send(NetMsg::MSG_PLAYER_DIED, Dictionary{{"peer_id", OTHER_PEER_ID}});
    _other_respawn_in = RESPAWN_TICKS_MAX;
    _other_engaged = false;
    _attack_peer = 0;
}

// A struck enemy fights back on its attack speed while the player is within its reach, and gives
// up once the player is well away.
void StubWorldScenario::enemy_turn(Enemy& e) {
    if (!e.engaged) return;
    const EnemyDefinition& def = EnemyDB::get_enemy_def(e.type);
    const int reach = std::max(1, EnemyDB::attack_range(e.type));
    if (e.tile.chebyshev(tile()) > reach + 8) {
        e.engaged = false;
        return;
    }
    if (e.cooldown > 0) {
        --e.cooldown;
        return;
    }
    if (e.tile.chebyshev(tile()) > reach) return;
    e.cooldown = std::max(2, def.attack_speed) - 1;
    const bool hits = _rng.randf() < 0.6;
    const int damage = hits ? static_cast<int>(_rng.randi_range(1, std::max(1, def.level / 3))) : -1;
    hurt_player("enemy", e.id, damage, EnemyDB::attack_style(e.type));
}

// A damage below 0 is a miss. The player's death follows a blow that leaves no hit points.
void StubWorldScenario::hurt_player(const char* attacker_type, int attacker_id, int damage,
                                    std::string_view style) {
    if (damage < 0) {
        _server.send(NetMsg::MSG_COMBAT_MISS, blow(attacker_type, attacker_id, "player",
                                                   StubScenario::PLAYER_PEER_ID, std::nullopt, style));
        return;
    }
    damage = std::min(damage, _player.hp_current);
    _server.send(NetMsg::MSG_COMBAT_HIT,
                 blow(attacker_type, attacker_id, "player", StubScenario::PLAYER_PEER_ID, damage, style));
    wound(damage);
}

// Hit points lost, in a blow or otherwise; the ticks from now on carry them.
void StubWorldScenario::wound(int damage) {
    _player.hp_current -= std::clamp(damage, 0, _player.hp_current);
    push_local();
    if (_player.hp_current <= 0) die();
}

// The Watcher wakes when the player comes within sight and uses its specials in turn: each is
// charged (the warning the client draws), then strikes; the strike lands when the player is
// still where it was aimed (beam, burst), within its arc (sweep) or beside it (spin).
void StubWorldScenario::boss_turn(Enemy& e) {
    const int distance = e.tile.chebyshev(tile());
    if (!e.engaged) {
        if (distance > BOSS_SIGHT) return;
        e.engaged = true;
        e.cooldown = 0;
    }
    const String kind = SPECIALS[e.special % SPECIALS.size()];
    const EnemySpecialAttack& s = special_of(EnemyDB::get_enemy_def(e.type), kind);
    if (e.strike_in > 0) {
        if (--e.strike_in > 0) return;
        e.strike_in = -1;
        Dictionary strike{{"enemy_id", e.id},   {"kind", kind},    {"phase", "strike"}, {"from_x", e.tile.x},
                          {"from_y", e.tile.y}, {"to_x", e.aim.x}, {"to_y", e.aim.y}};
        bool lands = false;
        if (kind == "beam") {
            lands = tile() == e.aim;
        } else if (kind == "sweep") {
            const double start = std::atan2(e.aim.y - e.tile.y, e.aim.x - e.tile.x);
            Array ends;
            const int range = s.range.value_or(8);
            for (int i = 0; i <= 8; ++i) {
                const double a = start - std::numbers::pi / 4 + i * (std::numbers::pi / 16);
                ends.push_back(pair(e.tile + Vector2i(static_cast<int>(std::lround(std::cos(a) * range)),
                                                      static_cast<int>(std::lround(std::sin(a) * range)))));
            }
            strike["ticks"] = s.ticks.value_or(8);
            strike["ends"] = ends;
            strike["angle"] = start - std::numbers::pi / 4;
            strike["dir"] = 1;
            lands = distance <= range;
        } else if (kind == "spin") {
            lands = distance <= s.radius.value_or(1);
        } else {
            Array rays{pair(e.aim)};
            for (const Vector2i d : {Vector2i(4, 0), Vector2i(-4, 0), Vector2i(0, 4), Vector2i(0, -4)})
                rays.push_back(pair(e.tile + d));
            strike["rays"] = rays;
            lands = tile().chebyshev(e.aim) <= 1;
        }
        _server.send(NetMsg::MSG_ENEMY_SPECIAL, strike);
        ++e.special;
        e.cooldown = SPECIAL_REST_TICKS;
        if (lands) hurt_player("enemy", e.id, std::min(SPECIAL_DAMAGE, s.max_hit), "magic");
        return;
    }
    if (distance > BOSS_SIGHT + 6) {
        e.engaged = false;
        return;
    }
    if (e.cooldown > 0) {
        --e.cooldown;
        return;
    }
    e.aim = tile();
    e.strike_in = std::max(1, s.charge_ticks);
    _server.send(NetMsg::MSG_ENEMY_SPECIAL, Dictionary{{"enemy_id", e.id},
                                                       {"kind", kind},
                                                       {"phase", "charge"},
                                                       {"ticks", e.strike_in},
                                                       {"from_x", e.tile.x},
                                                       {"from_y", e.tile.y},
                                                       {"to_x", e.aim.x},
                                                       {"to_y", e.aim.y}});
}

// The enemy's drops from its table (and always some coins) lie where it fell, with an orb of
// energy beside them; it comes back where it stood.
void StubWorldScenario::kill_enemy(Enemy& e) {
    _server.send(NetMsg::MSG_ENEMY_DIED, Dictionary{{"enemy_id", e.id}});
    const EnemyDefinition& def = EnemyDB::get_enemy_def(e.type);
    Array drops = EnemyDB::roll_drops(e.type, _rng);
    if (drops.empty()) drops.push_back(Dictionary{{"item_id", "coins"}, {"quantity", def.level * 3}});
    for (const Variant& v : drops) {
        const Dictionary& d = v.as_dict();
        GroundItem g{_next_ground_id++, d.get_string("item_id", ""),
                     static_cast<int>(d.get_int("quantity", 1)), e.tile};
        if (!ItemDB::exists(g.item_id)) continue;
        _ground.push_back(g);
        _server.send(NetMsg::MSG_ITEM_DROP,
                     Dictionary{{"ground_id", g.ground_id},
                                {"item_id", g.item_id},
                                {"quantity", g.quantity},
                                {"tile", Dictionary{{"x", g.tile.x}, {"y", g.tile.y}}}});
    }
    const Orb orb{_next_orb_id++, e.tile + Vector2i(1, 0), def.level >= 20 ? 3 : 1, 0};
    _orbs.push_back(orb);
    _server.send(NetMsg::MSG_ENERGY_ORB_SPAWN,
                 Dictionary{{"orb_id", orb.orb_id},
                            {"tile", Dictionary{{"x", orb.tile.x}, {"y", orb.tile.y}}},
                            {"tier", orb.tier}});
    e.respawn_in = std::clamp(def.respawn_ticks, 1, RESPAWN_TICKS_MAX);
    e.engaged = false;
    e.strike_in = -1;
    _attack_enemy = -1;
    quest_event("kill", e.type);
}

// The guardian draws in any orb within a tile of the player, once it has lain a tick or two.
void StubWorldScenario::absorb_orbs() {
    for (auto it = _orbs.begin(); it != _orbs.end();) {
        if (++it->age < ORB_LIE_TICKS || it->tile.chebyshev(tile()) > 1 || _dead_for > 0) {
            ++it;
            continue;
        }
        const int restored = std::min(_player.wp_max - _player.wp_current, it->tier * 4);
        _player.wp_current += restored;
        _server.send(NetMsg::MSG_ENERGY_ABSORBED,
                     Dictionary{{"orb_id", it->orb_id}, {"wp_restored", restored}});
        _server.send(NetMsg::MSG_WILL_UPDATE,
                     Dictionary{{"wp_current", _player.wp_current}, {"wp_max", _player.wp_max}});
        it = _orbs.erase(it);
    }
}

// Death: the fight ends and, a few ticks on, the player stands on the plaza again with full hit
// points. Killed in the ring, a skulled player loses the whole pack; others keep theirs.
void StubWorldScenario::die() {
    _server.send(NetMsg::MSG_PLAYER_DIED, Dictionary{{"peer_id", StubScenario::PLAYER_PEER_ID}});
    if (_pvp_kill) {
        const bool skulled = _player.is_skulled;
        _server.send(NetMsg::MSG_PVP_DEATH, Dictionary{{"skulled", skulled}});
        if (skulled) {
            for (auto& slot : _player.inventory) slot.reset();
            send_inventory();
        }
    }
    if (_player.is_skulled) {
        _player.is_skulled = false;
        _skull_left = 0;
        _server.send(NetMsg::MSG_SKULL_CLEARED, Dictionary{});
    }
    clear_buffs();
    _dead_for = 1;
    _attack_enemy = -1;
    _attack_peer = 0;
    _gather_type = 0;
    _other_engaged = false;
    for (Enemy& e : _enemies) {
        e.engaged = false;
        e.strike_in = -1;
    }
    _walk.walk_to(tile());
    push_local();
}
