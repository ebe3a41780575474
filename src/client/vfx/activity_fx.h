// What an avatar at work shows: the tool in hand swinging once per server tick while the body
// leans and squashes into the stroke, the tool's icon bobbing over the head, a burst of
// particles at the target on each stroke, and turning stars while stunned.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/child_ref.h"
#include "platform/core/node_2d.h"
#include "shared/activity.h"

class CpuParticles2D;
class Sprite2D;
class Texture;
class Tween;

class ActivityFx : public Node2D {
public:
    static constexpr double CYCLE_SEC = 0.6;
    static constexpr double LEAN_PX = 3.0;
    static constexpr double TARGET_REACH = 26.0;
    static constexpr double TARGET_RAISE = 8.0;
    static constexpr const char* ICON_DIR = "assets/items/%s.png";
    static constexpr double HEAD_ICON_Y = -86.0;
    static constexpr double STARS_TURN = 4.0;  // radians per second

    // Tool, HeadIcon/Icon, Stars and TargetFx (with one emitter per target effect) are built
    // when the first activity starts; until then the getters give null.
    explicit ActivityFx(String name = "ActivityFx");

    // The avatar's body sprite (held weakly) and its rest position, taken now.
    void set_body(Node2D* body);
    void set_activity(int activity, int facing);
    bool is_busy() const { return _activity != Activity::NONE; }
    int get_activity() const { return _activity; }
    int get_facing() const { return _facing; }
    Vector2 get_rest_position() const { return _rest; }
    // How many swings have started since this effect was made.
    int get_swing_count() const { return _swings; }

    Sprite2D* get_tool() const;
    Node2D* get_head_icon() const;
    Sprite2D* get_icon() const;
    Node2D* get_stars() const;
    Node2D* get_target_fx() const;
    CpuParticles2D* get_emitter(std::string_view name) const;

    // The icon of an item, or none (logged once) when its file is missing; shared by every
    // avatar.
    static std::shared_ptr<Texture> tool_icon(std::string_view item_id);
    static void clear_icon_cache();

protected:
    void _process(double delta) override;

private:
    void make_parts();
    void swing();
    void put_body_back();
    int side() const;

    int _activity = Activity::NONE;
    int _facing = 2;
    NodeRef<Node2D> _body;
    Vector2 _rest;
    double _cycle = 0.0;
    double _icon_clock = 0.0;
    int _swings = 0;
    std::shared_ptr<Tween> _swing;
    // Reached on every tick and frame of a crowd.
    ChildRef<Sprite2D> _tool{"Tool"};
    ChildRef<Node2D> _head_icon{"HeadIcon"};
    ChildRef<Sprite2D> _icon{"Icon"};
    ChildRef<Node2D> _stars{"Stars"};
    ChildRef<Node2D> _target_fx{"TargetFx"};
};
