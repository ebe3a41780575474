// Injectable randomness: game code asks an Rng, tests hand in a scripted one.
#pragma once

#include <cstdint>
#include <deque>
#include <random>

class Rng {
public:
    virtual ~Rng() = default;
    // Uniform real in [0, 1).
    virtual double randf() = 0;
    // Uniform integer in [lo, hi], both included; lo > hi is read as [hi, lo].
    virtual int64_t randi_range(int64_t lo, int64_t hi) = 0;

    // The default: each thread's own engine, seeded from the system's entropy, unless a test
    // set one for every thread.
    static Rng& global();
    static void set_global(Rng* rng);  // nullptr restores the default
};

class DefaultRng : public Rng {
public:
    explicit DefaultRng(uint64_t seed = std::random_device{}()) : _engine(seed) {}
    void seed(uint64_t s) { _engine.seed(s); }
    double randf() override;
    int64_t randi_range(int64_t lo, int64_t hi) override;

private:
    std::mt19937_64 _engine;
};

// Hands out queued values in order; once empty, randf gives 0 and randi_range gives lo.
class ScriptedRng : public Rng {
public:
    ScriptedRng() = default;
    ScriptedRng(std::initializer_list<double> reals) : _reals(reals) {}
    void push_real(double v) { _reals.push_back(v); }
    void push_int(int64_t v) { _ints.push_back(v); }
    double randf() override;
    // A queued integer is clamped into the range.
    int64_t randi_range(int64_t lo, int64_t hi) override;

private:
    std::deque<double> _reals;
    std::deque<int64_t> _ints;
};
