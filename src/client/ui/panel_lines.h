// The lines of a list that panels rebuild in place: the ones still standing, and the old ones
// taken out at the end of the frame.
#pragma once

#include <vector>

#include "platform/core/node.h"

class PanelLines {
public:
    // The children of `list` of type T that are not on their way out, in order.
    template <typename T>
    static std::vector<T*> live(const Node* list) {
        std::vector<T*> out;
        for (const auto& child : list->get_children()) {
            auto* line = dynamic_cast<T*>(child.get());
            if (line && !line->is_queued_for_deletion()) out.push_back(line);
        }
        return out;
    }
    // Hides every line of `list` now and frees it at the end of the frame: the press being
    // handled may be one of theirs.
    static void drop(const Node* list);
};
