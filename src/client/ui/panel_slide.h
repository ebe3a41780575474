// Keeps a side panel's bottom edge on its line above the screen's bottom: 64 px, or 248 px
// while the chat window is open, sliding a visible panel to the new line.
#pragma once

#include <memory>

#include "platform/core/vector2.h"

class Control;
class Node;
class Tween;

class PanelSlide {
public:
    static constexpr double BOTTOM_MARGIN = 64.0;
    static constexpr double CHAT_OPEN_MARGIN = 248.0;
    static constexpr double SLIDE_SECONDS = 0.2;

    // `panel` is anchored to the bottom of its parent (anchor_top = anchor_bottom = 1) with its
    // height in its offsets; the slide's tween lives as long as `owner`.
    PanelSlide(Node* owner, Control* panel);

    static double margin_for(bool chat_open) { return chat_open ? CHAT_OPEN_MARGIN : BOTTOM_MARGIN; }
    // Anchors `panel` to its parent's bottom-right corner, `size` large, `right_margin` in from
    // the right edge and its bottom on the closed chat's line, its height in its offsets.
    static void dock_bottom_right(Control* panel, Vector2 size, double right_margin);

    // Jumps to the line of the current chat state, stopping a slide.
    void place();
    // Hidden panels jump; visible ones slide over SLIDE_SECONDS from where they are.
    void notify_chat_state(bool chat_open, bool visible);
    bool is_chat_open() const { return _chat_open; }
    bool is_sliding() const;
    // How far the panel's bottom edge sits above the bottom of its parent.
    double bottom_margin() const;

private:
    void set_margin(double margin);
    void stop();

    Node* _owner;
    Control* _panel;
    bool _chat_open = false;
    std::shared_ptr<Tween> _slide;
};
