// Fitting and drifting the panorama, floating and re-placing the wisps.
#include "client/ui/login_backdrop.h"

#include <algorithm>
#include <random>

#include "client/vfx/wisp_orb.h"
#include "platform/core/log.h"
#include "platform/core/tween.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/gui.h"

// The constructor builds a full-screen layer that ignores the mouse and holds one panorama sprite
// and a parent node for the wisps. Entering the tree settles the random source, creates the wisps
// and calls fit, which loads the texture and starts the drift tween; later resizes run fit again.
// From then on _process moves the wisps every frame and hands those that have left the screen to
// place. Since place draws from _rng, it must not run before _enter_tree or set_rng has supplied
// one.
LoginBackdrop::LoginBackdrop() : Control("LoginBackdrop") {
    set_anchors_and_offsets_preset(Preset::FULL_RECT);
    mouse_filter = MouseFilter::IGNORE;
    auto panorama = std::make_unique<Sprite2D>("Panorama");
    panorama->centered = false;
    _panorama = add_child(std::move(panorama));
    _wisps = add_child(std::make_unique<Node2D>("Wisps"));
    resized.connect(this, &LoginBackdrop::fit);
    set_process(true);
}

// Before layout has given the control a size, the viewport stands in, and without a Gui a fixed
// 1280 x 720, so scaling and placing have a real area to work with.
Vector2 LoginBackdrop::screen_size() const {
    const Vector2 own = get_size();
    if (own.x > 0.0 && own.y > 0.0) return own;
    if (const Gui* gui = Gui::for_tree(get_tree())) return gui->get_viewport_size();
    return {1280.0, 720.0};
}

void LoginBackdrop::_enter_tree() {
    Control::_enter_tree();
    // A generator handed in earlier is kept. On a second entry _rng is already set, so nothing is
    // seeded again.
    if (!_rng) {
        _own_rng.seed(std::random_device{}());
        _rng = &_own_rng;
    }
    if (_wisps->get_child_count() == 0) {
        for (int i = 0; i < WISP_COUNT; ++i) {
            auto wisp = std::make_unique<WispOrb>(str_format("Wisp%d", i + 1));
            wisp->scale = Vector2(WISP_SCALE, WISP_SCALE);
            wisp->set_rng(_rng);
            wisp->set_color(WISP_COLORS[static_cast<size_t>(i) % WISP_COLORS.size()]);
            place(_wisps->add_child(std::move(wisp)), false);
        }
    }
    fit();
}

// The panorama is the largest picture of the client and is shown on this screen only: it goes
// with it rather than staying in memory for the whole session.
void LoginBackdrop::_exit_tree() {
    // The sprite lets go of the texture first, as the cache is then asked to release only what is
    // unused.
    _panorama->set_texture(nullptr);
    TextureCache::release_unused(PANORAMA_PATH);
    Control::_exit_tree();
}

void LoginBackdrop::fit() {
    if (!is_inside_tree()) return;
    const auto texture = TextureCache::find(PANORAMA_PATH);
    _panorama->set_texture(texture);
    if (!texture || texture->get_width() <= 0 || texture->get_height() <= 0) {
        log_error("LoginBackdrop", "No panorama texture");
        return;
    }
    const Vector2 screen = screen_size();
    // The larger ratio covers both axes. A 2000 x 800 picture on a 1280 x 720 screen has ratios
    // 0.64 and 0.9, so the scale is 0.9 * 1.08 = 0.972; it shows 1944 x 777.6, travels -664 and
    // sits at y -28.8.
    const double scale =
        std::max(screen.x / texture->get_width(), screen.y / texture->get_height()) * OVERSCAN;
    const double shown_w = texture->get_width() * scale;
    const double shown_h = texture->get_height() * scale;
    _travel = std::min(screen.x - shown_w, 0.0);
    _panorama->scale = Vector2(scale, scale);
    _panorama->position = Vector2(0.0, (screen.y - shown_h) / 2.0);
    // The old tween aims at the previous travel and would fight the new one over position.x.
    if (_drift) _drift->kill();
    _drift = create_tween();
    if (!_drift) return;
    Sprite2D* panorama = _panorama;
    auto get_x = [panorama] { return panorama->position.x; };
    auto set_x = [panorama](const double& x) { panorama->position.x = x; };
    _drift->set_loops(0).set_trans(Tween::Trans::SINE).set_ease(Tween::Ease::IN_OUT);
    _drift->tween_property<double>(get_x, set_x, _travel, DRIFT_SECONDS);
    _drift->tween_property<double>(get_x, set_x, 0.0, DRIFT_SECONDS);
}

bool LoginBackdrop::is_drifting() const {
    return _drift && _drift->is_valid();
}

void LoginBackdrop::_process(double delta) {
    const Vector2 screen = screen_size();
    for (const auto& child : _wisps->get_children()) {
        auto* wisp = dynamic_cast<WispOrb*>(child.get());
        if (!wisp) continue;
        wisp->position += Vector2(WISP_SPEED_X, WISP_SPEED_Y) * delta;
        // Wisps move only right and up, so the left and bottom edges need no test.
        if (wisp->position.y < -WISP_MARGIN || wisp->position.x > screen.x + WISP_MARGIN) place(wisp, true);
    }
}

void LoginBackdrop::place(WispOrb* wisp, bool below) {
    const Vector2 screen = screen_size();
    // The range is shifted a tenth of the width to the left to allow for the rightward drift: -128
    // to 1152 on a 1280 screen. Scripted randomness must supply x first, then y.
    const double x = (-0.1 + _rng->randf()) * screen.x;
    const double y = below ? screen.y + 20.0 + _rng->randf() * 220.0 : (0.1 + _rng->randf() * 0.9) * screen.y;
    wisp->position = Vector2(x, y);
    // Without this the trail would still hold points from the place the wisp has just left.
    wisp->clear_trail();
}
