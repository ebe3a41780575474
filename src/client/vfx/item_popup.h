// A gained item's icon and text rising from where it was gained and fading out.
#pragma once

#include <memory>

#include "platform/core/node_2d.h"

class Label2D;
class Sprite2D;
class Texture;

class ItemPopup : public Node2D {
public:
    static constexpr const char* SCENE = "client/vfx/ItemPopup";
    // Makes SCENE instantiable by path.
    static void register_scene();

    static constexpr double RISE_PX = 30.0;
    static constexpr double LIFE_SEC = 1.3;
    static constexpr double FADE_FROM = 0.6;  // of the life, when the fade begins

    // Builds the children Icon and Label.
    explicit ItemPopup(String name = "ItemPopup");

    void show_gain(std::shared_ptr<Texture> icon, const String& text);
    Sprite2D* get_icon() const;
    Label2D* get_label() const;
};
