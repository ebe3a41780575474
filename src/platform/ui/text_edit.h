// A multi-line text box: Enter starts a new line, arrows move the caret by characters and
// lines. Like a line edit it takes every key while focused, and Escape gives the focus up.
#pragma once

#include <vector>

#include "platform/ui/control.h"

class TextEdit : public Control {
public:
    explicit TextEdit(String name = "TextEdit");

    // Replaces the text without emitting text_changed; the caret goes to the end.
    void set_text(String text);
    const String& get_text() const { return _text; }
    void clear() { set_text(""); }
    String placeholder_text;
    bool editable = true;
    // In code points; 0 for no limit.
    int max_length = 0;

    size_t get_caret() const { return _caret; }
    int get_caret_line() const;
    int get_line_count() const;
    // The text split at line breaks.
    std::vector<String> get_lines() const;
    // First line drawn, so that the caret's line stays in view.
    int get_first_visible_line() const { return _first_line; }
    // Horizontal scroll of the drawn lines, so that the caret stays inside on a long line.
    double get_scroll_x() const { return _scroll_x; }
    int get_font_size() const;

    Signal<> text_changed;

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;
    void _gui_input(const InputEvent& event) override;
    bool _wants_text_input() const override { return editable; }
    void _layout_children() override;

private:
    void insert(std::string_view typed);
    void move_vertical(int lines);
    void keep_caret_visible();
    double caret_x() const;
    size_t line_start(size_t at) const;
    size_t line_end(size_t at) const;
    String _text;
    size_t _caret = 0;
    int _first_line = 0;
    double _scroll_x = 0.0;
};
