// Farm patch start-up and the look of each patch state.
#include "client/world/props/farm_patch.h"

#include <cmath>

#include "client/world/zone_names.h"
#include "client/world/zone_object_classes.h"
#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "platform/render/canvas.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/texture.h"
#include "platform/render/texture_cache.h"
#include "shared/farming_db.h"

// Builds a bed, weeds and a grid of hidden plant sprites, then redraws them from the server views
// passed to show_state. The first entry into the tree sets the ids and shows an untilled patch
// until a view arrives. show_state picks the bed's image and tint, then hands one crop image path
// to show_plants, which puts that image on the whole grid; an empty path hides the plants.
FarmPatch::FarmPatch(String name) : Node2D(std::move(name)) {
    auto bed = std::make_unique<Sprite2D>("Bed");
    bed->centered = false;
    _bed = add_child(std::move(bed));
    _weeds = add_child(std::make_unique<Node2D>("Weeds"));
    auto plants = std::make_unique<Node2D>("Plants");
    // One planting spot per tile of a patch of the usual size, each standing on its tile's
    // bottom centre.
    const Vector2i size = FarmingDB::PATCH_SIZE;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            auto plant = std::make_unique<Sprite2D>(str_format("Plant%d", y * size.x + x + 1));
            plant->position = Vector2(x * 32 + 16, y * 32 + 28);
            plant->centered = false;
            plant->hide();
            plants->add_child(std::move(plant));
        }
    }
    _plants = add_child(std::move(plants));
}

Vector2i FarmPatch::top_left_tile() const {
    return Vector2i(static_cast<int>(std::floor(position.x / 32)),
                    static_cast<int>(std::floor(position.y / 32)));
}

void FarmPatch::_enter_tree() {
    // A second entry must stop here, since the empty view below would turn a planted patch back to
    // untilled.
    if (_started) return;
    _started = true;
    zone_id = ZoneNames::zone_id_of(*this);
    // Built from zone_id, so that must be set first; renaming the node changes the id.
    patch_id = zone_id + "_" + ZoneNames::snake_case(get_name());
    show_state(Dictionary());
    add_to_group("farm_patch");
    if (Node2D* plants = _plants.get()) plants->add_to_group("ysort_prop");
}

void FarmPatch::show_state(const Dictionary& view) {
    const String state = view.get_string("state", String(FarmingDB::STATE_UNTILLED));
    const bool overgrown = state == FarmingDB::STATE_UNTILLED;
    if (Node2D* weeds = _weeds.get()) weeds->set_visible(overgrown);
    if (Sprite2D* bed = _bed.get()) {
        const String& path = overgrown ? bed_weedy : bed_dug;
        bed->set_texture(path.empty() ? nullptr : TextureCache::get(path));
        const bool wet = state == FarmingDB::STATE_WATERED || state == FarmingDB::STATE_GROWING ||
                         state == FarmingDB::STATE_GROWN;
        // The bed's current alpha is carried over, so wet and dry differ only in colour.
        bed->modulate = wet ? Color(WET_TINT.r, WET_TINT.g, WET_TINT.b, bed->modulate.a)
                            : Color(1, 1, 1, bed->modulate.a);
    }
    // Without a standing crop the plants are cleared here, after the bed is drawn, and seed and
    // stage are not read.
    if (state != FarmingDB::STATE_GROWING && state != FarmingDB::STATE_GROWN) {
        show_plants("");
        return;
    }
    const String seed = view.get_string("seed", "");
    const CropDefinition& crop = FarmingDB::get_crop(seed);
    if (crop.empty()) {
        log_warning("FarmPatch", str_format("%s: unknown seed in %s", patch_id.c_str(),
                                            Variant(view).to_string().c_str()));
        // Nothing is known to draw: no image path is formed from an unknown seed.
        show_plants("");
        return;
    }
    // A grown crop takes the last stage whatever the view says; a growing one without a stage
    // starts at 0.
    const int64_t stage =
        state == FarmingDB::STATE_GROWN ? FarmingDB::GROWTH_STAGES - 1 : view.get_int("stage", 0);
    // An art stem "wheat" at stage 2 gives "assets/crops/wheat_2.png".
    String path =
        str_format("%.*s/%.*s_%lld.png", static_cast<int>(CROP_ART_FOLDER.size()), CROP_ART_FOLDER.data(),
                   static_cast<int>(crop.art.size()), crop.art.data(), static_cast<long long>(stage));
    if (!ContentFiles::exists(path)) {
        log_error("FarmPatch", str_format("Missing crop art %s", path.c_str()));
        // An empty path makes show_plants hide the sprites, so missing art leaves a bare bed.
        path.clear();
    }
    show_plants(path);
}

void FarmPatch::show_plants(const String& image_path) {
    Node2D* plants = _plants.get();
    if (!plants) return;
    const auto tex = image_path.empty() ? nullptr : TextureCache::get(image_path);
    for (const auto& child : plants->get_children()) {
        auto* sprite = dynamic_cast<Sprite2D*>(child.get());
        if (!sprite) continue;
        sprite->set_texture(tex);
        // Puts the image's bottom centre on the planting spot: a 32 by 40 image gets offset (-16,
        // -40).
        if (tex) sprite->offset = Vector2(-Canvas::centring_offset(tex->get_size()).x, -tex->get_height());
        sprite->set_visible(tex != nullptr);
    }
}

void FarmPatch::register_zone_class(ZoneObjectClasses& classes) {
    ZoneClassBuilder<FarmPatch>("FarmPatch")
        .asset("bed_weedy", &FarmPatch::bed_weedy)
        .asset("bed_dug", &FarmPatch::bed_dug)
        .add_to(classes);
}
