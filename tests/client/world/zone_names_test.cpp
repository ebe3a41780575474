// Ids made from node names: snake case for patch and station ids, zone ids from root names.
#include "client/world/zone_names.h"

#include <gtest/gtest.h>

// Each case pairs an input with its expected string, and a failure prints the input. The split
// looks at neighbouring characters only, so Well2B breaks between 2 and B, while NWGate has no
// small letter before a capital and stays whole.
TEST(ZoneNames, SnakeCaseSplitsOnlyWhereALowerCaseLetterOrDigitMeetsACapital) {
    const std::pair<const char*, const char*> cases[] = {
        {"NorthPatch", "north_patch"},
        {"Well2", "well2"},
        {"Well2B", "well2_b"},
        {"OldMillNW", "old_mill_nw"},
        {"NWGate", "nwgate"},
        {"already_snake", "already_snake"},
        {"", ""},
        {"A", "a"},
        {"Patch_A", "patch_a"},
        {"x9Y", "x9_y"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(ZoneNames::snake_case(in), want) << in;
}

// The suffix must stand at the end in this exact case; otherwise the id is empty, as it is for a
// bare Zone.
TEST(ZoneNames, ZoneIdIsTheRootNameLowerCasedWithoutItsZoneSuffix) {
    const std::pair<const char*, const char*> cases[] = {
        {"TownZone", "town"},
        {"KingsfordNWZone", "kingsfordnw"},
        {"CinderforgeMineZone", "cinderforgemine"},
        {"Zone", ""},
        {"Town", ""},
        {"TownZoneX", ""},
        {"Townzone", ""},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(ZoneNames::zone_id_of_root(in), want) << in;
}
