// A button for one node of a skill tree: unlocked, open to buy, or out of reach.
#pragma once

#include "platform/ui/button.h"

class SkillTreeNode : public Button {
public:
    static constexpr Color UNLOCKED_TINT{0.4f, 1.0f, 0.4f, 1.0f};
    static constexpr Color OUT_OF_REACH_TINT{0.5f, 0.5f, 0.5f, 1.0f};

    explicit SkillTreeNode(String name = "SkillTreeNode");

    // Unlocked wins over purchasable; only a purchasable node can be pressed.
    void apply_state(bool unlocked, bool purchasable);
};
