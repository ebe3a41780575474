// The kinds of gathering node (trees, rocks, wild crops, fishing spots): what each trains,
// yields, needs and how it respawns; fishing spots add their methods and catches.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "shared/resource_kind_definition.h"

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
