// Appearance ids and the cutting of villager strip sheets into animations.
#include "shared/villager_appearance.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/core/content_files.h"
#include "platform/core/log.h"

namespace {

// A missing sheet is named once per file: every villager with that look would repeat it, and
// formatting the line for each arriving player costs more than applying its tick. Another content
// root holds other files, so its misses are named again.
bool first_miss(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> seen;
    const std::lock_guard lock(mutex);
    return seen.insert(path).second;
}

struct Parts {
    std::string_view gender, skin, outfit;
};

// Exactly three parts, each from its list, the outfit from the gender's own four.
bool split_valid(std::string_view id, Parts& out) {
    const size_t a = id.find('/');
    if (a == std::string_view::npos) return false;
    const size_t b = id.find('/', a + 1);
    if (b == std::string_view::npos || id.find('/', b + 1) != std::string_view::npos) return false;
    out = {id.substr(0, a), id.substr(a + 1, b - a - 1), id.substr(b + 1)};
    const auto& skins = VillagerAppearance::SKINS;
    if (std::find(skins.begin(), skins.end(), out.skin) == skins.end()) return false;
    for (const auto& g : VillagerAppearance::OUTFITS) {
        if (g.gender != out.gender) continue;
        return std::find(g.outfits.begin(), g.outfits.end(), out.outfit) != g.outfits.end();
    }
    return false;
}

double anim_speed(std::string_view name) {
    for (const auto& s : VillagerAppearance::ANIM_SPEED) {
        if (s.name == name) return s.fps;
    }
    return 0.0;
}

std::string joined(std::string_view a, std::string_view b, std::string_view c) {
    return std::string(a) + "/" + std::string(b) + "/" + std::string(c);
}

}  // namespace

bool VillagerAppearance::is_valid(std::string_view id) {
    Parts parts;
    return split_valid(id, parts);
}

std::string VillagerAppearance::sanitized(std::string_view id) {
    return is_valid(id) ? std::string(id) : std::string(DEFAULT_ID);
}

std::vector<std::string> VillagerAppearance::all_ids() {
    std::vector<std::string> ids;
    for (std::string_view gender : GENDERS) {
        for (std::string_view skin : SKINS) {
            for (const auto& g : OUTFITS) {
                if (g.gender != gender) continue;
                for (std::string_view outfit : g.outfits) ids.push_back(joined(gender, skin, outfit));
            }
        }
    }
    return ids;
}

std::string VillagerAppearance::sheet_stem(std::string_view id) {
    Parts parts;
    if (!split_valid(id, parts)) split_valid(DEFAULT_ID, parts);
    // Joined by hand: every avatar that comes into view forms these paths.
    std::string stem;
    stem.reserve(SHEET_FOLDER.size() + parts.gender.size() + parts.skin.size() + parts.outfit.size() + 12);
    stem.append(SHEET_FOLDER).append("/").append(parts.gender).append("/").append(parts.skin);
    stem.append("/villager-").append(parts.outfit);
    return stem;
}

VillagerFrames VillagerAppearance::build_frames(std::string_view id, const ImageSizeSource& images) {
    VillagerFrames set;
    const std::string stem = sheet_stem(id);
    for (const Anim& anim : ANIMS) {
        std::string path = stem;
        path.append("-").append(anim.name).append(".png");
        const std::optional<Vector2i> size = images.image_size(path);
        if (!size) {
            if (first_miss(ContentFiles::root() + "\n" + path))
                log_warning("VillagerAppearance", str_format("Missing sheet: %s", path.c_str()));
            continue;
        }
        // Frames are square, as wide as the strip is high; a ragged remainder is ignored.
        const int h = size->y;
        const int n = h > 0 && size->x > 0 ? size->x / h : 0;
        if (n == 0) continue;
        VillagerAnimation out{std::string(anim.name), anim.loops, anim_speed(anim.name), path, {}};
        out.frames.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) out.frames.emplace_back(i * h, 0, h, h);
        set.animations.push_back(std::move(out));
    }
    return set;
}
