// Derived from the theme so a change of theme colours reaches the item windows too.
#include "client/ui/window_style.h"

#include "client/ui/interface_layout.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/theme.h"
#include "platform/ui/vbox_container.h"

// Builds the shared window pieces on top of the current theme and hands back pointers to nodes
// their parents hold. The theme's panel style is copied on each call and only its alpha is
// changed, so the theme itself stays as it was; centred_window() gives that copy to its panel,
// while scrolled_list() sets no style.
StyleBox WindowStyle::opaque_panel() {
    StyleBox style = Theme::get().panel;
    style.bg.a = 1.0f;
    return style;
}

VBoxContainer* WindowStyle::scrolled_list(Control* parent, const char* scroll_name, const char* list_name,
                                          Vector2 min_size) {
    auto* scroll = parent->add_child(std::make_unique<ScrollContainer>(scroll_name));
    scroll->set_custom_minimum_size(min_size);
    auto* list = scroll->add_child(std::make_unique<VBoxContainer>(list_name));
    // Stretches the list to the scroll area's width, so rows are not limited to the width of their
    // text.
    list->size_flags_horizontal = Control::SIZE_EXPAND_FILL;
    list->separation = 2;
    return list;
}

WindowStyle::CentredWindow WindowStyle::centred_window(Control* root, Vector2 size, Vector2 margin,
                                                       int separation) {
    InterfaceLayout::fill_room(root);
    root->mouse_filter = Control::MouseFilter::IGNORE;
    auto* panel = root->add_child(std::make_unique<Panel>("Panel"));
    panel->set_anchors_preset(Control::Preset::CENTER);
    // Offsets count from the centre anchors: a 440 by 300 window gets -220, -150, 220 and 150, and
    // so stays centred when the root changes size.
    panel->set_offsets(-size.x / 2.0, -size.y / 2.0, size.x / 2.0, size.y / 2.0);
    panel->style_override = opaque_panel();
    auto* box = panel->add_child(std::make_unique<VBoxContainer>("VBox"));
    box->set_anchors_and_offsets_preset(Control::Preset::FULL_RECT);
    // With full-rect anchors the right and bottom offsets count from the far edges, hence the
    // minus signs. This must follow the preset, which sets the offsets as well.
    box->set_offsets(margin.x, margin.y, -margin.x, -margin.y);
    box->separation = separation;
    return {panel, box};
}
