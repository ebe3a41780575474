// Whether a point lies on what a sprite shows now: the pointer hit test of NPCs and enemies.
#pragma once

#include "platform/core/rect2.h"
#include "platform/core/vector2.h"

class AnimatedSprite2D;

// The box is the current frame's own cell (not the whole sheet it is cut from), each side at
// most `cap` pixels, centred on the sprite's world position. `scaled` also applies the
// sprite's scale (absolute) to the size and its scaled offset to the centre. While the sprite
// has no frame to show, the box is `figure` instead: where the view draws its stand-in, relative
// to the sprite's global position, as drawn (art-less views stay clickable); an empty figure
// holds nothing.
bool frame_hit_box_holds(const AnimatedSprite2D& sprite, Vector2 world, double cap, bool scaled,
                         const Rect2& figure);
