// Combat as the player sees it: hits, misses and deaths with their sounds, hitsplats, swings and
// projectiles, automatic retaliation, energy orbs, the enemies' telegraphed special attacks and
// the energy axe going round a grove.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "client/client.h"
#include "client/entities/energy_axe.h"
#include "client/entities/energy_orb.h"
#include "client/entities/fireball_projectile.h"
#include "client/entities/projectile.h"
#include "client/entities/scene_art.h"
#include "client/entities/smoke_puff.h"
#include "client/entities/spell_projectile.h"
#include "client/guardian/guardian_visual.h"
#include "client/network_handler.h"
#include "client/vfx/enemy_beam.h"
#include "client/vfx/eye_orb.h"
#include "client/world/zone_renderer.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/render/cpu_particles_2d.h"
#include "platform/render/point_light_2d.h"
#include "platform/render/sprite_2d.h"
#include "services/audio_manager.h"
#include "services/haptics.h"
#include "shared/constants.h"
#include "shared/enemy_db.h"

namespace {

constexpr const char* TAG = "Client";
constexpr double TAU = 2.0 * std::numbers::pi;

// A hit's colour goes by who was struck: an enemy, the local player or another player. Misses
// share one colour for all three.
constexpr Color HIT_ON_ENEMY{1.0f, 1.0f, 0.0f, 1.0f};
constexpr Color HIT_ON_LOCAL{1.0f, 0.2f, 0.2f, 1.0f};
constexpr Color HIT_ON_REMOTE{1.0f, 0.6f, 0.0f, 1.0f};
constexpr Color MISS{0.25f, 0.45f, 1.0f, 1.0f};

// The enemies' projectiles are homing bolts in their own colour.
struct EnemyProjectileLook {
    // Compared with the kinds in Client::ENEMY_PROJECTILES when the scenes are registered; a kind
    // without a row here flies white.
    std::string_view kind;
    Color colour;
};
constexpr std::array<EnemyProjectileLook, 3> ENEMY_PROJECTILE_LOOKS = {{
    {"shot", Color(0.55f, 0.5f, 0.45f, 1.0f)},
    {"bubble", Color(0.5f, 0.95f, 0.85f, 1.0f)},
    {"eye", Color(0.8f, 0.3f, 1.0f, 1.0f)},
}};

// One combat message read with its defaults. Ids out of the int range name nobody.
struct CombatMessage {
    String attacker_type;
    String target_type;
    // -1 stands for nobody, both when the payload has no id and when its id does not fit an int.
    int attacker_id = -1;
    int target_id = -1;
    int damage = 0;
    String style;

