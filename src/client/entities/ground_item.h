// An item lying on a tile: its icon and name (with the count of a stack), and a click area that
// asks to loot it.
#pragma once

#include "platform/core/node_2d.h"
#include "platform/core/signal.h"
#include "platform/core/vector2i.h"

class HitArea2D;
class Label2D;
class Sprite2D;

class GroundItem : public Node2D {
public:
    static constexpr const char* SCENE = "client/entities/GroundItem";
    // Makes SCENE instantiable by path.
    static void register_scene();

    static constexpr double CORNER_INSET = 8.0;
    static constexpr double ICON_PX = 24.0;

    // Builds the children Icon, Label and ClickArea.
    explicit GroundItem(String name = "GroundItem");

    Signal<int> loot_requested;

    String item_id;
    int quantity = 1;

    void setup(int ground_id, const String& item_id, int quantity, Vector2i tile);
    int get_ground_id() const { return _ground_id; }

    Sprite2D* get_icon() const;
    Label2D* get_label() const;
    HitArea2D* get_click_area() const;

    // "name" for one, "name×5" for a stack; the id stands in for an unknown item.
    static String label_for(const String& item_id, int quantity);

private:
    void _on_click_area_input(const InputEvent& event);

    int _ground_id = 0;
};
