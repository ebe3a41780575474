// The kinds of gathering node (trees, rocks, wild crops, fishing spots): what each trains,
// yields, needs and how it respawns; fishing spots add their methods and catches.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct FishingCatch {
    std::string_view item;
    int level = 1;
    int xp = 0;
};

struct FishingMethod {
    std::string_view verb;                    // empty for the row of "no such method"
    std::span<const std::string_view> tools;  // all of them are needed
    std::string_view bait;                    // used up per catch; "" for none
    std::string_view start;                   // shown when the player starts
    std::span<const FishingCatch> catches;

    bool empty() const { return verb.empty(); }
};

struct ResourceKindDefinition {
    std::string_view id;  // empty for the row of an unknown kind
    std::string_view type;
    std::string_view name;
    std::string_view skill;
    std::string_view loot_item_id;
    int xp_reward = 0;
    int req_level = 1;
    std::string_view tool_required;
    // Absent values leave the server's node record at its own defaults.
    std::optional<int> respawn_ticks;
    std::optional<double> deplete_chance;
    std::span<const FishingMethod> methods;

    bool empty() const { return id.empty(); }
};

class ResourceKindDB {
public:
    // Declaration order is data: all_fishing_verbs follows it.
    static const std::array<ResourceKindDefinition, 26> KINDS;

    static bool has_kind(std::string_view kind);
    // The table's own row; an unknown kind logs and gives the empty row.
    static const ResourceKindDefinition& get_kind(std::string_view kind);
    // Empty, without a log, for a kind without methods or an unknown kind.
    static std::span<const FishingMethod> fishing_methods(std::string_view kind);
    // The first method for verb ""; the empty method when none matches.
    static const FishingMethod& fishing_method(std::string_view kind, std::string_view verb);
    // Each verb once, in order of first appearance.
    static std::vector<std::string_view> all_fishing_verbs();

private:
    static const ResourceKindDefinition* find(std::string_view kind);
};
