// The chat window's tabs, its send rules and the lines each channel writes. Other players'
// names and lines are scrubbed and escaped, so nobody can open a tag or forge a line.
#include "client/ui/chat_panel.h"

#include "client/ui/account_text.h"
#include "client/ui/interface_layout.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/markup.h"
#include "platform/ui/panel.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/tab_container.h"
#include "platform/ui/vbox_container.h"

namespace {

// The input line and Send stay above the bottom bar.
constexpr double BOTTOM_GAP = InterfaceLayout::BAR_LINE;
constexpr double LEFT_GAP = 8.0;

// The parent owns the new log, and the returned pointer only borrows it. scroll_following keeps
// the newest line in view, and the expand flags make the log take whatever room the parent has
// left.
RichTextLabel* add_log(Control* parent, const char* name) {
    auto* log = parent->add_child(std::make_unique<RichTextLabel>(name));
    log->scroll_following = true;
    log->size_flags_vertical = Control::SIZE_EXPAND_FILL;
    log->size_flags_horizontal = Control::SIZE_EXPAND_FILL;
    return log;
}

// What another player typed, safe to place into markup on one line.
String plain(const String& text) {
    // The scrub goes first, so the escape works on the final characters and nothing rewrites its
    // result afterwards.
    return Markup::escape_markup(Markup::scrub_control_characters(text));
}

}  // namespace

// Builds the tabs for Local, Global and Private plus the input row. The Game tab is missing here:
// _enter_tree() adds it, so _game_log stays null until then.
ChatPanel::ChatPanel() : Control("ChatPanel") {
    set_anchors_and_offsets_preset(Preset::FULL_RECT);
    // The root covers the whole screen, so it must let the mouse through. Otherwise clicks beside
    // the panel would stop here.
    mouse_filter = MouseFilter::IGNORE;
    set_visible(false);

    _panel = add_child(std::make_unique<Panel>("Panel"));
    _panel->set_anchors_preset(Preset::BOTTOM_LEFT);
    // Offsets count from the bottom left corner of the screen. Across, the panel runs from 8 to
    // 448; upwards, it starts at BOTTOM_GAP and ends 232 higher.
    _panel->set_offsets(LEFT_GAP, -HEIGHT - BOTTOM_GAP, LEFT_GAP + WIDTH, -BOTTOM_GAP);

    auto* box = _panel->add_child(std::make_unique<VBoxContainer>("VBox"));
    box->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    box->set_offsets(8.0, 8.0, -8.0, -8.0);
    box->separation = 4;

    _tabs = box->add_child(std::make_unique<TabContainer>("Tabs"));
    _tabs->size_flags_vertical = SIZE_EXPAND_FILL;

    // The order in which the tabs are added must match LOCAL_TAB, GLOBAL_TAB and PRIVATE_TAB,
    // because send() picks the channel from the index of the open tab.
    auto* local = _tabs->add_child(std::make_unique<MarginContainer>("Local"));
    _local_log = add_log(local, "LocalLog");
    auto* global = _tabs->add_child(std::make_unique<MarginContainer>("Global"));
    _global_log = add_log(global, "GlobalLog");

    auto* priv = _tabs->add_child(std::make_unique<VBoxContainer>("Private"));
    priv->separation = 4;
    auto* target_row = priv->add_child(std::make_unique<HBoxContainer>("TargetRow"));
    target_row->separation = 6;
    target_row->add_child(std::make_unique<Label>("TargetLabel", "To:"));
    _target = target_row->add_child(std::make_unique<LineEdit>("TargetInput"));
    _target->placeholder_text = "Player name";
    _target->size_flags_horizontal = SIZE_EXPAND_FILL;
    auto* priv_scroll = priv->add_child(std::make_unique<MarginContainer>("PrivScroll"));
    priv_scroll->size_flags_vertical = SIZE_EXPAND_FILL;
    _private_log = add_log(priv_scroll, "PrivLog");

    auto* input_row = box->add_child(std::make_unique<HBoxContainer>("InputRow"));
    input_row->separation = 6;
    _input = input_row->add_child(std::make_unique<LineEdit>("ChatInput"));
    _input->placeholder_text = "Say something…";
    _input->size_flags_horizontal = SIZE_EXPAND_FILL;
    // Enter and the Send button share one path. The submitted text is ignored because send() reads
    // the field itself.
    _input->text_submitted.connect(this, [this](const String&) { send(); });
    _send = input_row->add_child(std::make_unique<Button>("SendButton", "Send"));
    _send->pressed.connect(this, [this] { send(); });

    _close = _panel->add_child(std::make_unique<Button>("CloseButton", "X"));
    _close->set_anchors_preset(Preset::TOP_RIGHT);
    _close->set_offsets(-30.0, 4.0, -4.0, 28.0);
    // Closing just hides the window, so the logs and a half-typed line are still there when it is
    // shown again.
    _close->pressed.connect(this, [this] { hide(); });
}

void ChatPanel::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<ChatPanel>(); });
}

void ChatPanel::_enter_tree() {
    Control::_enter_tree();
    // A panel that leaves the tree and enters it again keeps its first Game tab and does not get a
    // second one.
    if (_game_log) return;
    // The Game tab is the panel's own, after the three channel tabs.
    auto* game = _tabs->add_child(std::make_unique<MarginContainer>("Game"));
    _game_log = add_log(game, "GameLog");
}

// Puts both parts into markup as they are, so the caller must escape them first where needed.
// "Ann" and "hi" give "[b]Ann[/b]: hi".
String ChatPanel::format_line(const String& username, const String& message) {
    if (username.empty()) return message;
    return "[b]" + username + "[/b]: " + message;
}

// System lines share the Private log. The result is null for "game" before the panel has entered
// the tree.
RichTextLabel* ChatPanel::log_for(const String& channel) const {
    if (channel == "global") return _global_log;
    if (channel == "private" || channel == "system") return _private_log;
    if (channel == "game") return _game_log;
    return _local_log;
}

void ChatPanel::receive_message(const String& channel, const String& username, const String& message) {
    RichTextLabel* log = log_for(channel);
    // A game notice that comes before the Game tab exists is dropped, not queued.
    if (!log) return;
    // The client's own notices may carry markup; everything else is shown as typed.
    if (channel == "game")
        log->append_line(format_line(username, message));
    else
        log->append_line(format_line(plain(username), plain(message)));
}

void ChatPanel::toggle_visible() {
    set_visible(!is_visible());
    if (is_visible()) _input->grab_focus();
}

// Takes the channel from the open tab and emits the line. Nothing is written to a log here; lines
// get there through receive_message().
void ChatPanel::send() {
    const String text = AccountText::trimmed(_input->get_text());
    if (text.empty()) return;
    String channel = "local";
    String target;
    switch (_tabs->get_current_tab()) {
        case GLOBAL_TAB:
            channel = "global";
            break;
        case PRIVATE_TAB:
            channel = "private";
            target = AccountText::trimmed(_target->get_text());
            // Nobody to send to: the typed line waits for a name.
            if (target.empty()) return;
            break;
        // Local and Game both end up here, so a line typed on the Game tab goes out on the local
        // channel.
        default:
            break;
    }
    // The text was copied above, so clearing the field does not touch what is emitted. The target
    // name stays for the next private line.
    _input->clear();
    chat_sent.emit(text, channel, target);
}
