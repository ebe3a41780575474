// A countdown node: emits `timeout` when it runs out, once or repeatedly. Being a child of
// its owner, it can never fire after the owner is freed.
#pragma once

#include "platform/core/node.h"

class Timer : public Node {
public:
    explicit Timer(String name = "Timer") : Node(std::move(name)) {}

    double wait_time = 1.0;
    bool one_shot = false;
    bool autostart = false;

    // A positive `seconds` also becomes the wait time.
    void start(double seconds = -1.0);
    void stop();
    bool is_stopped() const { return !_running; }
    double get_time_left() const { return _running ? _time_left : 0.0; }

    Signal<> timeout;

protected:
    void _ready() override;
    void _process(double delta) override;

private:
    bool _running = false;
    double _time_left = 0.0;
};
