// The guardian wisp that hovers beside the local player and answers what happens to them with
// colour and glow: absorbed orbs, buffs, an empty Will pool, an altar restore, a shock, the
// bond dampener. It never frees itself.
#pragma once

#include <memory>

#include "platform/core/color.h"
#include "platform/core/node_2d.h"

class Tween;
class WispOrb;

class GuardianVisual : public Node2D {
public:
    static constexpr const char* SCENE = "client/guardian/Guardian";
    // Makes SCENE instantiable by path.
    static void register_scene();

    static constexpr Vector2 FOLLOW_OFFSET{24.0, -12.0};
    static constexpr Color BASE_COLOR{0.4f, 0.8f, 1.0f, 1.0f};
    static constexpr Color DAMPENED_COLOR{0.55f, 0.58f, 0.62f, 1.0f};
    static constexpr Color SPELL_COLOR{0.55f, 0.85f, 1.0f, 1.0f};
    static constexpr Color EMPTY_WILL_COLOR{0.6f, 0.6f, 0.8f, 1.0f};
    static constexpr double DAMPENED_GLOW = 0.35;
    static constexpr double SHUDDER_PX = 4.0;

    // Builds the child Orb.
    explicit GuardianVisual(String name = "GuardianVisual");

    // Follows the target (held weakly: the avatar may go first); base colour, glow 1.
    void setup(Node2D* target);
    void absorb_sparkle();
    // 0 gold, 1 green, 2 blue, anything else the base colour; it stays until changed.
    void buff_glow(int category);
    void buff_glow_reset();
    void set_dampened(bool on);
    bool is_dampened() const { return _dampened; }
    // The technique is accepted for callers but changes nothing.
    void spell_pulse(std::string_view technique = "");
    void damage_shudder();
    void will_empty_flicker();
    void altar_restore_flash();

    WispOrb* get_orb() const;
    static Color buff_color(int category);

protected:
    void _process(double delta) override;

private:
    // A new reaction takes over the glow (or the colour) from one still running.
    std::shared_ptr<Tween> restart_glow();
    std::shared_ptr<Tween> restart_color();
    void set_color_now(Color c);
    void set_glow_now(double g);

    NodeRef<Node2D> _target;
    bool _dampened = false;
    std::shared_ptr<Tween> _glow_tween;
    std::shared_ptr<Tween> _color_tween;
    std::shared_ptr<Tween> _shake_tween;
};
