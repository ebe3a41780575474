// The small on-screen box with the objectives of the quest the player is working on. It is
// shown exactly while a quest is tracked and the settings want the tracker.
#pragma once

#include "platform/core/signal.h"
#include "platform/ui/control.h"
#include "shared/quests/quest_db.h"

class Button;
class Label;
class MarginContainer;
class Panel;
class RichTextLabel;
class ScrollContainer;

class QuestTracker : public Control {
public:
    static constexpr const char* SCENE = "client/ui/QuestTracker";
    static constexpr double MAX_SCROLL_HEIGHT = 300.0;
    static constexpr double WIDTH = 260.0;

    QuestTracker();
    static void register_scene();

    // A quest with no states, not started or complete stops being tracked (when it was);
    // any other quest becomes the tracked one.
    void show_quest(const String& quest_id, const String& state, const QuestProgress& progress);
    const String& get_tracked_quest() const { return _tracked; }

    Panel* get_panel() const { return _panel; }
    Label* get_title_label() const { return _title; }
    Button* get_close_button() const { return _close; }
    ScrollContainer* get_scroll() const { return _scroll; }
    RichTextLabel* get_lines() const { return _lines; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    void update_visibility();
    void fit_to_text();

    Panel* _panel = nullptr;
    MarginContainer* _margin = nullptr;
    Label* _title = nullptr;
    Button* _close = nullptr;
    ScrollContainer* _scroll = nullptr;
    RichTextLabel* _lines = nullptr;
    String _tracked;
    Connection _settings_connection;
};
