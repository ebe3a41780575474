// Item icons below the content root, found only through catalogue ids so that no text from
// the server ever becomes a file path.
#pragma once

#include <memory>
#include <string_view>

class Texture;

class ItemIcons {
public:
    // Looks the file up once per item id for the whole program, remembering a missing one
    // too (inventory slots redraw often). nullptr when there is no icon.
    static std::shared_ptr<Texture> cached(std::string_view item_id);
    // Looks again on every call (windows opened now and then).
    static std::shared_ptr<Texture> lookup(std::string_view item_id);
    // Forgets what `cached` found (tests; a content root that changed).
    static void clear_cache();
};
