// The always-visible frame of play: the bottom bar of panel buttons with the run and
// auto-retaliate toggles, Dash, a one-line toast, the player's tile and the combat-zone badge.
// It only reports presses; the client decides what each one does.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/signal.h"
#include "platform/core/vector2i.h"
#include "platform/render/canvas_layer.h"

class Button;
class Label;
class Panel;
class Texture;
class ZoneIndicator;

class HUD : public CanvasLayer {
public:
    static constexpr const char* SCENE = "client/ui/HUD";
    static constexpr double MOBILE_BAR_SCALE = 1.15;
    static constexpr double TOAST_SECONDS = 2.5;
    static constexpr std::string_view WALK_ICON = "assets/ui/hud/walk.png";
    static constexpr std::string_view RUN_ICON = "assets/ui/hud/run.png";
    static constexpr std::string_view AUTO_ON_ICON = "assets/ui/hud/auto_retaliate_on.png";
    static constexpr std::string_view AUTO_OFF_ICON = "assets/ui/hud/auto_retaliate_off.png";

    // Makes SCENE instantiable by path.
    static void register_scene();

    HUD();
    ~HUD() override;

    Signal<> will_button_pressed;
    Signal<> echo_panel_toggled;
    Signal<> skills_panel_toggled;
    Signal<> quests_toggled;
    Signal<> inventory_toggled;
    Signal<> equipment_toggled;
    Signal<> settings_toggled;
    Signal<> chat_toggled;
    Signal<> dash_activated;
    Signal<bool> auto_retaliate_toggled;
    Signal<bool> run_toggled;
    Signal<const String&> toast_posted;

    // Shown as plain text for TOAST_SECONDS; a newer toast replaces it and starts afresh.
    void show_toast(const String& message);
    void update_coords(Vector2i tile);
    void update_zone(const String& combat_type, bool pvp_enabled);
    // Dash costs Will points: the button is off while the player cannot pay for it.
    void set_dash_wp_enabled(int wp_current);
    void set_dash_mode(bool active);
    void set_auto_retaliate(bool enabled);
    bool is_running() const { return _running; }
    bool is_auto_retaliate() const { return _auto_retaliate; }

    std::shared_ptr<Texture> walk_icon;
    std::shared_ptr<Texture> run_icon;
    std::shared_ptr<Texture> auto_on_icon;
    std::shared_ptr<Texture> auto_off_icon;

    Panel* get_bar() const { return _bar; }
    Button* get_button(std::string_view name) const;
    Button* get_dash_button() const { return _dash; }
    Button* get_run_button() const { return _run; }
    Button* get_auto_retaliate_button() const { return _auto; }
    Label* get_toast() const { return _toast; }
    Label* get_coords_label() const { return _coords; }
    ZoneIndicator* get_zone_indicator() const { return _zone; }
    double get_toast_time_left() const { return _toast_left; }

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    void _on_auto_retaliate_pressed();
    void _on_run_pressed();
    void _show_run_state();
    void place_dash(double bar_scale);

    Panel* _bar = nullptr;
    Vector2 _bar_size;
    Button* _dash = nullptr;
    Button* _run = nullptr;
    Button* _auto = nullptr;
    Label* _toast = nullptr;
    Label* _coords = nullptr;
    ZoneIndicator* _zone = nullptr;
    bool _running = false;
    bool _auto_retaliate = true;
    double _toast_left = 0.0;
};
