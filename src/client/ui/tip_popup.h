// The tip card: a one-time hint with a title, a body and a dismiss button. Each tip shows at
// most once per installation (the settings remember it); tips wait their turn in a queue and a
// card dismisses itself after a while.
#pragma once

#include <deque>
#include <functional>
#include <span>
#include <string_view>

#include "platform/ui/control.h"

class Button;
class Label;
class Panel;

struct TipText {
    std::string_view id{};
    std::string_view title{};
    std::string_view body{};
};

class TipPopup : public Control {
public:
    static constexpr const char* SCENE = "client/ui/TipPopup";
    static constexpr double SHOW_SECS = 25.0;

    static const std::span<const TipText> TIPS;

    TipPopup();
    static void register_scene();

    // Queues a tip never seen, not showing and not waiting; shows it at once when none is up.
    void show_tip(std::string_view id);
    // While `held` answers true (a cutscene playing), tips asked for are dropped unseen.
    void set_hold(std::function<bool()> held) { _held = std::move(held); }

    const String& get_showing() const { return _showing; }
    const std::deque<String>& get_queue() const { return _queue; }
    double get_time_left() const { return _time_left; }

    Panel* get_panel() const { return _panel; }
    Label* get_title_label() const { return _title; }
    Label* get_body_label() const { return _body; }
    Button* get_got_it_button() const { return _got_it; }

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    static const TipText* find(std::string_view id);
    void show_next();

    Panel* _panel = nullptr;
    Label* _title = nullptr;
    Label* _body = nullptr;
    Button* _got_it = nullptr;
    std::deque<String> _queue;
    String _showing;
    double _time_left = 0.0;
    std::function<bool()> _held;
};
