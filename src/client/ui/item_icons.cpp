// One table of known icons per item id, filled on first use.
#include "client/ui/item_icons.h"

#include <string>
#include <unordered_map>

#include "platform/core/content_files.h"
#include "platform/render/texture_cache.h"
#include "shared/item_db.h"

namespace {

// Whether the icon exists; textures stay with the texture cache, which the renderer may drop.
std::unordered_map<std::string, bool>& known() {
    static std::unordered_map<std::string, bool> table;
    return table;
}

std::shared_ptr<Texture> texture_at(const std::string& path) {
    if (path.empty()) return nullptr;
    return TextureCache::find(path);
}

}  // namespace

std::shared_ptr<Texture> ItemIcons::cached(std::string_view item_id) {
    const std::string path = ItemDB::icon_path(item_id);
    if (path.empty()) return nullptr;
    auto& table = known();
    auto it = table.find(path);
    if (it == table.end()) it = table.emplace(path, ContentFiles::exists(path)).first;
    return it->second ? texture_at(path) : nullptr;
}

std::shared_ptr<Texture> ItemIcons::lookup(std::string_view item_id) {
    const std::string path = ItemDB::icon_path(item_id);
    if (path.empty() || !ContentFiles::exists(path)) return nullptr;
    return texture_at(path);
}

void ItemIcons::clear_cache() {
    known().clear();
}
