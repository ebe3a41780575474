// The gathering-node table and the fishing-method lookups over it.
#include "shared/resource_kind_db.h"

#include <algorithm>

#include "platform/core/log.h"

namespace {

// The arrays from here to LOCH_METHODS have static storage because the table rows only view their
// methods through a span. Built as locals instead, they would leave KINDS pointing at dead memory.
constexpr std::string_view NET_TOOLS[] = {"small_net"};
constexpr std::string_view ROD_TOOLS[] = {"fishing_rod"};
constexpr std::string_view FLY_TOOLS[] = {"fly_fishing_rod"};
constexpr std::string_view LURE_TOOLS[] = {"fishing_rod", "spinner"};

constexpr FishingCatch SHRIMP_CATCHES[] = {{"raw_shrimp", 1, 10}};
constexpr FishingCatch MACKEREL_CATCHES[] = {{"raw_mackerel", 5, 20}};
constexpr FishingCatch COD_CATCHES[] = {{"raw_cod", 15, 45}};
constexpr FishingCatch PERCH_CATCHES[] = {{"raw_perch", 8, 30}};
// The better catch first.
constexpr FishingCatch FLY_CATCHES[] = {{"raw_salmon", 20, 70}, {"raw_trout", 12, 50}};
constexpr FishingCatch PIKE_CATCHES[] = {{"raw_pike", 25, 80}};

// Order inside a methods array matters. The first entry is what fishing_method returns for an
// empty verb, and all_fishing_verbs collects verbs in this order.
constexpr FishingMethod SHALLOWS_METHODS[] = {
    {"Net", NET_TOOLS, "", "You wade into the shallows and sweep your net...", SHRIMP_CATCHES},
};
constexpr FishingMethod SEA_METHODS[] = {
    {"Feather", ROD_TOOLS, "feathers", "You cast a string of feathers out to sea...", MACKEREL_CATCHES},
    {"Bait", ROD_TOOLS, "bait", "You bait your hook with a lugworm and cast out...", COD_CATCHES},
};
// "Bait" also appears in SEA_METHODS, so a verb is unique only within one array. "Bait" gives
// raw_cod at sea_spot but raw_perch at river_spot, which is why lookups need the kind as well.
constexpr FishingMethod RIVER_METHODS[] = {
    {"Bait", ROD_TOOLS, "bait", "You bait your hook and watch the float...", PERCH_CATCHES},
    {"Fly", FLY_TOOLS, "feathers", "You cast your fly across the current...", FLY_CATCHES},
};
constexpr FishingMethod LOCH_METHODS[] = {
    {"Lure", LURE_TOOLS, "", "You cast your spinner out over the loch...", PIKE_CATCHES},
};

// These two live for the whole program so that a failed lookup can still return a reference.
// Callers tell this row from a real one by empty(), which tests for a blank id.
const ResourceKindDefinition EMPTY_KIND{};
const FishingMethod EMPTY_METHOD{};

// The row builders are constexpr because KINDS is constinit and must be filled at compile time.
// Their arguments should be string literals, since the row keeps views and not copies.
constexpr ResourceKindDefinition tree(std::string_view id, std::string_view name, std::string_view loot,
                                      int xp, int level, int respawn, double deplete) {
    return {id, "tree", name, "woodcutting", loot, xp, level, "woodcutting_axe", respawn, deplete, {}};
}

// Every crop shares level 1, no tool and a respawn of 100 ticks; the depletion chance is left
// absent, not set to zero.
constexpr ResourceKindDefinition crop(std::string_view id, std::string_view name, std::string_view loot,
                                      int xp) {
    return {id, "crop", name, "farming", loot, xp, 1, "", 100, std::nullopt, {}};
}

// The respawn is optional here: copper_rock passes nullopt and leaves it absent, while silver_rock
// sets 300.
constexpr ResourceKindDefinition ore(std::string_view id, std::string_view name, std::string_view loot,
                                     int xp, int level, std::optional<int> respawn) {
    return {id, "ore", name, "mining", loot, xp, level, "pickaxe", respawn, std::nullopt, {}};
}

// Loot, xp, level and tool repeat the first method's first catch and first tool, and nothing here
// checks that they agree. For river_spot, raw_perch, 30 and 8 match PERCH_CATCHES, so change both
// together.
constexpr ResourceKindDefinition spot(std::string_view id, std::string_view name, std::string_view loot,
                                      int xp, int level, std::string_view tool,
                                      std::span<const FishingMethod> methods) {
    return {id, "fishing_spot", name, "fishing", loot, xp, level, tool, std::nullopt, std::nullopt, methods};
}

}  // namespace

