// The tutorial's wisp on its tile: a pulsing orb the player clicks to talk to it.
#pragma once

#include <memory>

#include "platform/core/node_2d.h"
#include "platform/core/signal.h"
#include "platform/core/vector2i.h"

class HitArea2D;
class Tween;
class WispOrb;

class TutorialWisp : public Node2D {
public:
    static constexpr const char* SCENE = "client/entities/TutorialWisp";
    // Makes SCENE instantiable by path.
    static void register_scene();

    static constexpr double CLICK_RADIUS = 32.0;
    static constexpr double PULSE_HIGH = 1.3;
    static constexpr double PULSE_LOW = 0.8;
    static constexpr double PULSE_SECONDS = 0.6;

    // Builds the children Orb and ClickArea.
    explicit TutorialWisp(String name = "TutorialWisp");

    Signal<> wisp_clicked;

    // Stands on the tile's centre.
    void setup(Vector2i tile);
    WispOrb* get_orb() const;

protected:
    void _enter_tree() override;

private:
    std::shared_ptr<Tween> _pulse;
    void _on_click_area_input(const InputEvent& event);
};
