// A direct child found by name and kept, for nodes that reach their own parts on every draw
// or tick. It looks again whenever the parent's children changed, so it always answers what
// get_node_as would.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/node.h"

template <typename T>
class ChildRef {
public:
    // `name` must outlive the handle (a literal) and name a direct child, not a path.
    explicit ChildRef(std::string_view name) : _name(name) {}

    T* get(const Node* parent) const {
        if (parent != _parent || parent->get_children_version() != _version) {
            _node = parent->template get_node_as<T>(_name);
            _parent = parent;
            _version = parent->get_children_version();
        }
        return _node;
    }

private:
    std::string_view _name;
    mutable const Node* _parent = nullptr;
    mutable uint64_t _version = 0;
    mutable T* _node = nullptr;
};