// clang-format off
constinit const std::array<ResourceKindDefinition, 26> ResourceKindDB::KINDS = {{
    tree("tree", "tree", "logs", 25, 1, 100, 0.25),
    tree("oak_tree", "oak tree", "oak_logs", 40, 10, 150, 0.2),
    tree("maple_tree", "maple tree", "maple_logs", 90, 20, 250, 0.15),
    tree("wispelm_tree", "wispelm tree", "wispelm_logs", 175, 30, 400, 0.1),
    crop("crop_carrot", "carrot plant", "carrot", 4),
    crop("crop_cabbage", "cabbage plant", "cabbage", 4),
    crop("crop_potato", "potato plant", "potato", 4),
    crop("crop_cauliflower", "cauliflower plant", "cauliflower", 4),
    crop("crop_garlic", "garlic plant", "garlic", 4),
    crop("crop_bok_choy", "bok choy plant", "bok_choy", 4),
    crop("crop_corn", "corn plant", "corn", 5),
    crop("crop_pumpkin", "pumpkin plant", "pumpkin", 6),
    crop("crop_radish", "radish plant", "radish", 4),
    crop("crop_parsnip", "parsnip plant", "parsnip", 4),
    crop("crop_wheat", "wheat", "wheat", 5),
    crop("crop_flax", "flax", "flax", 5),
    ore("copper_rock", "copper rock", "copper_ore", 17, 1, std::nullopt),
    ore("tin_rock", "tin rock", "tin_ore", 17, 1, std::nullopt),
    ore("iron_rock", "iron rock", "iron_ore", 35, 10, std::nullopt),
    ore("silver_rock", "silver rock", "silver_ore", 40, 12, 300),
    ore("gold_rock", "gold rock", "gold_ore", 65, 18, 400),
    ore("coal_rock", "coal rock", "coal", 50, 15, 200),
    spot("shrimp_shallows", "shallows", "raw_shrimp", 10, 1, "small_net", SHALLOWS_METHODS),
    spot("sea_spot", "fishing spot", "raw_mackerel", 20, 5, "fishing_rod", SEA_METHODS),
    spot("river_spot", "river fishing spot", "raw_perch", 30, 8, "fishing_rod", RIVER_METHODS),
    spot("loch_spot", "loch fishing spot", "raw_pike", 80, 25, "fishing_rod", LOCH_METHODS),
}};
// clang-format on

const ResourceKindDefinition* ResourceKindDB::find(std::string_view kind) {
    for (const ResourceKindDefinition& row : KINDS) {
        // Ids match exactly, including case. The pointer leads into the static table, so it stays
        // valid and must not be freed.
        if (row.id == kind) return &row;
    }
    return nullptr;
}

// Tests an id without the error log that get_kind writes for an unknown one.
bool ResourceKindDB::has_kind(std::string_view kind) {
    return find(kind) != nullptr;
}

const ResourceKindDefinition& ResourceKindDB::get_kind(std::string_view kind) {
    if (const ResourceKindDefinition* row = find(kind)) return *row;
    // A string_view need not end in a null character, so the length is passed through %.*s, which
    // takes an int.
    log_error("ResourceKindDB",
              str_format("Unknown resource kind: %.*s", static_cast<int>(kind.size()), kind.data()));
    return EMPTY_KIND;
}

std::span<const FishingMethod> ResourceKindDB::fishing_methods(std::string_view kind) {
    const ResourceKindDefinition* row = find(kind);
    // A tree, crop or ore row holds an empty span, so callers can't tell it from an unknown kind
    // by this result.
    return row ? row->methods : std::span<const FishingMethod>{};
}

const FishingMethod& ResourceKindDB::fishing_method(std::string_view kind, std::string_view verb) {
    const std::span<const FishingMethod> methods = fishing_methods(kind);
    // This test must come before front(), which is undefined on an empty span.
    if (methods.empty()) return EMPTY_METHOD;
    // For river_spot an empty verb gives "Bait", the first entry in RIVER_METHODS.
    if (verb.empty()) return methods.front();
    for (const FishingMethod& m : methods) {
        if (m.verb == verb) return m;
    }
    return EMPTY_METHOD;
}

std::vector<std::string_view> ResourceKindDB::all_fishing_verbs() {
    std::vector<std::string_view> verbs;
    for (const ResourceKindDefinition& row : KINDS) {
        for (const FishingMethod& m : row.methods) {
            // The linear search drops repeats while keeping table order, which a sorted set would
            // lose. The result is Net, Feather, Bait, Fly, Lure; the river's "Bait" is skipped
            // because the sea already added it.
            if (std::find(verbs.begin(), verbs.end(), m.verb) == verbs.end()) verbs.push_back(m.verb);
        }
    }
    return verbs;
}
