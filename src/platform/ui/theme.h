// The plain default look of every control, designed at 1280 x 720: dark translucent panels,
// light text, buttons that lighten on hover and darken when pressed.
#pragma once

#include "platform/core/color.h"
#include "platform/ui/style_box.h"

// Holds the shared look as plain values in one mutable object, which controls read through get().
// A colour read while drawing, as the tooltip does, follows a change at the next draw, but a font
// size already used for a text layout stays in it until that text is laid out again.
struct Theme {
    int font_size = 16;
    int small_font_size = 13;
    Color font_color{0.92f, 0.90f, 0.85f, 1.0f};
    Color font_disabled_color{0.55f, 0.55f, 0.55f, 1.0f};
    Color font_hover_color{1.0f, 1.0f, 1.0f, 1.0f};
    Color font_placeholder_color{0.6f, 0.6f, 0.6f, 1.0f};
    // The same numbers are written out again in field_focus and check_mark; changing the accent
    // here leaves those two as they are.
    Color accent{0.95f, 0.78f, 0.35f, 1.0f};

    StyleBox panel{{0.08f, 0.07f, 0.10f, 0.92f}, {0.45f, 0.38f, 0.26f, 1.0f}, 2, 8, 8, 8, 8};
    // The four button boxes differ only in their two colours. The five numbers after the colours
    // are equal, so a change of state does not move the text or resize the box; keep them equal
    // when editing one.
    StyleBox button_normal{{0.20f, 0.18f, 0.22f, 1.0f}, {0.45f, 0.38f, 0.26f, 1.0f}, 1, 10, 5, 10, 5};
    StyleBox button_hover{{0.28f, 0.25f, 0.30f, 1.0f}, {0.70f, 0.58f, 0.35f, 1.0f}, 1, 10, 5, 10, 5};
    StyleBox button_pressed{{0.12f, 0.11f, 0.14f, 1.0f}, {0.80f, 0.66f, 0.40f, 1.0f}, 1, 10, 5, 10, 5};
    StyleBox button_disabled{{0.15f, 0.15f, 0.16f, 1.0f}, {0.30f, 0.30f, 0.30f, 1.0f}, 1, 10, 5, 10, 5};
    StyleBox field{{0.04f, 0.04f, 0.05f, 1.0f}, {0.40f, 0.36f, 0.30f, 1.0f}, 1, 6, 4, 6, 4};
    // Differs from the unfocused field in its second colour alone.
    StyleBox field_focus{{0.04f, 0.04f, 0.05f, 1.0f}, {0.95f, 0.78f, 0.35f, 1.0f}, 1, 6, 4, 6, 4};
    StyleBox popup{{0.10f, 0.09f, 0.12f, 0.97f}, {0.55f, 0.46f, 0.30f, 1.0f}, 1, 4, 4, 4, 4};
    StyleBox tooltip{{0.05f, 0.05f, 0.06f, 0.95f}, {0.55f, 0.46f, 0.30f, 1.0f}, 1, 6, 4, 6, 4};
    StyleBox tab_selected{{0.22f, 0.20f, 0.25f, 1.0f}, {0.70f, 0.58f, 0.35f, 1.0f}, 1, 10, 4, 10, 4};
    StyleBox tab_unselected{{0.12f, 0.11f, 0.14f, 1.0f}, {0.35f, 0.30f, 0.22f, 1.0f}, 1, 10, 4, 10, 4};
    Color popup_hover{0.30f, 0.26f, 0.18f, 1.0f};
    // The panel's second colour at 0.8 alpha, repeated by value.
    Color separator{0.45f, 0.38f, 0.26f, 0.8f};
    Color progress_bg{0.10f, 0.10f, 0.10f, 0.9f};
    Color progress_fill{0.35f, 0.70f, 0.30f, 1.0f};
    Color slider_track{0.25f, 0.23f, 0.27f, 1.0f};
    Color slider_fill{0.75f, 0.62f, 0.35f, 1.0f};
    Color slider_grabber{0.95f, 0.90f, 0.80f, 1.0f};
    Color check_box{0.04f, 0.04f, 0.05f, 1.0f};
    Color check_mark{0.95f, 0.78f, 0.35f, 1.0f};
    Color caret{1.0f, 1.0f, 1.0f, 1.0f};
    Color selection{0.35f, 0.45f, 0.70f, 0.6f};
    Color scroll_bar{0.60f, 0.55f, 0.45f, 0.6f};
    Color link{0.55f, 0.75f, 1.0f, 1.0f};
    int separation = 4;
    int scroll_bar_width = 6;
    int check_size = 18;
    int slider_height = 20;
    int tab_height = 30;

    // The theme in use.
    static Theme& get();
};