    static int id(const Dictionary& payload, std::string_view key) {
        const int64_t v = payload.get_int(key, -1);
        // Checked in 64 bits before narrowing, because a cut-off id could name somebody else:
        // 4294967301 would typically become 5.
        return (v < INT32_MIN || v > INT32_MAX) ? -1 : static_cast<int>(v);
    }
    static CombatMessage read(const Dictionary& payload) {
        CombatMessage m;
        m.attacker_type = payload.get_string("attacker_type", "");
        m.target_type = payload.get_string("target_type", "");
        m.attacker_id = id(payload, "attacker_id");
        m.target_id = id(payload, "target_id");
        const int64_t damage = payload.get_int("damage", 0);
        // Damage too large for an int is clamped to the nearest limit instead of wrapping round to
        // the other sign.
        m.damage = static_cast<int>(std::clamp<int64_t>(damage, INT32_MIN, INT32_MAX));
        m.style = payload.get_string("style", "");
        return m;
    }
};

bool flies_projectile(const String& style) {
    return std::find(Client::PROJECTILE_STYLES.begin(), Client::PROJECTILE_STYLES.end(), style) !=
           Client::PROJECTILE_STYLES.end();
}

// A tile coordinate from the payload: finite and within reach of any world, else the default.
double tile_coordinate(const Variant& v, double def = 0.0) {
    if (!v.is_number()) return def;
    const double d = v.as_float(def);
    if (!std::isfinite(d)) return def;
    // The clamp keeps later pixel arithmetic bounded however large the number sent.
    return std::clamp(d, -Client::SPECIAL_TILE_LIMIT, Client::SPECIAL_TILE_LIMIT);
}

// Takes tile coordinates and returns pixels; the half puts the point in the middle of the tile, so
// x = 3 gives 3.5 tile widths.
Vector2 tile_centre(double x, double y) {
    const double tile = Constants::TILE_SIZE;
    return Vector2((x + 0.5) * tile, (y + 0.5) * tile);
}

// A missing or unusable coordinate reads as 0, so a payload with neither key yields the centre of
// tile (0, 0), not a failure.
Vector2 tile_centre_of(const Dictionary& payload, std::string_view x_key, std::string_view y_key) {
    return tile_centre(tile_coordinate(payload.get(x_key)), tile_coordinate(payload.get(y_key)));
}

// A pair of at least two numbers, as the centre of that tile.
bool pair_centre(const Variant& entry, Vector2& out) {
    if (!entry.is_array()) return false;
    const Array& a = entry.as_array();
    if (a.size() < 2 || !a[0].is_number() || !a[1].is_number()) return false;
    const double x = a[0].as_float();
    const double y = a[1].as_float();
    // Infinite and NaN values are refused here because tile_coordinate would quietly turn them
    // into 0 and aim at a real tile. On any refusal out is left untouched.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out = tile_centre(tile_coordinate(a[0]), tile_coordinate(a[1]));
    return true;
}

double finite_or(double v, double def) {
    return std::isfinite(v) ? v : def;
}

using Steps = std::vector<Goblin::Step>;

}  // namespace

// Has to run before the first effect is spawned, since add_effect and spawn_combat_projectile
// instantiate these scenes by path.
void Client::register_combat_scenes() {
    SpellProjectile::register_scene();
    FireballProjectile::register_scene();
    for (const auto& [kind, scene] : ENEMY_PROJECTILES) {
        Color colour{1.0f, 1.0f, 1.0f, 1.0f};
        for (const EnemyProjectileLook& look : ENEMY_PROJECTILE_LOOKS)
            if (look.kind == kind) colour = look.colour;
        // Keeps what follows the last slash: "a/b/eye.x" gives "eye.x". Without a slash, rfind
        // returns npos, and adding 1 wraps to 0, so the whole path is the name.
        const String name(scene.substr(scene.rfind('/') + 1));
        // A named copy: clang does not let a lambda capture a structured binding.
        const String path(scene);
        SceneRegistry::register_scene(path, [name, colour, path] {
            auto bolt = std::make_unique<SpellProjectile>(name);
            bolt->color = colour;
            bolt->apply_art(SceneArt::load(path));
            return bolt;
        });
    }
    EnergyOrb::register_scene();
    EnergyAxe::register_scene();
    SmokePuff::register_scene();
    EnemyBeam::register_scene();
    EyeOrb::register_scene();
}

// Every combat handler takes the raw payload and reads what it needs for itself, so none relies on
// another having run first. Hits and misses share the activity and attack animation handlers.
void Client::connect_combat_signals() {
    NetworkHandler* nh = _network_handler;
    nh->enemy_died_received.connect(this, &Client::_on_enemy_died);
    nh->player_died_received.connect(this, &Client::_on_player_died);
    nh->energy_orb_spawn_received.connect(this, &Client::_on_energy_orb_spawn);
    nh->energy_absorbed_received.connect(this, &Client::_on_energy_absorbed);
    nh->combat_hit_received.connect(this, &Client::_on_combat_activity);
    nh->combat_miss_received.connect(this, &Client::_on_combat_activity);
    nh->combat_hit_received.connect(this, &Client::_on_combat_hit_sfx);
    nh->combat_hit_received.connect(this, &Client::_on_combat_hit_auto_retaliate);
    nh->combat_hit_received.connect(this, &Client::_on_combat_hit_hitsplat);
    nh->combat_hit_received.connect(this, &Client::_on_combat_hit_attack_anim);
    nh->combat_hit_received.connect(this, &Client::_on_combat_hit_projectile);
    nh->combat_miss_received.connect(this, &Client::_on_combat_miss_projectile);
    nh->combat_miss_received.connect(this, &Client::_on_combat_hit_attack_anim);
    nh->combat_miss_received.connect(this, &Client::_on_combat_miss_sfx);
    nh->combat_miss_received.connect(this, &Client::_on_combat_miss_hitsplat);
    nh->enemy_special_received.connect(this, &Client::_on_enemy_special);
    nh->energy_axe_sweep_received.connect(this, &Client::_on_energy_axe_sweep);
}

