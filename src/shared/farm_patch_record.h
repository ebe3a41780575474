// Where one farm patch of a zone lies, in zone-local tiles.
#pragma once

#include <string>

struct FarmPatchRecord {
    std::string id;  // empty for "no patch"
    int x = 0;
    int y = 0;
    int w = 3;
    int h = 2;

    bool empty() const { return id.empty(); }
    bool operator==(const FarmPatchRecord&) const = default;
};
