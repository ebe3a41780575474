// The hit-point bar over an avatar or enemy: shown always, or only for a while after each
// blow when the player asked for combat-only bars, and drawn the same for every view.
#pragma once

#include "platform/core/vector2.h"

class Canvas;

class CombatBar {
public:
    static constexpr double HP_BAR_HIDE_DELAY = 4.0;
    static constexpr double WIDTH = 32.0;
    static constexpr double HEIGHT = 4.0;

    void flag_combat() { _timer = HP_BAR_HIDE_DELAY; }
    // Counts the timer down; true when the bar's wanted state changed.
    bool advance(double delta);
    bool is_wanted() const;
    bool is_shown() const { return _shown; }
    double get_timer() const { return _timer; }

    // Frame, red back and green share, the bar's top at `top_y`; nothing without a maximum.
    static void draw(Canvas& canvas, double top_y, int current, int maximum);
    // The green width: the share of hit points clamped to the bar.
    static double green_width(int current, int maximum);

private:
    double _timer = 0.0;
    bool _shown = false;
};
