// Activity codes that travel in a player's tick record, their tool and effect tables, and
// the eight facings a step between two tiles can have.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/vector2.h"
#include "platform/core/vector2i.h"

class Activity {
public:
    static constexpr int NONE = 0;
    static constexpr int CHOP = 1;
    static constexpr int MINE = 2;
    static constexpr int NET = 3;
    static constexpr int ROD = 4;
    static constexpr int COOK = 5;
    static constexpr int SMELT = 6;
    static constexpr int SMITH = 7;
    static constexpr int SPIN = 8;
    static constexpr int BAKE = 9;
    static constexpr int MILL = 10;
    static constexpr int FLETCH = 11;
    static constexpr int FARM = 12;
    static constexpr int PICKPOCKET = 13;
    static constexpr int STUNNED = 14;
    static constexpr int CRAFT = 15;
    // The wire field has 5 bits; this is the largest code that fits, not an activity.
    static constexpr int MAX = 31;

    struct StationRow {
        std::string_view station_type;
        int activity = NONE;
    };
    struct NamedRow {
        int activity = NONE;
        std::string_view name;
    };

    // Station type to the activity done there; other station types have none.
    static constexpr std::array<StationRow, 7> STATION = {{
        {"furnace", SMELT},
        {"anvil", SMITH},
        {"spinning_wheel", SPIN},
        {"range", BAKE},
        {"mill", MILL},
        {"fletching", FLETCH},
        {"cook_fire", COOK},
    }};

    // Item shown in the hand and over the head.
    static constexpr std::array<NamedRow, 14> TOOL = {{
        {CHOP, "woodcutting_axe"},
        {MINE, "pickaxe"},
        {NET, "small_net"},
        {ROD, "fishing_rod"},
        {COOK, "raw_shrimp"},
        {SMELT, "bronze_bar"},
        {SMITH, "hammer"},
        {SPIN, "bowstring"},
        {BAKE, "bread"},
        {MILL, "flour"},
        {FLETCH, "knife"},
        {FARM, "hoe"},
        {PICKPOCKET, "coins"},
        {CRAFT, "hammer"},
    }};

    // Particle effect played at the target on each swing; names of the effect scene's children.
    static constexpr std::array<NamedRow, 10> TARGET_FX = {{
        {CHOP, "shake"},
        {MINE, "chips"},
        {NET, "splash"},
        {ROD, "splash"},
        {COOK, "puff"},
        {SMELT, "sparks"},
        {SMITH, "sparks"},
        {BAKE, "puff"},
        {MILL, "puff"},
        {FARM, "chips"},
    }};

    // Facing index to unit tile step; y grows southward.
    static constexpr std::array<Vector2i, 8> DIRS = {{
        {1, 0},    // east
        {1, 1},    // south-east
        {0, 1},    // south
        {-1, 1},   // south-west
        {-1, 0},   // west
        {-1, -1},  // north-west
        {0, -1},   // north
        {1, -1},   // north-east
    }};

    // NONE when the station type has no activity.
    static int station_activity(std::string_view station_type);
    // "" when the activity shows no tool or no effect.
    static std::string_view tool_item(int activity);
    static std::string_view target_fx(int activity);

    // Facing of a step from one tile toward another; standing still faces south (2).
    static int facing(Vector2i from, Vector2i to);
    // Unit vector of a facing; the index is clamped to 0..7.
    static Vector2 dir_vector(int facing_index);
};
