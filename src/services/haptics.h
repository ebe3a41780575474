// Short vibrations for taps, long presses, hits, deaths and successes, on handheld devices
// only and only while the player's vibration setting is on.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/node.h"
#include "platform/core/signal.h"
#include "services/vibration_device.h"

class Haptics : public Node {
public:
    static constexpr int TAP_MS = 12;
    static constexpr int HOLD_MS = 25;
    static constexpr int HIT_MS = 45;
    static constexpr int DEATH_MS = 350;
    static constexpr int PULSE_MS = 40;
    static constexpr double PULSE_GAP_SEC = 0.12;

    // Finds a button's press signal on a node, or nullptr for any other node. The interface
    // layer supplies it, since buttons live above this one.
    using ButtonProbe = std::function<Signal<>*(Node*)>;

    // `device` may be nullptr (nothing to vibrate). `headless`: no display. `web_touch`: a
    // browser build on a touch screen.
    explicit Haptics(std::unique_ptr<VibrationDevice> device = nullptr, bool headless = false,
                     bool web_touch = false);
    ~Haptics() override;

    // The instance in the tree, or nullptr before start-up (tests put their own in).
    static Haptics* get();

    // Whether vibration is possible here (the settings panel offers its switch only then).
    bool available() const { return _active; }

    void tap();
    void hold();
    void hit();
    void death();
    // Two pulses PULSE_GAP_SEC apart.
    void success();

    // Buttons entering the tree from now on vibrate on press (each connected once).
    void set_button_probe(ButtonProbe probe) { _button_probe = std::move(probe); }

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    void vibrate(int duration_ms, double amplitude);
    void _on_tree_node_added(Node* node);

    std::unique_ptr<VibrationDevice> _device;
    bool _headless;
    bool _web_touch;
    bool _active = false;
    bool _started = false;
    ButtonProbe _button_probe;
    Connection _node_added;
    static Haptics* _instance;
};
