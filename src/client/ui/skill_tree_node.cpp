// The tint is the node's whole look of its state; the caption is the owner's.
#include "client/ui/skill_tree_node.h"

SkillTreeNode::SkillTreeNode(String name) : Button(std::move(name)) {}

void SkillTreeNode::apply_state(bool unlocked, bool purchasable) {
    if (unlocked) {
        set_disabled(true);
        modulate = UNLOCKED_TINT;
    } else if (purchasable) {
        set_disabled(false);
        modulate = Color(1.0f, 1.0f, 1.0f, 1.0f);
    } else {
        set_disabled(true);
        modulate = OUT_OF_REACH_TINT;
    }
}
