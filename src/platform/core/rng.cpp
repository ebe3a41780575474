// Default and scripted randomness.
#include "platform/core/rng.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<Rng*> g_override{nullptr};
}

Rng& Rng::global() {
    // One engine per thread, so a worker preparing a zone never shares one with the frame.
    thread_local DefaultRng default_rng;
    Rng* override_rng = g_override.load();
    return override_rng ? *override_rng : default_rng;
}

void Rng::set_global(Rng* rng) {
    g_override = rng;
}

double DefaultRng::randf() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(_engine);
}

int64_t DefaultRng::randi_range(int64_t lo, int64_t hi) {
    if (lo > hi) std::swap(lo, hi);
    return std::uniform_int_distribution<int64_t>(lo, hi)(_engine);
}

double ScriptedRng::randf() {
    if (_reals.empty()) return 0.0;
    const double v = _reals.front();
    _reals.pop_front();
    return v;
}

int64_t ScriptedRng::randi_range(int64_t lo, int64_t hi) {
    if (lo > hi) std::swap(lo, hi);
    if (_ints.empty()) return lo;
    const int64_t v = _ints.front();
    _ints.pop_front();
    return std::clamp(v, lo, hi);
}
