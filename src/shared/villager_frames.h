// A villager look's animation set: each animation's sheet, looping, frame rate and frame regions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/rect2.h"

struct VillagerAnimation {
    std::string name;
    bool loops = false;
    double fps = 0.0;
    std::string sheet_path;      // below the content root
    std::vector<Rect2i> frames;  // square regions of the sheet, left to right
};

// Only the animations whose sheets could be cut; possibly none.
struct VillagerFrames {
    std::vector<VillagerAnimation> animations;

    bool has(std::string_view name) const { return find(name) != nullptr; }
    const VillagerAnimation* find(std::string_view name) const {
        for (const VillagerAnimation& a : animations) {
            if (a.name == name) return &a;
        }
        return nullptr;
    }
};
