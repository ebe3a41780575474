// Checks a content folder's zones the way a zone author needs: every zone file against its id,
// the grid, its tile sets and assets, and the zone's resource, station and farm-patch files.
#pragma once

#include <string>
#include <vector>

class ZoneObjectClasses;

struct ZoneProblem {
    std::string zone_id;
    std::string file;
    std::string where;  // "map", a layer cell, an object by name and id
    std::string what;
};

class ZoneCheck {
public:
    // Reads below the current content root; every zone of the zone table is checked.
    static std::vector<ZoneProblem> check_all(const ZoneObjectClasses& classes);
    // One line per problem: "FILE: WHERE: WHAT".
    static std::string format(const ZoneProblem& problem);
};
