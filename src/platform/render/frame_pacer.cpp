// Pacing on the monotonic clock.
#include "platform/render/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

FramePacer::FramePacer()
    : FramePacer(
          [] {
              using namespace std::chrono;
              return duration<double>(steady_clock::now().time_since_epoch()).count();
          },
          [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }) {}

FramePacer::FramePacer(Clock clock, Sleeper sleeper) : _clock(std::move(clock)), _sleep(std::move(sleeper)) {}

double FramePacer::rate_for_display(int refresh_hz, double cap) {
    if (refresh_hz <= 0) return cap;
    return cap > 0.0 ? std::min(cap, static_cast<double>(refresh_hz)) : static_cast<double>(refresh_hz);
}

double FramePacer::target_frame_time(bool focused) const {
    const double fps = (!focused && unfocused_fps > 0.0) ? unfocused_fps : max_fps;
    return fps > 0.0 ? 1.0 / fps : 0.0;
}

double FramePacer::end_frame(bool focused) {
    double now = _clock();
    if (_last < 0.0) _last = now;
    const double target = target_frame_time(focused);
    const double spent = now - _last;
    // Sleep out the rest of the frame; an overrunning sleep shows up in the delta handed back
    // rather than being corrected by spinning.
    if (target > 0.0 && spent < target) {
        _sleep(target - spent);
        now = _clock();
    }
    const double delta = std::clamp(now - _last, 0.0, max_delta);
    _last = now;
    return delta;
}
