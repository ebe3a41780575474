// The journal's two views, the list and one quest's entry, and its tracker switch, which
// follows the settings both ways.
#include "client/ui/quest_journal.h"

#include "client/ui/interface_layout.h"
#include "client/ui/quest_list_row.h"
#include "client/ui/quest_text.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/check_button.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/vbox_container.h"
#include "services/settings_manager.h"

namespace {
constexpr double WIDTH = 460.0;
constexpr double HEIGHT = 520.0;
}  // namespace

QuestJournal::QuestJournal() : Control("QuestJournal") {
    InterfaceLayout::fill_room(this);
    mouse_filter = MouseFilter::IGNORE;

    _panel = add_child(std::make_unique<Panel>("Panel"));
    _panel->set_anchors_preset(Preset::CENTER);
    // The anchors sit at the screen's middle, so offsets of half the size each way give a panel of
    // 460 by 520 around it.
    _panel->set_offsets(-WIDTH / 2.0, -HEIGHT / 2.0, WIDTH / 2.0, HEIGHT / 2.0);
    auto* box = _panel->add_child(std::make_unique<VBoxContainer>("VBox"));
    box->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    // With the anchors on the panel's edges, these offsets are the inner margin: 14 pixels left
    // and right, 10 above and below.
    box->set_offsets(14.0, 10.0, -14.0, -10.0);
    box->separation = 8;

    auto* header = box->add_child(std::make_unique<HBoxContainer>("Header"));
    header->separation = 8;
    _back = header->add_child(std::make_unique<Button>("BackButton", "< Back"));
    _title = header->add_child(std::make_unique<Label>("TitleLabel", LIST_TITLE));
    _title->set_font_size(20);
    _title->size_flags_horizontal = SIZE_EXPAND_FILL;
    _title->vertical_alignment = Label::VAlign::CENTER;

    _list_scroll = box->add_child(std::make_unique<ScrollContainer>("ListScroll"));
    _list_scroll->size_flags_vertical = SIZE_EXPAND_FILL;
    _list = _list_scroll->add_child(std::make_unique<VBoxContainer>("QuestList"));
    _list->size_flags_horizontal = SIZE_EXPAND_FILL;
    _list->separation = 2;

    _entry_scroll = box->add_child(std::make_unique<ScrollContainer>("EntryScroll"));
    _entry_scroll->size_flags_vertical = SIZE_EXPAND_FILL;
    _entry = _entry_scroll->add_child(std::make_unique<RichTextLabel>("EntryText"));
    _entry->set_fit_content(true);
    _entry->size_flags_horizontal = SIZE_EXPAND_FILL;
    // Both scroll areas expand in the same box, so one of them is kept hidden; show_list and
    // open_entry swap them.
    _entry_scroll->hide();

    _footer = box->add_child(std::make_unique<Label>("FooterLabel"));
    _close = box->add_child(std::make_unique<Button>("CloseButton", "Close"));
    _tracker_check = box->add_child(std::make_unique<CheckButton>("TrackerCheck", "Show quest tracker"));
    _tracker_check->toggle_mode = true;
    // Set without the signal, as the handler below would take a change made here for the player's
    // own choice and save it.
    _tracker_check->set_pressed_no_signal(true);

    _back->pressed.connect(this, [this] { show_list(); });
    _close->pressed.connect(this, [this] { hide(); });
    // A press goes out to the settings, and their quest_tracker_toggled signal comes back to the
    // switch through the connection made in _enter_tree. Without a settings manager the press
    // changes nothing but the switch itself.
    _tracker_check->toggled.connect(this, [](bool on) {
        SettingsManager* settings = SettingsManager::get();
        if (!settings) return;
        settings->set_show_quest_tracker(on);
        // Set before the save, so that the settings are written with both the new value and this
        // mark in place.
        settings->quest_tracker_chosen = true;
        settings->save_settings();
    });
}

void QuestJournal::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<QuestJournal>(); });
}

// The journal starts hidden and on its list. The switch is first set from the settings, as the
// signal only tells of later changes.
void QuestJournal::_enter_tree() {
    Control::_enter_tree();
    hide();
    if (SettingsManager* settings = SettingsManager::get()) {
        _tracker_check->set_pressed_no_signal(settings->show_quest_tracker());
        // Dropping the earlier connection first keeps a journal that enters the tree again from
        // listening twice.
        _settings_connection.disconnect();
        // The silent setter ends the round trip here: with the signal, a change coming from the
        // settings would be written back to them as a choice.
        _settings_connection = settings->quest_tracker_toggled.connect(
            this, [this](bool shown) { _tracker_check->set_pressed_no_signal(shown); });
    }
    show_list();
}