void Client::play_sound(std::string_view name) const {
    if (AudioManager* audio = AudioManager::get()) audio->play_sfx(name);
}

// Returns a pointer the caller does not own: the entity layer holds the node after the move. Null
// means that the scene is unknown or of another type; in the latter case the node is destroyed
// here, never having entered the tree.
template <typename T>
T* Client::add_effect(std::string_view scene) {
    std::unique_ptr<Node> node = SceneRegistry::instantiate(scene);
    auto* effect = dynamic_cast<T*>(node.get());
    if (!effect) return nullptr;
    _entities->add_child_node(std::move(node));
    return effect;
}

// The local player is kept apart from the remote ones, so the id is compared first. The result can
// be null for either, and callers must check it.
Avatar* Client::player_avatar(int peer_id) const {
    if (peer_id == _connection.local_peer_id) return _world_state.local_player.get();
    return get_remote_player(peer_id);
}

Node2D* Client::combatant_view(const String& type, int id) const {
    if (type == "player") return player_avatar(id);
    if (type == "enemy") return get_enemy_view(id);
    return nullptr;
}

Node* Client::get_energy_orb(int orb_id) const {
    const auto it = _world_state.energy_orbs.find(orb_id);
    return it == _world_state.energy_orbs.end() ? nullptr : it->second.get();
}

// ---- hits and misses ----

void Client::_on_combat_activity(const Dictionary& payload) {
    const CombatMessage m = CombatMessage::read(payload);
    // Both sides are flagged, on a miss as on a hit; a side whose view is not present is passed
    // over.
    for (const auto& [type, id] :
         {std::pair{m.attacker_type, m.attacker_id}, std::pair{m.target_type, m.target_id}}) {
        if (type == "player") {
            if (Avatar* avatar = player_avatar(id)) avatar->flag_combat();
        } else if (type == "enemy") {
            if (Goblin* enemy = get_enemy_view(id)) enemy->flag_combat();
        }
    }
}

void Client::_on_combat_hit_sfx(const Dictionary& /*payload*/) {
    play_sound("hit_melee");
}

void Client::_on_combat_miss_sfx(const Dictionary& /*payload*/) {
    play_sound("miss");
}

void Client::_on_combat_hit_auto_retaliate(const Dictionary& payload) {
    if (!_world_state.auto_retaliate || !_world_state.local_player.get()) return;
    const CombatMessage m = CombatMessage::read(payload);
    // Only blows against the local player count, and the next line limits the answer to enemies:
    // being hit by another player does not start an attack.
    if (m.target_type != "player" || m.target_id != _connection.local_peer_id) return;
    if (m.attacker_type != "enemy" || m.attacker_id < 0) return;
    request_attack(m.attacker_id);
}

void Client::_on_combat_hit_hitsplat(const Dictionary& payload) {
    show_hitsplat_on(payload, true);
}

void Client::_on_combat_miss_hitsplat(const Dictionary& payload) {
    show_hitsplat_on(payload, false);
}

void Client::show_hitsplat_on(const Dictionary& payload, bool hit) {
    const CombatMessage m = CombatMessage::read(payload);
    // A miss shows 0 even if the payload carries a damage value.
    const int amount = hit ? m.damage : 0;
    if (m.target_type == "enemy") {
        if (Goblin* enemy = get_enemy_view(m.target_id))
            enemy->show_hitsplat(amount, hit ? HIT_ON_ENEMY : MISS);
        return;
    }
    if (m.target_type != "player") return;
    if (m.target_id == _connection.local_peer_id) {
        LocalPlayer* player = _world_state.local_player.get();
        if (!player) return;
        player->show_hitsplat(amount, hit ? HIT_ON_LOCAL : MISS);
        // A hit for 0 gets its splat in the hit colour but no vibration.
        if (hit && amount > 0) {
            if (Haptics* haptics = Haptics::get()) haptics->hit();
        }
        return;
    }
    if (RemotePlayer* remote = get_remote_player(m.target_id))
        remote->show_hitsplat(amount, hit ? HIT_ON_REMOTE : MISS);
}

