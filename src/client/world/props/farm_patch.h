// A farm patch: its bed (overgrown or dug, wet or dry), weeds and crop plants as the server
// reports them.
#pragma once

#include "platform/core/color.h"
#include "platform/core/node_2d.h"
#include "platform/core/variant.h"
#include "platform/core/vector2i.h"

class Sprite2D;
class ZoneObjectClasses;

class FarmPatch : public Node2D {
public:
    static constexpr Color WET_TINT{0.72f, 0.62f, 0.6f};
    // Where crop images lie: "<art stem>_<stage>.png" below it.
    static constexpr std::string_view CROP_ART_FOLDER = "assets/crops";

    // Builds Bed, Weeds and Plants (one sprite per planting spot).
    explicit FarmPatch(String name = "FarmPatch");

    String bed_weedy;
    String bed_dug;

    // Run-time.
    String zone_id;
    String patch_id;

    // The server's view of the patch ("state", "seed", "stage").
    void show_state(const Dictionary& view);
    // (floor(x / 32), floor(y / 32)).
    Vector2i top_left_tile() const;

    Sprite2D* get_bed() const { return _bed.get(); }
    Node2D* get_weeds() const { return _weeds.get(); }
    // Kept after the renderer moves it into the entities layer.
    Node2D* get_plants() const { return _plants.get(); }

    static void register_zone_class(ZoneObjectClasses& classes);

protected:
    void _enter_tree() override;

private:
    void show_plants(const String& image_path);

    NodeRef<Sprite2D> _bed;
    NodeRef<Node2D> _weeds;
    NodeRef<Node2D> _plants;
    bool _started = false;
};
