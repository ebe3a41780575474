// Names the zone tree derives ids from: a zone id from its root's name, and the snake-case form
// of a node's name that patch and station ids are made of.
#pragma once

#include <string>
#include <string_view>

class Node;

class ZoneNames {
public:
    // "_" before an upper-case letter that follows a lower-case letter or a digit, then all lower
    // case: "NorthPatch" -> "north_patch", "Well2" -> "well2", "OldMill2B" -> "old_mill2_b".
    static std::string snake_case(std::string_view name);
    // "TownZone" -> "town", "KingsfordNWZone" -> "kingsfordnw"; "" unless it ends in "Zone".
    static std::string zone_id_of_root(std::string_view root_name);
    // The zone id of the first ancestor of `node` whose name ends in "Zone"; "" without one.
    static std::string zone_id_of(const Node& node);
};
