// The path is formed from the table row's own id, never from the caller's text.
#include "client/ui/will_icons.h"

#include <set>

#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "platform/render/texture_cache.h"
#include "shared/buff_db.h"
#include "shared/echo_db.h"
#include "shared/spell_db.h"

namespace {

// Turns a type and an id into an icon, in three steps: catalogue_id finds the id in its table,
// icon_path builds the path from the table's copy, and lookup checks the file before it asks the
// texture cache. A step that finds nothing ends in nullptr, and the caller then shows the name.
constexpr const char* TAG = "WillIcons";

// Paths already reported missing; slots redraw often and each would report again.
std::set<std::string>& reported() {
    static std::set<std::string> paths;
    return paths;
}

// Returns a view of the table's own id, or an empty one when the type is unknown or the id belongs
// to another type.
std::string_view catalogue_id(std::string_view type, std::string_view id) {
    if (type == "spell") {
        for (const SpellDefinition& row : SpellDB::SPELLS)
            if (row.id == id) return row.id;
    } else if (type == "buff") {
        for (const BuffDefinition& row : BuffDB::BUFFS)
            if (row.id == id) return row.id;
    } else if (type == "echo") {
        return EchoDB::find(id).id;
    }
    return {};
}

}  // namespace

std::string WillIcons::icon_path(std::string_view type, std::string_view id) {
    const std::string_view known = catalogue_id(type, id);
    if (known.empty()) return "";
    // A string_view need not end in a zero byte, so its length is passed along.
    return str_format("assets/will/%.*s.png", int(known.size()), known.data());
}

std::shared_ptr<Texture> WillIcons::lookup(std::string_view type, std::string_view id) {
    const std::string path = icon_path(type, id);
    if (path.empty()) return nullptr;
    if (!ContentFiles::exists(path)) {
        // The second member is true only on the first insert of a path, which limits the warning
        // to one.
        if (reported().insert(path).second)
            log_warning(TAG, str_format("No icon at %s; its name is shown instead", path.c_str()));
        return nullptr;
    }
    return TextureCache::find(path);
}

void WillIcons::forget_missing() {
    reported().clear();
}