// Outside the tree the switch no longer follows the settings; _enter_tree reads the value afresh
// and connects again.
void QuestJournal::_exit_tree() {
    _settings_connection.disconnect();
    Control::_exit_tree();
}

void QuestJournal::toggle() {
    set_visible(!is_visible());
    // Showing the list on each opening also brings in the updates that arrived while the journal
    // was hidden, since update_quest only stores those.
    if (is_visible()) show_list();
}

// The new standing replaces the old one whole, before any drawing, because both views read it back
// from _quests. With the entry of quest A open, an update for quest B is only stored and appears
// when the list is next shown.
void QuestJournal::update_quest(const String& quest_id, const String& state, const QuestProgress& progress) {
    _quests[quest_id] = Standing{state, progress};
    if (!is_visible()) return;
    if (_open == quest_id) {
        open_entry(quest_id);
    } else if (_open.empty()) {
        show_list();
    }
}

// A quest that has had no update yet gives an empty state, and show_list passes that on like any
// other when it asks for the row's colour.
String QuestJournal::get_state(std::string_view quest_id) const {
    const auto it = _quests.find(quest_id);
    return it == _quests.end() ? String() : it->second.state;
}

QuestProgress QuestJournal::get_progress(std::string_view quest_id) const {
    const auto it = _quests.find(quest_id);
    return it == _quests.end() ? QuestProgress() : it->second.progress;
}

std::vector<QuestListRow*> QuestJournal::get_rows() const {
    std::vector<QuestListRow*> rows;
    for (const auto& child : _list->get_children()) {
        auto* row = dynamic_cast<QuestListRow*>(child.get());
        // In the frame of a rebuild the old rows are still children of the list, so those waiting
        // to be freed are left out.
        if (row && !row->is_queued_for_deletion()) rows.push_back(row);
    }
    return rows;
}

// Builds every row anew from the quest database, so quests without a stored standing are listed
// too. Clearing _open is what tells update_quest that the list is showing.
void QuestJournal::show_list() {
    _open.clear();
    _title->set_text(LIST_TITLE);
    _back->set_disabled(true);
    _list_scroll->show();
    _entry_scroll->hide();
    // Old rows go at the end of the frame: the press being handled may be one of theirs.
    for (QuestListRow* old : get_rows()) {
        old->hide();
        old->queue_free();
    }
    int complete = 0;
    const std::vector<String> ids = QuestDB::all_quest_ids();
    for (const String& id : ids) {
        const String state = get_state(id);
        const Color colour = QuestText::standing_colour(id, state);
        // The count goes by the colour and not by the state, so COMPLETE must stay a colour that
        // no other standing shares, or the footer would count those quests as well.
        if (colour == QuestText::COMPLETE) ++complete;
        auto* row = _list->add_child(std::make_unique<QuestListRow>());
        row->set_quest(id, QuestText::quest_name(id), colour);
        // The id is captured by copy, as the list of ids is gone once this method returns while
        // the row can be pressed much later.
        row->pressed.connect(this, [this, id] { open_entry(id); });
    }
    // With 3 of 10 quests complete this reads "Quests completed: 3/10"; the total is every quest
    // in the database, started or not.
    _footer->set_text("Quests completed: " + std::to_string(complete) + "/" + std::to_string(ids.size()));
}

// Works for any id, stored or not: without a standing the paragraphs are made from an empty state
// and a default progress. _open is set so that later updates of this quest redraw the entry.
void QuestJournal::open_entry(const String& quest_id) {
    _open = quest_id;
    _title->set_text(QuestText::quest_name(quest_id));
    _back->set_disabled(false);
    _list_scroll->hide();
    _entry_scroll->show();
    const auto it = _quests.find(quest_id);
    const QuestProgress progress = it == _quests.end() ? QuestProgress() : it->second.progress;
    _entry->set_text(
        QuestText::entry_markup(QuestDB::journal_lines(quest_id, get_state(quest_id), progress)));
    // One scroll area serves all entries, so the position left by the last one is reset.
    _entry_scroll->scroll_to_top();
}
