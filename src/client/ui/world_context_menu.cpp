// The world's context menu: a choice is read back by its index, so two equal labels stay two
// entries and the chosen one is the one emitted.
#include "client/ui/world_context_menu.h"

#include "platform/core/scene_registry.h"
#include "platform/ui/popup_menu.h"

WorldContextMenu::WorldContextMenu() : Control("WorldContextMenu") {
    set_anchors_and_offsets_preset(Preset::FULL_RECT);
    mouse_filter = MouseFilter::IGNORE;
    _popup = add_child(std::make_unique<PopupMenu>("Popup"));
    _popup->hide();
    _popup->index_pressed.connect(this, [this](int index) {
        if (index < 0 || index >= _popup->get_item_count()) return;
        const String label = _popup->get_item_text(index);
        const Vector2i tile = _tile;
        // A listener may open the next menu at once; both signals carry this choice.
        option_index_selected.emit(index, label, tile);
        option_selected.emit(label, tile);
    });
}

void WorldContextMenu::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<WorldContextMenu>(); });
}

void WorldContextMenu::show_menu(Vector2 screen_pos, Vector2i tile, const std::vector<String>& options) {
    _tile = tile;
    _popup->clear();
    for (size_t i = 0; i < options.size(); ++i) _popup->add_item(options[i], static_cast<int>(i));
    _popup->popup(screen_pos);
}

void WorldContextMenu::hide_menu() {
    _popup->hide();
}

bool WorldContextMenu::is_open() const {
    return _popup->is_open();
}
