// Farming rules: patch states and tools, the crops seeds grow into, the growth-stage rule,
// and each zone's farm patches, read once per zone from its data file.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/rect2.h"
#include "platform/core/variant.h"
#include "platform/core/vector2i.h"
#include "shared/crop_definition.h"
#include "shared/farm_patch_record.h"

class FarmingDB {
public:
    static constexpr std::string_view STATE_UNTILLED = "untilled";
    static constexpr std::string_view STATE_TILLED = "tilled";
    static constexpr std::string_view STATE_WATERED = "watered";
    static constexpr std::string_view STATE_GROWING = "growing";
    static constexpr std::string_view STATE_GROWN = "grown";

    static constexpr std::string_view HOE = "hoe";
    static constexpr std::string_view CAN_EMPTY = "watering_can";
    static constexpr std::string_view CAN_FULL = "watering_can_full";

    static constexpr int GROWTH_STAGES = 6;  // 0-5; 5 is the grown crop
    static constexpr Vector2i PATCH_SIZE = {3, 2};

    static const std::array<CropDefinition, 11> CROPS;

    static bool is_seed(std::string_view item_id);
    // The table's own row, or the empty row.
    static const CropDefinition& get_crop(std::string_view seed_id);
    static int grow_seconds(std::string_view seed_id);
    // Stages 0-4 in equal fifths of the growing time, 5 once grown (or for an unknown seed).
    static int stage_at(std::string_view seed_id, double planted_at, double now);
    // The patch's "state", with "growing" read as "grown" once its time has passed.
    static String state_at(const Dictionary& patch, double now);

    // Only the known zones have patch files; any other id has no patches.
    static std::vector<FarmPatchRecord> get_zone_patches(std::string_view zone_id);
    static FarmPatchRecord get_patch(std::string_view zone_id, std::string_view patch_id);
    // The first patch in file order that holds the tile.
    static FarmPatchRecord patch_at(std::string_view zone_id, Vector2i local_tile);
    static Rect2i rect(const FarmPatchRecord& patch);
    // Chebyshev distance to the nearest tile of the patch; 0 inside.
    static int distance_to(const FarmPatchRecord& patch, Vector2i local_tile);
    static void clear_cache();
};
