// Builds the settings rows and ties each control to its setting in the settings service.
#include "client/ui/settings_panel.h"

#include "client/ui/interface_layout.h"
#include "client/ui/window_style.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/check_button.h"
#include "platform/ui/h_slider.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/vbox_container.h"
#include "services/audio_manager.h"
#include "services/haptics.h"
#include "services/settings_manager.h"

namespace {

// One width for every caption makes the controls of all rows start in the same column.
constexpr double CAPTION_WIDTH = 120.0;

// Returns the row rather than the label, so the caller can add its control to the right of the
// caption.
HBoxContainer* add_row(Control* parent, const char* row_name, const char* caption) {
    auto* row = parent->add_child(std::make_unique<HBoxContainer>(row_name));
    row->separation = 8;
    auto* label = row->add_child(std::make_unique<Label>("Label", caption));
    label->set_custom_minimum_size({CAPTION_WIDTH, 0.0});
    return row;
}

HSlider* add_slider(Control* parent, const char* row_name, const char* slider_name, const char* caption) {
    auto* slider = add_row(parent, row_name, caption)->add_child(std::make_unique<HSlider>(slider_name));
    slider->min_value = 0.0;
    slider->max_value = 1.0;
    slider->step = SettingsPanel::VOLUME_STEP;
    slider->size_flags_horizontal = Control::SIZE_EXPAND_FILL;
    return slider;
}

// The widget made is a CheckButton, but callers hold it as a CheckBox, which is all they need to
// read and set its state.
CheckBox* add_switch(Control* parent, const char* row_name, const char* check_name, const char* caption) {
    auto* check = add_row(parent, row_name, caption)->add_child(std::make_unique<CheckButton>(check_name));
    check->size_flags_horizontal = Control::SIZE_EXPAND_FILL;
    return check;
}

// Each control changes the service it shows; without one (a bare panel) it changes nothing.
void set_volume(double SettingsManager::*field, const char* bus, double value) {
    // The field is a pointer to member, so one function serves all three volumes. The setting and
    // the audio bus are handled separately: if one service is absent, the other still gets the
    // value. Nothing is saved here; close() does that.
    if (SettingsManager* settings = SettingsManager::get()) settings->*field = value;
    if (AudioManager* audio = AudioManager::get()) audio->set_bus_volume(bus, value);
}

}  // namespace

