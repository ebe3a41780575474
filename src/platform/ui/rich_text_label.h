// Text in the markup subset, wrapped at the control's width: set it whole or append to it
// line by line (chat and logs). It scrolls by the wheel when taller than itself, can follow
// the newest line, and can instead grow to fit its content.
#pragma once

#include <optional>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/text_layout.h"

class RichTextLabel : public Control {
public:
    explicit RichTextLabel(String name = "RichTextLabel");

    // Replaces everything with the markup; scrolls back to the top.
    void set_text(const String& markup);
    // The markup given so far.
    const String& get_text() const { return _markup; }
    // Adds markup where the text ends (no line break of its own).
    void append_text(const String& markup);
    // Adds a whole line: a line break first unless the text is empty.
    void append_line(const String& markup);
    // Adds text shown exactly as given (it is escaped first).
    void add_text(const String& plain);
    void clear();
    // The text without tags.
    String get_parsed_text() const;

    bool scroll_active = true;
    // Keeps the view on the newest line as text is added.
    bool scroll_following = false;
    // Takes the content's height as its minimum height, and never scrolls.
    void set_fit_content(bool fit);
    bool get_fit_content() const { return _fit_content; }
    double wheel_step = 40.0;

    void scroll_to_top() { set_v_scroll(0.0); }
    void scroll_to_bottom() { set_v_scroll(get_max_scroll()); }
    double get_v_scroll() const { return _scroll; }
    void set_v_scroll(double value);
    double get_max_scroll() const;

    double get_content_height() const;
    double get_content_width() const;
    int get_line_count() const;
    int get_paragraph_count() const { return static_cast<int>(_paragraphs.size()); }

    void set_font_size(int size);
    int get_font_size() const;
    std::optional<Color> default_color;
    Color get_default_color() const;

    // Laid-out paragraphs with their top edges, at the current width.
    struct PlacedParagraph {
        const TextLayout::Paragraph* layout;
        double top;
    };
    std::vector<PlacedParagraph> get_placed_paragraphs() const;

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;
    void _gui_input(const InputEvent& event) override;
    void _layout_children() override;
    // A touch drag up or down scrolls the text (chat logs on phones), as in a scroll area.
    bool _take_over_drag(Vector2 moved) override;
    void _press_cancelled() override { _dragging = false; }

private:
    struct Para {
        std::vector<TextRun> runs;
        mutable TextLayout::Paragraph layout;
        mutable double top = 0.0;
    };
    void add_runs(const std::vector<TextRun>& runs);
    // Paragraphs from `index` on need laying out again.
    void invalidate_from(size_t index);
    void relayout() const;
    void content_changed();
    String _markup;
    std::vector<Para> _paragraphs;
    bool _fit_content = false;
    bool _dragging = false;
    double _scroll = 0.0;
    double _width = 0.0;
    int _font_size = 0;
    // The leading paragraphs whose layout and top are current, and their total height.
    mutable size_t _laid = 0;
    mutable double _height = 0.0;
};
