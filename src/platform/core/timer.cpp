// Timer countdown, advanced by the tree's frame step.
#include "platform/core/timer.h"

void Timer::_ready() {
    if (autostart && !_running) start();
}

void Timer::start(double seconds) {
    if (seconds > 0.0) wait_time = seconds;
    _time_left = wait_time;
    _running = true;
    set_process(true);
}

void Timer::stop() {
    _running = false;
    set_process(false);
}

void Timer::_process(double delta) {
    if (!_running) return;
    _time_left -= delta;
    if (_time_left > 0.0) return;
    if (one_shot) {
        stop();
    } else {
        // Keep the rhythm: the overshoot counts toward the next round.
        _time_left += wait_time > 0.0 ? wait_time : 0.0;
        if (_time_left <= 0.0) _time_left = wait_time;
    }
    timeout.emit();
}