void Client::_on_combat_hit_attack_anim(const Dictionary& payload) {
    const CombatMessage m = CombatMessage::read(payload);
    // Only enemies are animated from here; a player's swing is not started by this handler.
    if (m.attacker_type != "enemy") return;
    Goblin* enemy = get_enemy_view(m.attacker_id);
    if (!enemy) return;
    // The enemy turns before it swings, so the attack is played facing its target. If the target
    // is not a player or is not shown, it keeps its present facing.
    if (m.target_type == "player") {
        if (Avatar* target = player_avatar(m.target_id)) enemy->face_toward(target->get_global_position());
    }
    enemy->play_attack();
}

void Client::_on_combat_hit_projectile(const Dictionary& payload) {
    spawn_combat_projectile(payload);
}

void Client::_on_combat_miss_projectile(const Dictionary& payload) {
    spawn_combat_projectile(payload);
}

// Used for misses as well as hits, so a missed shot flies to its target just the same. Nothing is
// spawned unless the style is a projectile one and both attacker and target are currently shown.
void Client::spawn_combat_projectile(const Dictionary& payload) {
    const CombatMessage m = CombatMessage::read(payload);
    if (!flies_projectile(m.style)) return;

    Vector2 from;
    String scene(SPELL_PROJECTILE_SCENE);
    if (m.attacker_type == "player") {
        Avatar* attacker = player_avatar(m.attacker_id);
        if (!attacker) return;
        from = attacker->get_global_position();
    } else if (m.attacker_type == "enemy") {
        Goblin* attacker = get_enemy_view(m.attacker_id);
        if (!attacker) return;
        // The y axis points down, so the negative offset starts the shot above the enemy's
        // position.
        from = attacker->get_global_position() + Vector2(0.0, -ENEMY_PROJECTILE_RAISE_PX);
        // The enemy's type decides the scene. A kind not listed in ENEMY_PROJECTILES leaves the
        // ordinary spell projectile chosen above.
        const std::string_view kind = EnemyDB::projectile(attacker->enemy_type);
        for (const auto& [k, path] : ENEMY_PROJECTILES)
            if (k == kind) scene = String(path);
    } else {
        return;
    }

    // An unknown target type is logged as an error, whereas a known type whose view is simply
    // absent ends quietly below.
    if (m.target_type != "player" && m.target_type != "enemy") {
        log_error(TAG, "_spawn_spell_projectile: could not resolve target node");
        return;
    }
    Node2D* target = combatant_view(m.target_type, m.target_id);
    if (!target) return;
    std::unique_ptr<Node> node = SceneRegistry::instantiate(scene);
    auto* projectile = dynamic_cast<Projectile*>(node.get());
    if (!projectile) return;
    // The projectile joins the tree before it is launched; the raw pointer stays valid because the
    // move only hands over ownership.
    _entities->add_child_node(std::move(node));
    projectile->launch(from, target);
}

// ---- deaths ----

void Client::_on_enemy_died(int enemy_id) {
    play_sound("death");
    // The sound has already played by now, even for an enemy this client does not show.
    const auto it = _world_state.enemies.find(enemy_id);
    if (it == _world_state.enemies.end()) return;
    if (Goblin* view = it->second.get()) view->play_death();
    // Only the map entry goes. The view is not freed here, because its death animation has just
    // been started.
    _world_state.enemies.erase(it);
}

void Client::_on_player_died(int peer_id) {
    // Other players' deaths end here, without sound or vibration.
    if (peer_id != _connection.local_peer_id) return;
    play_sound("death");
    if (Haptics* haptics = Haptics::get()) haptics->death();
    log_warning(TAG, "Local player died — next tick will restore HP.");
}

// ---- energy orbs ----

