// One look for every name in the world.
#include "client/vfx/name_label.h"

std::unique_ptr<Label2D> make_name_label(double y) {
    auto label = std::make_unique<Label2D>("NameLabel");
    label->horizontal_alignment = Label2D::Align::CENTER;
    label->font_size = 13;
    label->outline_size = 2;
    label->position = Vector2(0.0, y);
    return label;
}
