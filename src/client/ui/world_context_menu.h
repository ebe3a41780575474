// The popup list that a right click or a long press on the world opens: the options the client
// built, in order, each told apart by its index, and the tile they are about.
#pragma once

#include <vector>

#include "platform/core/signal.h"
#include "platform/core/vector2i.h"
#include "platform/ui/control.h"

class PopupMenu;

class WorldContextMenu : public Control {
public:
    static constexpr const char* SCENE = "client/ui/WorldContextMenu";

    WorldContextMenu();
    static void register_scene();

    // Replaces the entries with the labels in order and opens them at the screen point.
    void show_menu(Vector2 screen_pos, Vector2i tile, const std::vector<String>& options);
    void hide_menu();
    bool is_open() const;
    // The tile of the menu last shown; (-1, -1) before the first.
    Vector2i get_tile() const { return _tile; }
    PopupMenu* get_popup() const { return _popup; }

    // The chosen entry's label and the menu's tile.
    Signal<const String&, Vector2i> option_selected;
    // The same choice with its index first, for a listener that tells equal labels apart.
    Signal<int, const String&, Vector2i> option_index_selected;

private:
    PopupMenu* _popup = nullptr;
    Vector2i _tile{-1, -1};
};
