// Draws the tracked quest's objectives and sizes the box to them once the text is laid out.
#include "client/ui/quest_tracker.h"

#include <algorithm>

#include "client/ui/interface_layout.h"
#include "client/ui/quest_text.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/panel.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/vbox_container.h"
#include "services/settings_manager.h"

// Builds the widgets once; each parent owns its children, and the members are plain pointers into
// that tree. Afterwards show_quest fills in the texts, update_visibility decides whether the panel
// shows, and fit_to_text gives it its height.
QuestTracker::QuestTracker() : Control("QuestTracker") {
    set_anchors_and_offsets_preset(Preset::FULL_RECT);
    // This control covers the whole screen, so it has to let the mouse through to what lies
    // beneath it.
    mouse_filter = MouseFilter::IGNORE;

    _panel = add_child(std::make_unique<Panel>("Panel"));
    _panel->set_anchors_preset(Preset::TOP_RIGHT);
    // Offsets count from the right edge: -272 to -12 makes the box 260 wide. The height of 100
    // only holds until the first fit_to_text.
    _panel->set_offsets(-WIDTH - 12.0, InterfaceLayout::TRACKER_TOP, -12.0,
                        InterfaceLayout::TRACKER_TOP + 100.0);
    _margin = _panel->add_child(std::make_unique<MarginContainer>("Margin"));
    _margin->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    _margin->set_margins(8.0);
    auto* box = _margin->add_child(std::make_unique<VBoxContainer>("VBox"));
    box->separation = 4;
    auto* header = box->add_child(std::make_unique<HBoxContainer>("Header"));
    _title = header->add_child(std::make_unique<Label>("TitleLabel"));
    _title->size_flags_horizontal = SIZE_EXPAND_FILL;
    _title->set_font_color(QuestText::IN_PROGRESS);
    _close = header->add_child(std::make_unique<Button>("CloseButton", "x"));
    _close->set_custom_minimum_size(Vector2(22.0, 22.0));
    _scroll = box->add_child(std::make_unique<ScrollContainer>("Scroll"));
    _lines = _scroll->add_child(std::make_unique<RichTextLabel>("Lines"));
    _lines->set_fit_content(true);
    _lines->size_flags_horizontal = SIZE_EXPAND_FILL;
    _lines->set_font_size(13);

    // The handler touches no widget and leaves _tracked alone; the panel follows the setting
    // through the connection made in _enter_tree.
    _close->pressed.connect(this, [] {
        SettingsManager* settings = SettingsManager::get();
        if (!settings) return;
        settings->set_show_quest_tracker(false);
        settings->quest_tracker_chosen = true;
        settings->save_settings();
    });
}

void QuestTracker::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<QuestTracker>(); });
}

void QuestTracker::_enter_tree() {
    Control::_enter_tree();
    if (SettingsManager* settings = SettingsManager::get()) {
        // Dropping any earlier connection first means that entering the tree again leaves one
        // handler, not two.
        _settings_connection.disconnect();
        _settings_connection =
            settings->quest_tracker_toggled.connect(this, [this](bool) { update_visibility(); });
    }
    // Changes made while the tracker was outside the tree were not heard, so the setting is read
    // afresh.
    update_visibility();
}

void QuestTracker::_exit_tree() {
    _settings_connection.disconnect();
    Control::_exit_tree();
}

void QuestTracker::update_visibility() {
    const SettingsManager* settings = SettingsManager::get();
    // Without a settings service the tracker counts as wanted.
    const bool wanted = settings ? settings->show_quest_tracker() : true;
    _panel->set_visible(!_tracked.empty() && wanted);
}

void QuestTracker::show_quest(const String& quest_id, const String& state, const QuestProgress& progress) {
    const std::vector<String>& states = QuestDB::get_states(quest_id);
    // The empty list is tested first because back() needs at least one element. A quest that fails
    // this test without being the tracked one changes nothing, so the box keeps what it shows.
    if (states.empty() || state.empty() || state == states.back()) {
        if (quest_id == _tracked) {
            _tracked.clear();
            update_visibility();
        }
        return;
    }
    _tracked = quest_id;
    _title->set_text(QuestText::quest_name(quest_id));
    _lines->set_text(QuestText::tracker_markup(QuestDB::journal_lines(quest_id, state, progress)));
    update_visibility();
    // The fit is put off until after this call. Several calls may queue several fits, which is
    // harmless to the result because each one works from the current text.
    call_deferred([this] { fit_to_text(); });
}

void QuestTracker::fit_to_text() {
    // The text's height depends on the width it wraps at, so the layout comes first.
    _panel->layout_now();
    // Text 180 high gives a scroll area of 180; text 520 high gives 300 and the rest scrolls. This
    // must be set before the margin's minimum size is read, since that size includes it.
    _scroll->set_custom_minimum_size(Vector2(0.0, std::min(_lines->get_content_height(), MAX_SCROLL_HEIGHT)));
    // The box keeps its top right corner and takes the height its content needs.
    const Vector2 needed = _margin->get_combined_minimum_size();
    _panel->set_offsets(-WIDTH - 12.0, InterfaceLayout::TRACKER_TOP, -12.0,
                        InterfaceLayout::TRACKER_TOP + needed.y);
}
