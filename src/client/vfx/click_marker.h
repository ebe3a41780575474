// The marker a click leaves on the ground: one pass through a sheet of frames (a walk or an
// action sheet), then it frees itself.
#pragma once

#include <memory>

#include "platform/render/sprite_2d.h"

class ClickMarker : public Sprite2D {
public:
    static constexpr const char* SCENE = "client/vfx/ClickMarker";
    // Makes SCENE instantiable by path.
    static void register_scene();

    static constexpr double FRAME_SECONDS = 0.1;
    static constexpr const char* WALK_SHEET = "assets/vfx/click_walk.png";
    static constexpr const char* ACTION_SHEET = "assets/vfx/click_action.png";

    explicit ClickMarker(String name = "ClickMarker");

    // Square frames side by side; the default sheets load from the paths above when unset.
    std::shared_ptr<Texture> walk_texture;
    std::shared_ptr<Texture> action_texture;

    void setup(Vector2 world_pos, bool is_action);
    double get_age() const { return _age; }

protected:
    void _process(double delta) override;

private:
    double _age = 0.0;
};
