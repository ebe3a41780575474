// The quest journal: every quest with its standing, one quest's entry with its paragraphs,
// objectives and tips, and the switch that shows or hides the tracker. It keeps the latest
// state and progress of each quest for the whole stay in the world.
#pragma once

#include <map>
#include <string_view>

#include "platform/core/variant.h"
#include "platform/ui/control.h"
#include "shared/quests/quest_db.h"

class Button;
class CheckButton;
class Label;
class Panel;
class QuestListRow;
class RichTextLabel;
class ScrollContainer;
class VBoxContainer;

class QuestJournal : public Control {
public:
    static constexpr const char* SCENE = "client/ui/QuestJournal";
    static constexpr const char* LIST_TITLE = "Quest Journal";

    QuestJournal();
    static void register_scene();

    // Shows or hides the journal; shown, it opens on the list.
    void toggle();
    // Stores the quest's standing; a visible journal redraws what it shows if that is affected.
    void update_quest(const String& quest_id, const String& state, const QuestProgress& progress);
    String get_state(std::string_view quest_id) const;
    QuestProgress get_progress(std::string_view quest_id) const;

    void show_list();
    void open_entry(const String& quest_id);
    // The quest whose entry is open, "" while the list shows.
    const String& get_open_quest() const { return _open; }

    Button* get_back_button() const { return _back; }
    Label* get_title_label() const { return _title; }
    ScrollContainer* get_list_scroll() const { return _list_scroll; }
    VBoxContainer* get_quest_list() const { return _list; }
    ScrollContainer* get_entry_scroll() const { return _entry_scroll; }
    RichTextLabel* get_entry_text() const { return _entry; }
    Label* get_footer_label() const { return _footer; }
    Button* get_close_button() const { return _close; }
    CheckButton* get_tracker_check() const { return _tracker_check; }
    // The rows now listed, in order.
    std::vector<QuestListRow*> get_rows() const;

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    struct Standing {
        String state;
        QuestProgress progress;
    };

    Panel* _panel = nullptr;
    Button* _back = nullptr;
    Label* _title = nullptr;
    ScrollContainer* _list_scroll = nullptr;
    VBoxContainer* _list = nullptr;
    ScrollContainer* _entry_scroll = nullptr;
    RichTextLabel* _entry = nullptr;
    Label* _footer = nullptr;
    Button* _close = nullptr;
    CheckButton* _tracker_check = nullptr;

    std::map<String, Standing, std::less<>> _quests;
    String _open;
    Connection _settings_connection;
};
