// The login screen's backdrop: a panorama wider than the screen drifting slowly left and right,
// with glowing wisps rising through it.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/core/color.h"
#include "platform/core/rng.h"
#include "platform/ui/control.h"

class Sprite2D;
class Node2D;
class Tween;
class WispOrb;

class LoginBackdrop : public Control {
public:
    static constexpr std::string_view PANORAMA_PATH = "assets/ui/login_panorama.png";
    static constexpr int WISP_COUNT = 5;
    static constexpr double WISP_SCALE = 1.6;
    static constexpr std::array<Color, 3> WISP_COLORS = {
        Color(0.55f, 0.88f, 1.0f), Color(0.72f, 0.95f, 0.85f), Color(0.9f, 0.85f, 1.0f)};
    // Right and up, in pixels per second.
    static constexpr double WISP_SPEED_X = 22.0;
    static constexpr double WISP_SPEED_Y = -34.0;
    static constexpr double WISP_MARGIN = 40.0;
    // How much larger than the screen the panorama is shown, so it always has room to drift.
    static constexpr double OVERSCAN = 1.08;
    static constexpr double DRIFT_SECONDS = 70.0;

    LoginBackdrop();

    // Tests hand in scripted randomness before the backdrop enters the tree.
    void set_rng(Rng* rng) { _rng = rng; }

    Sprite2D* get_panorama() const { return _panorama; }
    Node2D* get_wisps() const { return _wisps; }
    // How far the panorama's left edge travels (0 or negative).
    double get_travel() const { return _travel; }
    bool is_drifting() const;

    // Scales the panorama to cover the screen and restarts its drift from the left edge.
    void fit();

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    Vector2 screen_size() const;
    void place(WispOrb* wisp, bool below);

    Sprite2D* _panorama = nullptr;
    Node2D* _wisps = nullptr;
    std::shared_ptr<Tween> _drift;
    double _travel = 0.0;
    DefaultRng _own_rng;
    Rng* _rng = nullptr;
};
