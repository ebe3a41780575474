// One tween: the rise over the whole life, the fade over its last 40 %, then the free.
#include "client/vfx/item_popup.h"

#include "platform/core/scene_registry.h"
#include "platform/core/tween.h"
#include "platform/render/label_2d.h"
#include "platform/render/sprite_2d.h"

// The constructor builds an empty icon and label; show_gain() fills them and starts the tween that
// moves, fades and finally frees the popup.
void ItemPopup::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<ItemPopup>(); });
}

ItemPopup::ItemPopup(String name) : Node2D(std::move(name)) {
    auto icon = std::make_unique<Sprite2D>("Icon");
    icon->position = Vector2(-16.0, 0.0);
    icon->hide();
    add_child(std::move(icon));
    auto label = std::make_unique<Label2D>("Label");
    label->font_size = 13;
    label->outline_size = 2;
    label->position = Vector2(0.0, -8.0);
    add_child(std::move(label));
}

Sprite2D* ItemPopup::get_icon() const {
    return get_node_as<Sprite2D>("Icon");
}

Label2D* ItemPopup::get_label() const {
    return get_node_as<Label2D>("Label");
}

void ItemPopup::show_gain(std::shared_ptr<Texture> icon, const String& text) {
    if (Sprite2D* sprite = get_icon()) {
        // The null test must come before the move on the next line, which empties the pointer.
        // Without an icon only the text shows.
        sprite->set_visible(icon != nullptr);
        sprite->set_texture(std::move(icon));
    }
    if (Label2D* label = get_label()) label->text = text;
    auto t = create_tween();
    t->set_parallel(true);
    // Start and end come from the current y, so place the popup before calling show_gain(). Only y
    // is driven; x stays free.
    t->tween_property<double>([this] { return position.y; }, [this](const double& y) { position.y = y; },
                              position.y - RISE_PX, LIFE_SEC)
        .set_trans(Tween::Trans::QUAD)
        .set_ease(Tween::Ease::OUT);
    // The fade waits 0.78 s and takes 0.52 s, ending with the rise at 1.3 s.
    t->tween_property<float>([this] { return modulate.a; }, [this](const float& a) { modulate.a = a; }, 0.0f,
                             LIFE_SEC * (1.0 - FADE_FROM))
        .set_delay(LIFE_SEC * FADE_FROM);
    // Without this step the free would run alongside the tweens instead of after them.
    t->chain();
    t->tween_callback([this] { queue_free(); });
}
