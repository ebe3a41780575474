// The player of this client: an avatar that owns the camera and knows whether Dash is armed.
#pragma once

#include "client/player/avatar.h"

class Camera2D;

class LocalPlayer : public Avatar {
public:
    static constexpr std::string_view SCENE = "client/player/LocalPlayer";

    // Adds the Camera child to the avatar's own.
    explicit LocalPlayer(String name = "LocalPlayer");

    void enter_dash_mode() { _dash_mode = true; }
    void exit_dash_mode() { _dash_mode = false; }
    bool is_in_dash_mode() const { return _dash_mode; }
    // A dash also ends dash mode.
    void play_dash_trail(Vector2i from, Vector2i to) override;

    // The player's camera wherever it sits (a cutscene pan takes it off the player).
    Camera2D* get_camera() const;

protected:
    // Wheel zooms in and out within the camera's limits; the middle button resets the zoom.
    void _unhandled_input(const InputEvent& event) override;

private:
    bool _dash_mode = false;
    NodeRef<Camera2D> _camera;
};
