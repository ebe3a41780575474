// A villager NPC of a zone: talked to, shopped at or pickpocketed by its ids, optionally labelled,
// drawn from its appearance and, when it wanders, strolling about its home between idle spells.
#pragma once

#include "client/entities/shop_npc.h"
#include "platform/core/child_ref.h"
#include "platform/core/node_2d.h"
#include "platform/core/vector2.h"

class AnimatedSprite2D;
class Label2D;
class Rng;

class TalkNpc : public Node2D, public ShopNpc {
public:
    static constexpr double WALK_SPEED = 42.0;  // px per second
    static constexpr double ARRIVE_PX = 1.0;
    static constexpr double FIRST_IDLE_MIN = 1.5;
    static constexpr double FIRST_IDLE_MAX = 3.5;
    static constexpr double IDLE_MIN = 2.0;
    static constexpr double IDLE_MAX = 5.0;
    static constexpr double TILE_PX = 32.0;

    // Builds the children Sprite (a villager sprite) and NameLabel.
    explicit TalkNpc(String name = "TalkNpc");

    // Fields a zone file sets.
    String npc_id;
    String shop_id;
    String pickpocket;
    String appearance;
    String label_text;
    bool wanders = false;
    int wander_radius = 2;  // tiles

    std::string_view get_npc_id() const override { return npc_id; }
    std::string_view get_shop_id() const override { return shop_id; }
    std::string_view get_pickpocket() const override { return pickpocket; }
    std::string_view get_home_key() const override { return _home_key; }

    // Wander timing and targets are drawn from here (default: the global one).
    void set_rng(Rng* rng) { _rng = rng; }

    AnimatedSprite2D* get_sprite() const;
    Vector2 get_home() const { return _home; }
    bool is_walking() const { return _walking; }
    Vector2 get_target() const { return _target; }
    double get_idle_left() const { return _idle_left; }

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    Rng& rng() const;
    double random_between(double lo, double hi) const;
    void play_if_present(std::string_view animation) const;
    void pick_target();

    String _home_key;
    Vector2 _home;
    Vector2 _target;
    double _idle_left = 0.0;
    bool _walking = false;
    Rng* _rng = nullptr;
    // Reached on every frame of a wander.
    ChildRef<AnimatedSprite2D> _sprite{"Sprite"};
};
