// The chat window: Local, Global and Private channels both ways, and a Game tab that collects
// the client's own notices. Every line stays for the session.
#pragma once

#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class LineEdit;
class Panel;
class RichTextLabel;
class TabContainer;

class ChatPanel : public Control {
public:
    static constexpr const char* SCENE = "client/ui/ChatPanel";
    static constexpr int LOCAL_TAB = 0;
    static constexpr int GLOBAL_TAB = 1;
    static constexpr int PRIVATE_TAB = 2;
    static constexpr int GAME_TAB = 3;
    static constexpr double WIDTH = 440.0;
    static constexpr double HEIGHT = 232.0;

    ChatPanel();
    static void register_scene();

    // One line in the log of the channel: "local", "global", "private"/"system" and "game";
    // any other channel goes to Local. Lines of other channels are shown exactly as typed.
    void receive_message(const String& channel, const String& username, const String& message);
    // Flips visibility; shown, the input takes the keyboard.
    void toggle_visible();

    // message, channel ("local", "global" or "private"), target ("" off the private channel).
    Signal<const String&, const String&, const String&> chat_sent;

    TabContainer* get_tabs() const { return _tabs; }
    RichTextLabel* get_local_log() const { return _local_log; }
    RichTextLabel* get_global_log() const { return _global_log; }
    RichTextLabel* get_private_log() const { return _private_log; }
    // Empty until the panel first enters the tree.
    RichTextLabel* get_game_log() const { return _game_log; }
    LineEdit* get_input() const { return _input; }
    LineEdit* get_target_input() const { return _target; }
    Button* get_send_button() const { return _send; }
    Button* get_close_button() const { return _close; }
    Panel* get_panel() const { return _panel; }

    // The line a message makes: the name in bold before it, or the message alone.
    static String format_line(const String& username, const String& message);

protected:
    void _enter_tree() override;

private:
    void send();
    RichTextLabel* log_for(const String& channel) const;

    Panel* _panel = nullptr;
    TabContainer* _tabs = nullptr;
    RichTextLabel* _local_log = nullptr;
    RichTextLabel* _global_log = nullptr;
    RichTextLabel* _private_log = nullptr;
    RichTextLabel* _game_log = nullptr;
    LineEdit* _input = nullptr;
    LineEdit* _target = nullptr;
    Button* _send = nullptr;
    Button* _close = nullptr;
};
