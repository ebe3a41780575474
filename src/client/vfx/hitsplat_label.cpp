// The rise and the fade run together on one tween that ends by freeing the label.
#include "client/vfx/hitsplat_label.h"

#include "platform/core/tween.h"

// spawn() fills in a label and hands it to the parent; entering the tree then starts the tween, so
// no further call is needed.
HitsplatLabel::HitsplatLabel(String name) : Label2D(std::move(name)) {
    font_size = 14;
    outline_size = 3;
    outline_color = Color(0, 0, 0, 1);
    position = Vector2(START_X, START_Y);
}

HitsplatLabel* HitsplatLabel::spawn(Node2D* parent, int amount, Color colour) {
    if (!parent) return nullptr;
    auto label = std::make_unique<HitsplatLabel>();
    label->text = String(std::to_string(amount));
    label->font_color = colour;
    // The parent owns the label, which frees itself after 0.8 s, so callers shouldn't hold on to
    // the returned pointer.
    return parent->add_child(std::move(label));
}

void HitsplatLabel::_enter_tree() {
    auto tween = create_tween();
    tween->set_parallel(true);
    // The target is fixed on entry: from the default y of -32 the label rises to -52.
    tween->tween_property<Vector2>([this] { return position; }, [this](const Vector2& p) { position = p; },
                                   position + Vector2(0.0, -RISE_PX), SECONDS);
    tween->tween_property<double>([this] { return static_cast<double>(modulate.a); },
                                  [this](const double& a) { modulate.a = static_cast<float>(a); }, 0.0,
                                  SECONDS);
    // Ends the parallel group, so the free waits for both rise and fade.
    tween->chain();
    tween->tween_callback([this] { queue_free(); });
}
