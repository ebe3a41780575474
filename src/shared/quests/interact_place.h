// A place in the world whose approach counts as a quest interaction.
#pragma once

#include "platform/core/variant.h"
#include "platform/core/vector2i.h"

struct InteractPlace {
    String id;
    String zone;
    Vector2i tile;  // zone-local
    int range = 0;  // Chebyshev distance in tiles
};
