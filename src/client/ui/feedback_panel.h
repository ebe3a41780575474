// The feedback form: a kind, a text, an optional screenshot and the context the client gathered
// when it opened the form, sent as one report. The cancel key closes it while it is open.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class CheckBox;
class Label;
class LinkButton;
class OptionButton;
class PanelContainer;
class TextEdit;

class FeedbackPanel : public Control {
public:
    static constexpr const char* SCENE = "client/ui/FeedbackPanel";
    // In the order of the kind list.
    static constexpr std::array<std::string_view, 3> KINDS = {"bug", "idea", "other"};
    static constexpr int MIN_CHARS = 3;
    static constexpr double WIDTH = 460.0;

    FeedbackPanel();
    static void register_scene();

    // "kind", "text" (trimmed), "context" and, when the box is ticked and there is one, "shot".
    Signal<const Dictionary&> send_requested;

    // A fresh form: the first kind, the text, no status; the screenshot box ticked when there
    // is a screenshot and disabled when there is none. Takes the keyboard.
    void open(const PackedByteArray& screenshot, const Dictionary& context, const String& text = "");
    void close();
    bool is_open() const { return is_visible(); }
    // The report did not leave: the form shows again as it was sent, with the reason.
    void show_send_failure(const String& reason);

    const PackedByteArray& get_screenshot() const { return _screenshot; }
    const Dictionary& get_context() const { return _context; }
    PanelContainer* get_panel() const { return _panel; }
    OptionButton* get_kind_option() const { return _kind; }
    TextEdit* get_text_edit() const { return _text; }
    CheckBox* get_shot_check() const { return _shot; }
    LinkButton* get_community_link() const { return _link; }
    Label* get_status_label() const { return _status; }
    Button* get_send_button() const { return _send; }
    Button* get_cancel_button() const { return _cancel; }

protected:
    void _enter_tree() override;
    void _input(const InputEvent& event) override;

private:
    void send();

    PackedByteArray _screenshot;
    Dictionary _context;
    PanelContainer* _panel = nullptr;
    OptionButton* _kind = nullptr;
    TextEdit* _text = nullptr;
    CheckBox* _shot = nullptr;
    LinkButton* _link = nullptr;
    Label* _status = nullptr;
    Button* _send = nullptr;
    Button* _cancel = nullptr;
};
