// A one-line text field. While it has the focus it takes every key and all typed text (so the
// game's shortcut keys stay quiet), asks for the on-screen keyboard, and Enter submits.
// Escape gives the focus up and goes on to the game. Secret mode shows bullets.
#pragma once

#include "platform/ui/control.h"

class LineEdit : public Control {
public:
    explicit LineEdit(String name = "LineEdit");

    // Replaces the text without emitting text_changed; the caret goes to the end.
    void set_text(String text);
    const String& get_text() const { return _text; }
    void clear() { set_text(""); }
    String placeholder_text;
    bool secret = false;
    String secret_character = "\u2022";
    // In code points; 0 for no limit.
    int max_length = 0;
    bool editable = true;

    // Byte index of the caret in the text.
    size_t get_caret() const { return _caret; }
    void set_caret_column(size_t code_points);
    // What is drawn: the text, or bullets in secret mode.
    String get_display_text() const;
    // Horizontal scroll of the drawn text so that the caret stays inside.
    double get_scroll_x() const { return _scroll_x; }
    int get_font_size() const;

    // Typed text and edits (not set_text).
    Signal<String> text_changed;
    // Enter or the keypad's Enter.
    Signal<String> text_submitted;

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;
    void _gui_input(const InputEvent& event) override;
    bool _wants_text_input() const override { return editable; }
    void _focus_changed(bool focused) override;
    void _layout_children() override;

private:
    void insert(std::string_view typed);
    void erase_before();
    void erase_after();
    void caret_from_x(double x);
    void keep_caret_visible();
    // As many secret characters as `text` has code points.
    String bullets_for(std::string_view text) const;
    double display_width_to(size_t byte_index) const;
    String _text;
    size_t _caret = 0;
    double _scroll_x = 0.0;
};