void Client::_on_energy_orb_spawn(int orb_id, Vector2i tile, int tier) {
    // A repeated spawn message is ignored while the orb exists. An entry whose node is gone does
    // not block a new orb, which overwrites it below.
    if (get_energy_orb(orb_id)) return;
    auto* orb = add_effect<EnergyOrb>(EnergyOrb::SCENE);
    if (!orb) return;
    orb->setup(orb_id, tile, tier);
    _world_state.energy_orbs[orb_id] = orb;
}

void Client::_on_energy_absorbed(int orb_id, int /*wp_restored*/) {
    play_sound("absorb");
    const auto it = _world_state.energy_orbs.find(orb_id);
    if (it == _world_state.energy_orbs.end()) return;
    // The node is fetched first because erasing the entry invalidates the iterator. With the entry
    // gone before the animation starts, the same id can be spawned again while the old orb is
    // still flying.
    Node* held = it->second.get();
    _world_state.energy_orbs.erase(it);
    if (!held) return;
    auto* orb = dynamic_cast<EnergyOrb*>(held);
    auto* guardian = dynamic_cast<GuardianVisual*>(_world_state.guardian.get());
    // Without a guardian to fly to, the orb is removed at once, so that it does not stay on the
    // map.
    if (!orb || !guardian) {
        held->queue_free();
        return;
    }
    // The callback runs later, when the guardian may have been freed, so it holds a NodeRef and
    // asks again instead of keeping the raw pointer.
    NodeRef<GuardianVisual> to = guardian;
    orb->play_absorb(guardian->get_global_position(), [to] {
        if (GuardianVisual* g = to.get()) g->absorb_sparkle();
    });
}

// ---- enemy special attacks ----

