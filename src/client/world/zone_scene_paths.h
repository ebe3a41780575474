// Where each zone's scene lies below the content root (its zone file adds ".tmj").
#pragma once

#include <array>
#include <string_view>

// A compile-time lookup table pairs a zone id with an extensionless scene path, both held as views
// of string literals, so nothing is allocated or freed.
struct ZoneScenePath {
    std::string_view zone_id;
    std::string_view scene;
};

// The size is part of the type: an eleventh row needs 11 here to compile, while a larger size than
// rows leaves blank entries.
inline constexpr std::array<ZoneScenePath, 10> ZONE_SCENE_PATHS = {{
    {"town", "client/world/zones/TownZone"},
    {"northfields", "client/world/zones/NorthfieldsZone"},
    {"cinderforge", "client/world/zones/CinderforgeZone"},
    {"cinderforgemine", "client/world/zones/CinderforgeMineZone"},
    {"sealedworkings", "client/world/zones/SealedWorkingsZone"},
    {"kingsfordnw", "client/world/zones/KingsfordNWZone"},
    {"kingsfordne", "client/world/zones/KingsfordNEZone"},
    {"kingsfordsw", "client/world/zones/KingsfordSWZone"},
    {"kingsfordse", "client/world/zones/KingsfordSEZone"},
    {"testgrounds", "client/world/zones/TestGroundsZone"},
}};
