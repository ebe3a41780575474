// The Will buffs: toggled powers that drain Will points each tick and raise combat stats,
// gated by tier on the Will level.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

class BuffDB {
public:
    enum class BuffCategory : int { MELEE = 0, RANGED = 1, MAGIC = 2 };
    enum class BuffTier : int { T1 = 1, T2 = 2, T3 = 3 };

    struct TierRequirement {
        BuffTier tier;
        int will_level;
    };

    // One stat key ("melee_accuracy_pct", ...) and its percentage; negative lowers the stat.
    struct StatPct {
        std::string_view key;
        double pct = 0.0;
    };

    struct BuffDefinition {
        std::string_view id;  // empty for the row of an unknown buff
        std::string_view name;
        BuffCategory category = BuffCategory::MELEE;
        BuffTier tier = BuffTier::T1;
        int wp_drain = 0;
        std::span<const StatPct> stats;

        bool empty() const { return id.empty(); }
        // A key the row lacks counts as 0.
        double stat(std::string_view key) const;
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

using BuffDefinition = BuffDB::BuffDefinition;
