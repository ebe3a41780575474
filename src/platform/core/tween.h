// Property animation: steps run one after another, tweeners within a step run together.
// Curves: linear, sine, quad, cubic, elastic, back, each easing in, out or in-out.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/signal.h"
#include "platform/core/vector2.h"

class Tween {
public:
    enum class Trans { LINEAR, SINE, QUAD, CUBIC, ELASTIC, BACK };
    enum class Ease { IN, OUT, IN_OUT };

    // The curve value at t in [0, 1] (0 -> 0, 1 -> 1; elastic and back overshoot between).
    static double interpolate(Trans trans, Ease ease, double t);

    class Tweener {
    public:
        virtual ~Tweener() = default;
        Tweener& set_trans(Trans t) {
            _trans = t;
            _trans_set = true;
            return *this;
        }
        Tweener& set_ease(Ease e) {
            _ease = e;
            _ease_set = true;
            return *this;
        }
        Tweener& set_delay(double seconds) {
            _delay = seconds;
            return *this;
        }

    protected:
        friend class Tween;
        virtual void start() {}
        // Returns true when done; `elapsed` counts from the tweener's start, delay included.
        virtual bool advance(double elapsed) = 0;
        // Delay plus running time, so leftover time carries into the next step.
        virtual double total_time() const { return _delay; }
        double curve(double t) const { return interpolate(_trans, _ease, t); }
        Trans _trans = Trans::LINEAR;
        Ease _ease = Ease::IN_OUT;
        bool _trans_set = false;
        bool _ease_set = false;
        double _delay = 0.0;
    };

    // Animates a value from its current reading (at the tweener's start) to `final_value`.
    template <typename T>
    Tweener& tween_property(std::function<T()> getter, std::function<void(const T&)> setter, T final_value,
                            double duration);
    // Calls `method` with values from `from` to `to`.
    Tweener& tween_method(std::function<void(double)> method, double from, double to, double duration);
    Tweener& tween_interval(double seconds);
    Tweener& tween_callback(std::function<void()> fn);

    // The next tweener joins the previous one's step.
    Tween& parallel() {
        _next_parallel = true;
        return *this;
    }
    // Every following tweener joins the current step (until chain()).
    Tween& set_parallel(bool parallel = true) {
        _all_parallel = parallel;
        return *this;
    }
    Tween& chain() {
        _all_parallel = false;
        _next_parallel = false;
        return *this;
    }
    // 0 loops for ever; n runs the steps n times.
    Tween& set_loops(int loops = 0) {
        _loops = loops;
        return *this;
    }
    // Defaults for tweeners that set no curve of their own.
    Tween& set_trans(Trans t) {
        _default_trans = t;
        return *this;
    }
    Tween& set_ease(Ease e) {
        _default_ease = e;
        return *this;
    }

    void kill() { _killed = true; }
    bool is_valid() const { return !_killed && !_finished; }
    bool is_running() const { return is_valid(); }

    // Advances by delta; false once finished or killed (the tree then drops it).
    bool step(double delta);

    Signal<> finished;
    Signal<int> loop_finished;

private:
    template <typename T>
    class PropertyTweener;
    class MethodTweener;
    class IntervalTweener;
    class CallbackTweener;

    Tweener& append(std::unique_ptr<Tweener> t);

    std::vector<std::vector<std::unique_ptr<Tweener>>> _steps;
    size_t _current = 0;
    double _step_elapsed = 0.0;
    bool _step_started = false;
    bool _next_parallel = false;
    bool _all_parallel = false;
    int _loops = 1;
    int _loops_done = 0;
    bool _killed = false;
    bool _finished = false;
    Trans _default_trans = Trans::LINEAR;
    Ease _default_ease = Ease::IN_OUT;
};

template <typename T>
class Tween::PropertyTweener : public Tween::Tweener {
public:
    PropertyTweener(std::function<T()> g, std::function<void(const T&)> s, T final_value, double duration)
        : _getter(std::move(g)), _setter(std::move(s)), _final(final_value), _duration(duration) {}

protected:
    void start() override {
        if (!_has_initial) {
            _initial = _getter ? _getter() : _final;
            _has_initial = true;
        }
    }
    bool advance(double elapsed) override {
        const double t = elapsed - _delay;
        if (t < 0.0) return false;
        if (_duration <= 0.0 || t >= _duration) {
            _setter(_final);
            return true;
        }
        _setter(lerp_value(_initial, _final, curve(t / _duration)));
        return false;
    }
    double total_time() const override { return _delay + (_duration > 0.0 ? _duration : 0.0); }

private:
    static T lerp_value(const T& a, const T& b, double w) {
        if constexpr (std::is_same_v<T, Color>) {
            return a.lerp(b, static_cast<float>(w));
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return a.lerp(b, w);
        } else {
            return static_cast<T>(a + (b - a) * w);
        }
    }
    std::function<T()> _getter;
    std::function<void(const T&)> _setter;
    T _initial{};
    T _final;
    double _duration;
    bool _has_initial = false;
};

template <typename T>
Tween::Tweener& Tween::tween_property(std::function<T()> getter, std::function<void(const T&)> setter,
                                      T final_value, double duration) {
    return append(
        std::make_unique<PropertyTweener<T>>(std::move(getter), std::move(setter), final_value, duration));
}
