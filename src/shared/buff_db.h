// The Will buffs: toggled powers that drain Will points each tick and raise combat stats,
// gated by tier on the Will level.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "shared/buff_definition.h"

class BuffDB {
public:
    using BuffCategory = ::BuffCategory;
    using BuffTier = ::BuffTier;
    using StatPct = BuffStatPct;

    struct TierRequirement {
        BuffTier tier;
        int will_level;
    };

    static const std::array<TierRequirement, 3> TIER_WILL_REQ;
    // Declaration order is data: the picker lists buffs in it.
    static const std::array<BuffDefinition, 21> BUFFS;

    // The table's own row; an unknown id logs and gives the empty row.
    static const BuffDefinition& get_buff(std::string_view buff_id);
    static int get_wp_drain(std::string_view buff_id);
    static int get_req_will_level(std::string_view buff_id);
    static std::vector<std::string_view> get_buffs_for_category(BuffCategory category);
};
