// The combat-zone badge: sword icons and a label saying whether the player's tile is single
// combat, multi combat or PvP, pulsing when that changes. On phones the label is shown for a
// moment when the badge is pressed instead of a tooltip.
#pragma once

#include <memory>

#include "platform/ui/control.h"

class HBoxContainer;
class Label;
class Tween;

class ZoneIndicator : public Control {
public:
    static constexpr double PULSE_SCALE = 1.3;
    static constexpr double PULSE_UP_SECONDS = 0.1;
    static constexpr double PULSE_DOWN_SECONDS = 0.15;
    static constexpr double MOBILE_LABEL_SECONDS = 2.0;

    ZoneIndicator();
    ~ZoneIndicator() override;

    // Nothing happens while the type and the flag stay what they were.
    void update(const String& combat_type, bool pvp_enabled);

    Label* get_icon() const { return _icon; }
    Label* get_label() const { return _label; }
    bool is_pulsing() const;

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _gui_input(const InputEvent& event) override;

private:
    void show_look(const String& combat_type, bool pvp_enabled);

    HBoxContainer* _box = nullptr;
    Label* _icon = nullptr;
    Label* _label = nullptr;
    // "" at first, so the first update always counts as a change.
    String _last_type;
    bool _last_pvp = false;
    double _label_left = 0.0;
    std::shared_ptr<Tween> _pulse;
};
