// Farm patch fields, its child nodes and its zone file class.
#include "client/world/props/farm_patch.h"

#include "client/world/zone_object_classes.h"
#include "platform/core/log.h"
#include "platform/render/sprite_2d.h"
#include "shared/farming_db.h"

FarmPatch::FarmPatch(String name) : Node2D(std::move(name)) {
    auto bed = std::make_unique<Sprite2D>("Bed");
    bed->centered = false;
    add_child(std::move(bed));
    add_child(std::make_unique<Node2D>("Weeds"));
    auto plants = std::make_unique<Node2D>("Plants");
    // One planting spot per tile of a patch of the usual size, each drawn from its tile's centre.
    const Vector2i size = FarmingDB::PATCH_SIZE;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            auto plant = std::make_unique<Sprite2D>(str_format("Plant%d", y * size.x + x + 1));
            plant->position = Vector2(x * 32 + 16, y * 32 + 16);
            plant->hide();
            plants->add_child(std::move(plant));
        }
    }
    add_child(std::move(plants));
}

void FarmPatch::register_zone_class(ZoneObjectClasses& classes) {
    ZoneClassBuilder<FarmPatch>("FarmPatch")
        .asset("bed_weedy", &FarmPatch::bed_weedy)
        .asset("bed_dug", &FarmPatch::bed_dug)
        .add_to(classes);
}
