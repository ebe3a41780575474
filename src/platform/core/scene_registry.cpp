// The table of scene factories.
#include "platform/core/scene_registry.h"

#include <map>
#include <mutex>

#include "platform/core/log.h"

namespace {

// Built on first call, so a registration made while other globals are still being initialised
// finds the mutex and the table ready.
std::mutex& registry_mutex() {
    static std::mutex m;
    return m;
}

// std::less<> lets find take a string_view without building a std::string for each lookup.
std::map<std::string, SceneRegistry::Factory, std::less<>>& registry() {
    static std::map<std::string, SceneRegistry::Factory, std::less<>> table;
    return table;
}

}  // namespace

void SceneRegistry::register_scene(const std::string& path, Factory factory) {
    std::lock_guard<std::mutex> lock(registry_mutex());
    registry()[path] = std::move(factory);
}

void SceneRegistry::unregister_scene(const std::string& path) {
    std::lock_guard<std::mutex> lock(registry_mutex());
    registry().erase(path);
}

bool SceneRegistry::has(std::string_view path) {
    std::lock_guard<std::mutex> lock(registry_mutex());
    return registry().find(path) != registry().end();
}

std::unique_ptr<Node> SceneRegistry::instantiate(std::string_view path) {
    // The factory is copied out and run after the lock is released: std::mutex is not recursive,
    // so a factory that itself calls the registry would otherwise lock it twice.
    Factory factory;
    {
        std::lock_guard<std::mutex> lock(registry_mutex());
        auto it = registry().find(path);
        if (it != registry().end()) factory = it->second;
    }
    if (!factory) {
        // A string_view need not end in a zero byte, so its length is passed along for %.*s.
        log_error("SceneRegistry",
                  str_format("Scene not registered: %.*s", static_cast<int>(path.size()), path.data()));
        return nullptr;
    }
    return factory();
}