// The slide starts with a null panel because the panel is only created in the body; the real one
// is assigned near the end.
SettingsPanel::SettingsPanel() : Control("SettingsPanel"), _slide(this, nullptr) {
    set_anchors_and_offsets_preset(Preset::FULL_RECT);
    mouse_filter = MouseFilter::IGNORE;

    _panel = add_child(std::make_unique<PanelContainer>("Panel"));
    _panel->style_override = WindowStyle::opaque_panel();
    auto* vbox = _panel->add_child(std::make_unique<VBoxContainer>("VBox"));
    vbox->separation = 8;
    auto* title = vbox->add_child(std::make_unique<Label>("TitleLabel", "Settings"));
    title->horizontal_alignment = Label::HAlign::CENTER;

    _music = add_slider(vbox, "MusicRow", "MusicSlider", "Music");
    _sfx = add_slider(vbox, "SFXRow", "SFXSlider", "Sound effects");
    _ambient = add_slider(vbox, "AmbientRow", "AmbientSlider", "Ambience");
    _fullscreen = add_switch(vbox, "FullscreenRow", "FullscreenCheck", "Full screen");
    _hp_bar = add_switch(vbox, "HPBarRow", "HPBarCheck", "HP bars in combat only");
    _roofs = add_switch(vbox, "RoofsRow", "RoofsCheck", "Hide roofs");
    _haptics = add_switch(vbox, "HapticsRow", "HapticsCheck", "Vibration");
    // add_switch returns only the switch, so the row is found as its parent. It is kept so that
    // _enter_tree can hide the caption together with the switch.
    _haptics_row = dynamic_cast<HBoxContainer*>(_haptics->get_parent());

    // These handlers look their services up at each change instead of keeping a pointer, so they
    // also work if a service appears after the panel was built.
    _music->value_changed.connect(this,
                                  [](double v) { set_volume(&SettingsManager::music_volume, "Music", v); });
    _sfx->value_changed.connect(this, [](double v) { set_volume(&SettingsManager::sfx_volume, "SFX", v); });
    _ambient->value_changed.connect(
        this, [](double v) { set_volume(&SettingsManager::ambient_volume, "Ambient", v); });
    _fullscreen->toggled.connect(this, [](bool on) {
        if (SettingsManager* settings = SettingsManager::get()) {
            // The new value is stored first, because apply_window_mode is not handed one.
            settings->fullscreen = on;
            settings->apply_window_mode();
        }
    });
    _hp_bar->toggled.connect(this, [](bool on) {
        if (SettingsManager* settings = SettingsManager::get()) settings->hp_bar_combat_only = on;
    });
    _roofs->toggled.connect(this, [](bool on) {
        if (SettingsManager* settings = SettingsManager::get()) settings->set_hide_roofs(on);
    });
    // Vibration is saved at once: the player feels the change straight away.
    _haptics->toggled.connect(this, [](bool on) {
        if (SettingsManager* settings = SettingsManager::get()) {
            settings->haptics = on;
            settings->save_settings();
        }
        // The tap comes after the setting is written, and only when vibration is switched on;
        // switching it off stays silent.
        if (Haptics* haptics = Haptics::get(); haptics && on) haptics->tap();
    });

    _close = vbox->add_child(std::make_unique<Button>("CloseButton", "Close"));
    _close->pressed.connect(this, [this] { close(); });
    _logout = vbox->add_child(std::make_unique<Button>("LogoutButton", "Logout"));
    // Logout and Feedback only send their signals. Neither hides the window nor saves the
    // settings, so whoever listens decides what follows.
    _logout->pressed.connect(this, [this] { logout_requested.emit(); });
    _feedback = vbox->add_child(std::make_unique<Button>("FeedbackButton", "Feedback"));
    _feedback->pressed.connect(this, [this] { feedback_requested.emit(); });

    PanelSlide::dock_bottom_right(_panel, Vector2(WIDTH, HEIGHT), InterfaceLayout::DOCK_RIGHT);
    // Now that the panel exists, the real slide replaces the placeholder; toggle_visible and
    // notify_chat_state both work through it.
    _slide = PanelSlide(this, _panel);
    hide();
}

void SettingsPanel::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<SettingsPanel>(); });
}

void SettingsPanel::_enter_tree() {
    Control::_enter_tree();
    // The window starts hidden on each entry into the tree, even if it was open when it left.
    hide();
    // The controls are loaded from the service here and not in toggle_visible, so opening the
    // window shows them as they last stood.
    show_settings();
    const Haptics* haptics = Haptics::get();
    // The vibration row is left out when there is no haptics service or the service reports that
    // it is not available.
    _haptics_row->set_visible(haptics && haptics->available());
}

void SettingsPanel::show_settings() {
    const SettingsManager* settings = SettingsManager::get();
    if (!settings) return;
    // With the ordinary setters, loading would run the handlers: the volumes would be written
    // back, and the vibration switch would save the settings and might tap the device.
    _music->set_value_no_signal(settings->music_volume);
    _sfx->set_value_no_signal(settings->sfx_volume);
    _ambient->set_value_no_signal(settings->ambient_volume);
    _fullscreen->set_pressed_no_signal(settings->fullscreen);
    _hp_bar->set_pressed_no_signal(settings->hp_bar_combat_only);
    _roofs->set_pressed_no_signal(settings->hide_roofs());
    _haptics->set_pressed_no_signal(settings->haptics);
}

void SettingsPanel::toggle_visible() {
    if (is_visible()) {
        hide();
        return;
    }
    // Placing comes before showing, so the window does not appear at an old position and then
    // jump.
    _slide.place();
    show();
}

void SettingsPanel::notify_chat_state(bool chat_open) {
    // The chat state is passed on even while the window is hidden, along with whether it is
    // visible, so a later opening can be placed to match.
    _slide.notify_chat_state(chat_open, is_visible());
}

void SettingsPanel::close() {
    hide();
    // The controls have already written their values into the service as they changed, so closing
    // only has to save them.
    if (SettingsManager* settings = SettingsManager::get()) settings->save_settings();
}
