// Vibration patterns, gated by the device and the player's setting.
#include "services/haptics.h"

#include "platform/core/scene_tree.h"
#include "services/settings_manager.h"
#include "shared/constants.h"

// Turns each kind of event into a duration and strength, which all pass through vibrate(), the one
// place that checks activity, the setting and the device. While active in the tree it also listens
// for added nodes and connects the press signal of those the probe recognises to tap(). Whether it
// is active is decided at the first entry and kept.
Haptics* Haptics::_instance = nullptr;

Haptics::Haptics(std::unique_ptr<VibrationDevice> device, bool headless, bool web_touch)
    : Node("Haptics"), _device(std::move(device)), _headless(headless), _web_touch(web_touch) {}

Haptics::~Haptics() {
    _node_added.disconnect();
    if (_instance == this) _instance = nullptr;
}

Haptics* Haptics::get() {
    return _instance;
}

void Haptics::_enter_tree() {
    _instance = this;
    if (!_started) {
        _started = true;
        _active = !_headless && (Constants::IS_MOBILE || _web_touch);
    }
    // Leaving the tree disconnects this, so each entry connects it again; the check prevents a
    // second connection.
    if (_active && !_node_added.connected())
        _node_added = get_tree()->node_added.connect(this, &Haptics::_on_tree_node_added);
}

void Haptics::_exit_tree() {
    _node_added.disconnect();
    if (_instance == this) _instance = nullptr;
}

void Haptics::_on_tree_node_added(Node* node) {
    if (!_button_probe) return;
    // A button that leaves and re-enters the tree is reported again; the unique connection keeps
    // it at one tap per press.
    if (Signal<>* pressed = _button_probe(node)) pressed->connect_unique(this, &Haptics::tap);
}

void Haptics::vibrate(int duration_ms, double amplitude) {
    if (!_active) return;
    // Without a settings service the default (on) holds.
    if (const SettingsManager* settings = SettingsManager::get(); settings && !settings->haptics) return;
    if (_device) _device->vibrate(duration_ms, amplitude);
}

void Haptics::tap() {
    vibrate(TAP_MS, 0.35);
}
void Haptics::hold() {
    vibrate(HOLD_MS, 0.55);
}
void Haptics::hit() {
    vibrate(HIT_MS, 0.8);
}
void Haptics::death() {
    vibrate(DEATH_MS, 1.0);
}

void Haptics::success() {
    // Checked here as well so that an inactive service starts no timer.
    if (!_active) return;
    vibrate(PULSE_MS, 0.7);
    // The second pulse goes through vibrate() again, so switching the setting off during the gap
    // silences it.
    if (SceneTree* tree = get_tree())
        tree->create_timer(
            PULSE_GAP_SEC, [this] { vibrate(PULSE_MS, 0.7); }, this);
}
