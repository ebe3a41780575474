// The settings window of play: three volumes, full screen, hit-point bars, roofs and vibration,
// each applied as it changes, saved on Close (vibration at once), with Logout and Feedback.
// It sits above the bottom bar, or above the chat window while that is open.
#pragma once

#include "client/ui/panel_slide.h"
#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class CheckBox;
class HBoxContainer;
class HSlider;
class PanelContainer;

class SettingsPanel : public Control {
public:
    static constexpr const char* SCENE = "client/ui/SettingsPanel";
    static constexpr double HEIGHT = 450.0;
    static constexpr double WIDTH = 300.0;
    static constexpr double VOLUME_STEP = 0.01;

    SettingsPanel();
    static void register_scene();

    Signal<> logout_requested;
    Signal<> feedback_requested;

    // Hidden: placed on the line of the chat state first, then shown. Nothing is saved.
    void toggle_visible();
    void notify_chat_state(bool chat_open);

    PanelContainer* get_panel() const { return _panel; }
    const PanelSlide& get_slide() const { return _slide; }
    HSlider* get_music_slider() const { return _music; }
    HSlider* get_sfx_slider() const { return _sfx; }
    HSlider* get_ambient_slider() const { return _ambient; }
    CheckBox* get_fullscreen_check() const { return _fullscreen; }
    CheckBox* get_hp_bar_check() const { return _hp_bar; }
    CheckBox* get_roofs_check() const { return _roofs; }
    CheckBox* get_haptics_check() const { return _haptics; }
    HBoxContainer* get_haptics_row() const { return _haptics_row; }
    Button* get_close_button() const { return _close; }
    Button* get_logout_button() const { return _logout; }
    Button* get_feedback_button() const { return _feedback; }

protected:
    void _enter_tree() override;

private:
    // Each control shows the service's value; setting them this way runs none of their handlers.
    void show_settings();
    void close();

    PanelContainer* _panel = nullptr;
    PanelSlide _slide;
    HSlider* _music = nullptr;
    HSlider* _sfx = nullptr;
    HSlider* _ambient = nullptr;
    CheckBox* _fullscreen = nullptr;
    CheckBox* _hp_bar = nullptr;
    CheckBox* _roofs = nullptr;
    CheckBox* _haptics = nullptr;
    HBoxContainer* _haptics_row = nullptr;
    Button* _close = nullptr;
    Button* _logout = nullptr;
    Button* _feedback = nullptr;
};
