// The small box that shows a control's tooltip text after the pointer has rested on it for a
// moment, beside the pointer and kept on the screen. Input routing arms and disarms it.
#pragma once

#include "platform/ui/control.h"
#include "platform/ui/text_layout.h"

class TooltipPopup : public Control {
public:
    explicit TooltipPopup(String name = "TooltipPopup");

    // Shows `text` after `delay` seconds unless disarmed first.
    void arm(const String& text, Vector2 pointer, double delay);
    void disarm();
    void pointer_moved(Vector2 pointer);
    // Waiting out the delay before it shows.
    bool is_armed() const { return _armed; }
    const String& get_text() const { return _text; }
    // How far from the pointer the box opens.
    Vector2 pointer_offset{14.0, 18.0};

    const TextLayout::Paragraph& get_layout() const { return _layout; }

    void _draw(Canvas& canvas) override;

protected:
    void _process(double delta) override;
    Vector2 _get_minimum_size() const override;

private:
    void place();
    String _text;
    Vector2 _pointer;
    double _wait = 0.0;
    bool _armed = false;
    TextLayout::Paragraph _layout;
};
