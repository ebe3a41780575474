// The circle is the largest that fits: its radius is the smaller half side.
#include "platform/ui/circle_mask.h"

#include <algorithm>

CircleMask::CircleMask(String name) : Control(std::move(name)) { clip_contents = true; }

double CircleMask::get_radius() const { return std::min(get_size().x, get_size().y) * 0.5; }

bool CircleMask::has_point(Vector2 local) const { return local.distance_to(get_center()) <= get_radius(); }
