// What the local and the remote players share: a villager body that glides from tile to tile
// over one server tick, a name, a hit-point bar, damage numbers and the activity effect.
#pragma once

#include "client/vfx/combat_bar.h"
#include "platform/core/child_ref.h"
#include "platform/core/color.h"
#include "platform/core/node_2d.h"
#include "platform/core/vector2.h"
#include "platform/core/vector2i.h"
#include "platform/render/canvas_drawable.h"

class ActivityFx;
class Label2D;
class VillagerSprite;

class Avatar : public Node2D, public CanvasDrawable {
public:
    static constexpr double HP_BAR_HIDE_DELAY = CombatBar::HP_BAR_HIDE_DELAY;
    // Farther than this from where the avatar is drawn, a new tile is a jump, not a walk.
    static constexpr double TELEPORT_PX = 160.0;
    static constexpr double NAME_Y = -64.0;
    static constexpr double BAR_GAP = 3.0;

    // Builds NameLabel, Body (a villager sprite) and ActivityFx.
    explicit Avatar(String name);

    void setup(const String& username, Vector2i tile, int hp_current = 10, int hp_max = 10,
               const String& appearance = "");
    // The per-tick move: snaps on the first tile, a repeat or a long jump; glides otherwise.
    virtual void snap_to_tile(Vector2i tile);
    void update_hp(int current, int maximum);
    // Combat presentation calls these; test stand-ins record them.
    virtual void flag_combat() { _bar.flag_combat(); }
    virtual void show_hitsplat(int amount, Color colour);
    void set_activity(int activity, int facing);
    bool is_busy() const;
    // Jumps to the destination (the origin is not used) with a squash.
    virtual void play_dash_trail(Vector2i from, Vector2i to);

    int get_hp_current() const { return _hp_current; }
    int get_hp_max() const { return _hp_max; }
    Vector2 get_visual_position() const { return _visual; }
    Vector2 get_target_position() const { return _target; }
    bool is_moving() const { return _moving; }
    bool is_initialised() const { return _initialised; }
    double get_step_speed() const { return _step_speed; }
    bool is_facing_left() const;
    bool is_bar_shown() const { return _bar.is_shown(); }
    const String& get_username() const { return _username; }

    VillagerSprite* get_body() const;
    Label2D* get_name_label() const;
    ActivityFx* get_activity_fx() const;

    void _draw(Canvas& canvas) override;

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    void jump_to(Vector2 target);
    void play_body(std::string_view animation) const;
    double bar_top() const;

    String _username;
    int _hp_current = 10;
    int _hp_max = 10;
    Vector2 _visual;
    Vector2 _target;
    bool _moving = false;
    bool _initialised = false;
    double _step_speed = 32.0 / 0.6;
    CombatBar _bar;
    // Reached on every tick and draw of a crowd.
    ChildRef<VillagerSprite> _body{"Body"};
    ChildRef<Label2D> _name_label{"NameLabel"};
    ChildRef<ActivityFx> _activity_fx{"ActivityFx"};
};