void Client::_on_enemy_special(const Dictionary& payload) {
    const String kind = payload.get_string("kind", "");
    // Any other phase, a missing one included, is treated as the attack being fired.
    const bool charge = payload.get_string("phase", "") == "charge";
    const int64_t enemy_id = payload.get_int("enemy_id", -1);
    // Null if the enemy is not shown. Beams and bursts still draw their effects then, from the
    // tiles in the payload; only a fired sweep needs the enemy itself.
    Goblin* enemy =
        (enemy_id < INT32_MIN || enemy_id > INT32_MAX) ? nullptr : get_enemy_view(static_cast<int>(enemy_id));
    const Vector2 start = tile_centre_of(payload, "from_x", "from_y");
    const Vector2 target = tile_centre_of(payload, "to_x", "to_y");
    // Turns the payload's tick count into seconds, limited to between 0 and SPECIAL_MAX_TICKS. The
    // same field gives the charge's length or, for a fired sweep, the turn's length; only the
    // default passed in differs.
    const auto ticks = [&payload](int64_t def) {
        return static_cast<double>(std::clamp<int64_t>(payload.get_int("ticks", def), 0, SPECIAL_MAX_TICKS)) *
               Constants::TICK_RATE;
    };
    const double charge_secs = ticks(SPECIAL_CHARGE_TICKS);

    Steps steps;
    if (kind == "beam") {
        // The turn comes first because the firing branch reads facing_vector to place the beam's
        // mouth.
        if (enemy) enemy->face_toward(target);
        if (charge) {
            // The charging steps scale with the charge: 2 seconds give 1.7 and 2.0. The firing
            // steps below have fixed times.
            steps = {{"beam_start", 0.85 * charge_secs}, {"beam", charge_secs}};
        } else {
            steps = {{"beam", 0.45}, {"beam_end", 0.4}};
            // The from tile serves as the mouth when the enemy is not shown; otherwise it is
            // replaced by a point raised above the enemy and pushed out along its facing.
            Vector2 mouth = start;
            bool behind = false;
            if (enemy) {
                const Vector2 facing = enemy->facing_vector();
                mouth = enemy->get_global_position() + Vector2(0.0, -BEAM_MOUTH_UP_PX) +
                        facing * BEAM_MOUTH_OUT_PX;
                // A negative y faces up the screen, away from the viewer, so the beam is drawn
                // behind. The margin keeps a nearly sideways facing, such as y = -0.05, in front.
                behind = facing.y < -0.1;
            }
            if (auto* beam = add_effect<EnemyBeam>(EnemyBeam::SCENE)) {
                beam->setup(mouth, target);
                beam->z_index = behind ? EnemyBeam::LAYER_BEHIND : EnemyBeam::LAYER_FRONT;
            }
        }
    } else if (kind == "sweep") {
        if (charge) {
            if (enemy) enemy->face_toward(target);
            steps = {{"beam_start", 0.85 * charge_secs}, {"beam", charge_secs}};
        } else if (!enemy) {
            // The beam is swept from the enemy object itself, so there is nothing to attach it to
            // and the whole message is dropped.
            log_warning(TAG, str_format("sweep fired by enemy %lld, which isn't shown",
                                        static_cast<long long>(enemy_id)));
            return;
        } else {
            const double sweep_secs = ticks(SPECIAL_SWEEP_TICKS);
            steps = {{"beam", sweep_secs}, {"beam_end", 0.4}};
            std::vector<Vector2> ends;
            const Array& listed = payload.get_array("ends");
            // The limit counts list entries, not accepted ends: a malformed pair is skipped but
            // still uses up one of the places.
            for (size_t i = 0; i < listed.size() && i < SPECIAL_MAX_ENDS; ++i) {
                Vector2 end;
                if (pair_centre(listed[i], end)) ends.push_back(end);
            }
            if (listed.size() > SPECIAL_MAX_ENDS)
                log_warning(
                    TAG, str_format("sweep: %zu ends, using the first %zu", listed.size(), SPECIAL_MAX_ENDS));
            const double angle = finite_or(payload.get_float("angle", 0.0), 0.0);
            // Reduced to a bare sign: negative values become -1, while 0 and a missing field
            // become 1.
            const int dir = payload.get_int("dir", 1) < 0 ? -1 : 1;
            if (auto* beam = add_effect<EnemyBeam>(EnemyBeam::SCENE))
                beam->sweep(enemy, angle, dir, sweep_secs, std::move(ends));
        }
    } else if (kind == "spin") {
        // A spin adds no separate effect here; it shows only through the enemy's own steps, so
        // nothing is seen if the enemy is absent.
        if (charge) {
            steps = {{"spin_start", 0.3}, {"spin", charge_secs + 0.5}};
        } else {
            steps = {{"spin_fx", 0.5}, {"spin_end", 0.3}};
        }
    } else if (kind == "burst") {
        const Vector2 raised = start + Vector2(0.0, -SPECIAL_ORB_RAISE_PX);
        if (charge) {
            steps = {{"burst_start", 0.7 * charge_secs}, {"burst", charge_secs}};
            // The ring constant is a full width, so it is halved for the radius, and the vertical
            // radius is squashed to make an ellipse.
            const double rx = SPECIAL_ORB_RING_PX / 2.0;
            const double ry = SPECIAL_ORB_RING_SQUASH * rx;
            for (int k = 0; k < SPECIAL_ORBS_HOVERING; ++k) {
                // Orbs are spaced evenly: with four, k = 1 would be a quarter turn. TAU comes
                // first, which keeps the division in floating point.
                const double a = TAU * k / SPECIAL_ORBS_HOVERING;
                if (auto* orb = add_effect<EyeOrb>(EyeOrb::SCENE))
                    orb->hover(raised + Vector2(rx * std::cos(a), ry * std::sin(a)), charge_secs);
            }
        } else {
            steps = {{"burst", 0.4}, {"burst_end", 0.3}};
            const Array& rays = payload.get_array("rays");
            for (size_t i = 0; i < rays.size() && i < SPECIAL_MAX_RAYS; ++i) {
                Vector2 to;
                // One unreadable ray is logged and skipped, and the rest still fly.
                if (!pair_centre(rays[i], to)) {
                    log_warning(TAG, str_format("burst: bad ray %s", rays[i].to_string().c_str()));
                    continue;
                }
                if (auto* orb = add_effect<EyeOrb>(EyeOrb::SCENE)) orb->fly(raised, to);
            }
            if (rays.size() > SPECIAL_MAX_RAYS)
                log_warning(
                    TAG, str_format("burst: %zu rays, flying the first %zu", rays.size(), SPECIAL_MAX_RAYS));
        }
    } else {
        // The steps stay empty for an unknown kind, so a charging enemy falls back to its plain
        // attack below.
        log_warning(TAG, str_format("Unknown enemy special '%s'", kind.c_str()));
    }

    if (!enemy) return;
    // If the steps cannot be played, the plain attack stands in during the charge only; doing so
    // on firing too would make the enemy swing twice for one special.
    const bool played = !steps.empty() && enemy->play_steps(steps);
    if (!played && charge) enemy->play_attack();
}

