// Scenes by path ("client/ui/LoginScreen"): each path names a factory that builds the node
// tree with the names the game expects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/node.h"

class SceneRegistry {
public:
    using Factory = std::function<std::unique_ptr<Node>()>;

    // A later registration of the same path replaces the earlier one (tests swap scenes).
    static void register_scene(const std::string& path, Factory factory);
    static void unregister_scene(const std::string& path);
    static bool has(std::string_view path);
    // A fresh tree, or nullptr with "[SceneRegistry] Scene not registered: %s".
    static std::unique_ptr<Node> instantiate(std::string_view path);
};
