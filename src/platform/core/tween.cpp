// Tween curves and stepping. Leftover time of a finished step carries into the next, so a
// sequence lands on the same values whatever the frame length.
#include "platform/core/tween.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

// The base curves, for t in [0, 1]. Only the accelerating form is written out; interpolate derives
// the other eases from it.
double ease_in(Tween::Trans trans, double t) {
    switch (trans) {
        case Tween::Trans::LINEAR:
            return t;
        case Tween::Trans::SINE:
            return 1.0 - std::cos(t * PI / 2.0);
        case Tween::Trans::QUAD:
            return t * t;
        case Tween::Trans::CUBIC:
            return t * t * t;
        case Tween::Trans::ELASTIC: {
            // The ends are returned exactly, because the formula itself gives a value slightly off
            // 0 at t = 0.
            if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
            const double p = 0.3, s = p / 4.0;
            const double u = t - 1.0;
            return -(std::pow(2.0, 10.0 * u) * std::sin((u - s) * (2.0 * PI) / p));
        }
        case Tween::Trans::BACK: {
            const double s = 1.70158;
            // Dips below zero before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about
            // -0.088. Methods driven by this curve must accept values outside their from-to range.
            return t * t * ((s + 1.0) * t - s);
        }
    }
    return t;
}

}  // namespace

// OUT is the IN curve turned end for end, and IN_OUT joins a half-size copy of each. With QUAD at
// t = 0.25, IN gives 0.0625, OUT 1 - 0.5625 = 0.4375 and IN_OUT 0.25 / 2 = 0.125.
double Tween::interpolate(Trans trans, Ease ease, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
        case Ease::IN:
            return ease_in(trans, t);
        case Ease::OUT:
            return 1.0 - ease_in(trans, 1.0 - t);
        case Ease::IN_OUT:
            if (t < 0.5) return ease_in(trans, t * 2.0) / 2.0;
            return 1.0 - ease_in(trans, (1.0 - t) * 2.0) / 2.0;
    }
    return t;
}

class Tween::MethodTweener : public Tween::Tweener {
public:
    MethodTweener(std::function<void(double)> m, double from, double to, double duration)
        : _method(std::move(m)), _from(from), _to(to), _duration(duration) {}

protected:
    bool advance(double elapsed) override {
        const double t = elapsed - _delay;
        // The method is not called at all during the delay.
        if (t < 0.0) return false;
        // Testing for zero duration here also keeps the division below from dividing by zero. The
        // end passes _to itself, so the last value carries no rounding from the curve.
        if (_duration <= 0.0 || t >= _duration) {
            _method(_to);
            return true;
        }
        _method(_from + (_to - _from) * curve(t / _duration));
        return false;
    }
    // A negative duration counts as zero; otherwise the step would report less time than its delay
    // and hand too much on to the next one.
    double total_time() const override { return _delay + std::max(0.0, _duration); }

private:
    std::function<void(double)> _method;
    double _from, _to, _duration;
};

class Tween::IntervalTweener : public Tween::Tweener {
public:
    explicit IntervalTweener(double seconds) : _seconds(seconds) {}

protected:
    bool advance(double elapsed) override { return elapsed >= _delay + _seconds; }
    double total_time() const override { return _delay + std::max(0.0, _seconds); }

private:
    double _seconds;
};

class Tween::CallbackTweener : public Tween::Tweener {
public:
    explicit CallbackTweener(std::function<void()> fn) : _fn(std::move(fn)) {}

protected:
    // Clears the mark each time the step begins, so the callback fires again on every loop.
    void start() override { _fired = false; }
    bool advance(double elapsed) override {
        if (elapsed < _delay) return false;
        // In a parallel step, advance is called again each frame until the slowest tweener ends;
        // the mark keeps the callback to one run.
        if (!_fired) {
            _fired = true;
            if (_fn) _fn();
        }
        return true;
    }

private:
    std::function<void()> _fn;
    bool _fired = false;
};

Tween::Tweener& Tween::append(std::unique_ptr<Tweener> t) {
    // A step is a group of tweeners that run together. The parallel request covers one append
    // only, and the first tweener opens a new step in any case.
    const bool join = !_steps.empty() && (_next_parallel || _all_parallel);
    if (!join) _steps.emplace_back();
    _next_parallel = false;
    _steps.back().push_back(std::move(t));
    return *_steps.back().back();
}

Tween::Tweener& Tween::tween_method(std::function<void(double)> method, double from, double to,
                                    double duration) {
    return append(std::make_unique<MethodTweener>(std::move(method), from, to, duration));
}

Tween::Tweener& Tween::tween_interval(double seconds) {
    return append(std::make_unique<IntervalTweener>(seconds));
}

Tween::Tweener& Tween::tween_callback(std::function<void()> fn) {
    return append(std::make_unique<CallbackTweener>(std::move(fn)));
}

// Returns true while the tween has more to do. One call may pass through several steps: two
// intervals of 0.3 s stepped by 0.4 finish the first and leave the second about 0.1 in.
bool Tween::step(double delta) {
    if (_killed || _finished) return false;
    if (_steps.empty()) {
        _finished = true;
        finished.emit();
        return false;
    }
    double remaining = std::max(0.0, delta);
    double loop_time = 0.0;  // time spent in this pass, to stop zero-length endless loops
    // Caps how many steps a single call can pass through.
    for (int guard = 0; guard < 100000; ++guard) {
        auto& step = _steps[_current];
        if (!_step_started) {
            _step_started = true;
            _step_elapsed = 0.0;
            for (auto& t : step) {
                // Defaults are read when the step begins, not when the tweener was added, so a
                // default changed in between still applies.
                if (!t->_trans_set) t->_trans = _default_trans;
                if (!t->_ease_set) t->_ease = _default_ease;
                t->start();
            }
        }
        _step_elapsed += remaining;
        remaining = 0.0;
        bool all_done = true;
        double step_time = 0.0;
        for (auto& t : step) {
            // A tweener's callback may kill the tween, so the rest of the step must not run after
            // it.
            if (_killed) return false;
            if (!t->advance(_step_elapsed)) all_done = false;
            step_time = std::max(step_time, t->total_time());
        }
        if (_killed) return false;
        if (!all_done) return true;
        // The slowest tweener sets the length of the step; only time beyond that carries over.
        remaining = std::max(0.0, _step_elapsed - step_time);
        loop_time += step_time;
        _step_started = false;
        if (++_current < _steps.size()) continue;
        ++_loops_done;
        // Listeners get a zero-based index: 0 after the first pass.
        loop_finished.emit(_loops_done - 1);
        const bool again = _loops <= 0 || _loops_done < _loops;
        // A loop count of zero or less means endless. An endless tween whose pass took no time is
        // finished here, since it would never use up the remaining time.
        if (!again || (_loops <= 0 && loop_time <= 0.0) || _killed) {
            _finished = true;
            finished.emit();
            return false;
        }
        _current = 0;
        loop_time = 0.0;
        // With no time left, the next pass begins on the next call. An endless 0.5 s loop stepped
        // by 1.2 completes two passes and goes about 0.2 into the third.
        if (remaining <= 0.0) return true;
    }
    return true;
}
