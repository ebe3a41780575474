// The server's record of one live enemy: identity, stats, behaviour state and special attacks.
#pragma once

#include <vector>

#include "platform/core/variant.h"
#include "platform/core/vector2i.h"
#include "shared/constants.h"

class EnemyData {
public:
    enum EnemyState { IDLE = 0, WANDER = 1, CHASE = 2, ATTACK = 3, DEAD = 4 };

    int id = 0;
    String enemy_type;
    String zone;
    Vector2i tile;
    Vector2i spawn_tile;

    int hp_current = 0;
    int hp_max = 0;
    int level = 1;
    int attack_bonus = 0;
    int strength_bonus = 0;
    int defence_bonus = 0;
    int defence_level = 1;
    int attack_speed = 4;  // ticks between attacks
    String attack_style = "melee";
    int attack_range = 1;  // tiles
    int respawn_ticks = 25;

    EnemyState state = IDLE;
    int target_peer_id = 0;
    int attacker_peer_id = 0;
    int locked_to_peer_id = -1;  // -1: not locked to one player
    Dictionary damage_dealt;     // peer id -> damage
    int aggro_radius = Constants::AGGRO_RADIUS;
    int deaggro_radius = Constants::DEAGGRO_RADIUS;

    int respawn_tick = 0;
    int last_attack_tick = -4;

    String special_kind;
    int special_fire_tick = -1;  // -1: nothing charging
    Vector2i beam_end;
    int next_beam_tick = 0;
    int next_spin_tick = 0;
    int next_burst_tick = 0;
    int next_special_tick = 0;
    int next_sweep_tick = 0;
    double sweep_angle = 0.0;
    int sweep_dir = 1;  // 1 or -1
    int sweep_ticks_left = 0;
    std::vector<int> sweep_hit;  // players already hit by the current sweep

    explicit EnemyData(int id_ = 0) : id(id_) {}
};
