// The camera follows the local player as its child; only wheel and middle presses that no
// control took reach the zoom. A cutscene may move the camera elsewhere for a while, so the
// player keeps a handle on it rather than looking among its children.
#include "client/player/local_player.h"

#include <algorithm>

#include "platform/core/input_event.h"
#include "platform/render/camera_2d.h"
#include "shared/constants.h"

LocalPlayer::LocalPlayer(String name) : Avatar(std::move(name)) {
    _camera = add_child(std::make_unique<Camera2D>("Camera"));
    set_process_unhandled_input(true);
}

Camera2D* LocalPlayer::get_camera() const {
    return _camera.get();
}

void LocalPlayer::play_dash_trail(Vector2i from, Vector2i to) {
    _dash_mode = false;
    Avatar::play_dash_trail(from, to);
}

void LocalPlayer::_unhandled_input(const InputEvent& event) {
    if (event.type != InputEvent::Type::MOUSE_BUTTON || !event.pressed) return;
    Camera2D* camera = get_camera();
    if (!camera) return;
    auto zoom_by = [camera](double factor) {
        const Vector2 lo = Constants::CAMERA_ZOOM_MIN;
        const Vector2 hi = Constants::CAMERA_ZOOM_MAX;
        camera->zoom = Vector2(std::clamp(camera->zoom.x * factor, lo.x, hi.x),
                               std::clamp(camera->zoom.y * factor, lo.y, hi.y));
    };
    switch (event.button) {
        case MouseButton::WHEEL_UP:
            zoom_by(1.0 + Constants::CAMERA_ZOOM_STEP);
            break;
        case MouseButton::WHEEL_DOWN:
            zoom_by(1.0 - Constants::CAMERA_ZOOM_STEP);
            break;
        case MouseButton::MIDDLE:
            camera->zoom = Vector2(1.0, 1.0);
            break;
        default:
            break;
    }
}
