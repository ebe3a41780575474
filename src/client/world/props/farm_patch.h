// A farm patch: its bed (overgrown or dug, wet or dry), weeds and crop plants as the server
// reports them.
#pragma once

#include "platform/core/color.h"
#include "platform/core/node_2d.h"

class ZoneObjectClasses;

class FarmPatch : public Node2D {
public:
    static constexpr Color WET_TINT{0.72f, 0.62f, 0.6f};

    // Builds Bed, Weeds and Plants (one sprite per planting spot).
    explicit FarmPatch(String name = "FarmPatch");

    String bed_weedy;
    String bed_dug;

    // Run-time.
    String zone_id;
    String patch_id;

    static void register_zone_class(ZoneObjectClasses& classes);
};