// ---- the energy axe ----

void Client::unmark_axe_tree(const String& node_id) {
    // Marks are counted because sweeps can overlap on a tree: 2 drops to 1 and the tree stays
    // marked, 1 drops to 0 and the entry goes. An id without an entry comes out at -1, which takes
    // the erase path as well.
    const int64_t left = _world_state.axe_sweep_trees.get_int(node_id, 0) - 1;
    if (left > 0) {
        _world_state.axe_sweep_trees[node_id] = left;
    } else {
        _world_state.axe_sweep_trees.erase(node_id);
    }
}

void Client::_on_energy_axe_sweep(const Dictionary& payload) {
    const Array& trees = payload.get_array("trees");
    if (trees.empty()) return;
    const LocalPlayer* player = _world_state.local_player.get();
    // The local player's drawn position is preferred to the payload's tile. The angles below and
    // the axe's run must use this same centre, or the order of the trees would not match the path.
    const Vector2 centre =
        player ? player->get_global_position() : tile_centre_of(payload, "center_x", "center_y");

    std::vector<EnergyAxe::Target> targets;
    for (const Variant& entry : trees) {
        if (!entry.is_dict()) continue;
        const Dictionary& tree = entry.as_dict();
        const String node_id = tree.get_string("node_id", "");
        if (node_id.empty()) continue;
        const Vector2 pos = tile_centre_of(tree, "x", "y");
        // The angle of the tree as seen from the centre, which is what the targets are sorted by.
        targets.push_back({node_id, pos, (pos - centre).angle()});
    }
    if (targets.empty()) return;
    // Targets go in order of rising angle; the stable sort keeps trees at the same angle in
    // payload order.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const EnergyAxe::Target& a, const EnergyAxe::Target& b) { return a.ang < b.ang; });

    // The axe is created before any tree is marked, so a failure here leaves no marks that nothing
    // would remove.
    auto* axe = add_effect<EnergyAxe>(EnergyAxe::SCENE);
    if (!axe) return;
    // The marks this run still owes: a tree it never reaches (the axe freed early) is unmarked
    // when the run ends, so that tree's later depletions show as usual.
    auto owed = std::make_shared<std::vector<String>>();
    for (const EnergyAxe::Target& t : targets) {
        // A tree listed twice is counted twice and owed twice, so the two tallies agree.
        _world_state.axe_sweep_trees[t.node_id] = _world_state.axe_sweep_trees.get_int(t.node_id, 0) + 1;
        owed->push_back(t.node_id);
    }
    axe->tree_hit.connect(&_combat_life, [this, owed](const String& node_id) {
        // The canopy falls on every hit, even if no mark is owed for that tree any more.
        if (_world) _world->fall_canopy_node(node_id);
        const auto it = std::find(owed->begin(), owed->end(), node_id);
        if (it == owed->end()) return;
        // Only the one entry found is removed, so each hit pays back a single mark.
        owed->erase(it);
        unmark_axe_tree(node_id);
    });
    // Both handlers outlive this function and share one list through the shared pointer: what
    // tree_hit has paid is not paid again here. Clearing the list makes a second exit from the
    // tree harmless to the counts.
    axe->tree_exiting.connect(&_combat_life, [this, owed] {
        for (const String& node_id : *owed) unmark_axe_tree(node_id);
        owed->clear();
    });
    // The run starts last, when the marks are set and both handlers are connected, so that even a
    // hit at the very start is handled.
    axe->run(centre, targets);
}
