// Frame pacing that sleeps rather than spins: a frame cap while focused (vsync, where it
// works, already holds frames back) and a low rate while the window is in the background.
#pragma once

#include <functional>

class FramePacer {
public:
    using Clock = std::function<double()>;        // seconds, monotonic
    using Sleeper = std::function<void(double)>;  // sleeps about that many seconds

    FramePacer();
    FramePacer(Clock clock, Sleeper sleeper);

    static constexpr double DEFAULT_CAP = 60.0;
    // The frame rate to pace at on a display refreshing `refresh_hz` times a second (0:
    // unknown): the display's rate, never above `cap`, so no frame is drawn that cannot be shown.
    static double rate_for_display(int refresh_hz, double cap = DEFAULT_CAP);

    double max_fps = DEFAULT_CAP;  // 0: no cap
    double unfocused_fps = 10.0;   // 0: same as focused

    // The shortest frame allowed now.
    double target_frame_time(bool focused) const;
    // Call once at the end of each frame: sleeps out the rest of the frame and returns the
    // time since the previous call (the next frame's delta, at most `max_delta`).
    double end_frame(bool focused);
    double max_delta = 0.25;

private:
    Clock _clock;
    Sleeper _sleep;
    double _last = -1.0;
};
