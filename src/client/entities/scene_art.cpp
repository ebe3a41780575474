// Reading a scene file: every key has a default, a frame that does not lie on the sheet ends its
// animation there, and a file, once read or found missing, is not looked for again.
#include "client/entities/scene_art.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/core/content_files.h"
#include "platform/core/log.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/sprite_frames.h"
#include "platform/render/texture_cache.h"

namespace {

// Keyed by content root and scene path, so a changed root reads its own files.
std::map<String, SceneArt>& cache() {
    // References into a std::map survive later inserts, which is what lets load() hand out
    // references to its entries.
    static std::map<String, SceneArt> scenes;
    return scenes;
}

// A pair of numbers, else the default.
Vector2 pair_or(const Variant& v, Vector2 def) {
    if (!v.is_array() || v.as_array().size() != 2) return def;
    const Array& a = v.as_array();
    if (!a[0].is_number() || !a[1].is_number()) return def;
    return Vector2(a[0].as_float(), a[1].as_float());
}

int clamp_int(int64_t v, int lo, int hi) {
    // Clamping happens in 64 bits, before the narrowing, so a huge number from the file ends at
    // the limit instead of wrapping.
    return static_cast<int>(std::clamp<int64_t>(v, lo, hi));
}

}  // namespace

// Fills the result in stages, settings first and frames last. Each early return hands back what
// has been read so far, so a bad sheet costs the frames but not the name or offset.
SceneArt SceneArt::parse(const Variant& file, std::string_view where) {
    SceneArt art;
    if (!file.is_dict()) {
        log_warning(TAG, str_format("%.*s is not a JSON object — the stand-in is drawn", int(where.size()),
                                    where.data()));
        return art;
    }
    // Set before the sheet is looked at, so a file whose sheet fails still counts as found.
    art.found = true;
    const Dictionary& d = file.as_dict();
    art.display_name = d.get_string("display_name", "");
    art.rise_on_spawn = d.get_bool("rise_on_spawn", false);
    art.offset = pair_or(d.get("offset"), Vector2());
    const String sheet_path = d.get_string("sheet", "");
    if (sheet_path.empty()) return art;
    if (!ContentFiles::is_safe_relative(sheet_path)) {
        log_warning(TAG, str_format("%.*s: sheet \"%s\" leaves the content root", int(where.size()),
                                    where.data(), sheet_path.c_str()));
        return art;
    }
    const std::shared_ptr<Texture> sheet = TextureCache::find(sheet_path);
    if (!sheet) return art;
    const double sheet_w = sheet->get_width(), sheet_h = sheet->get_height();
    // Without frame_size the cells are squares as high as the sheet: a 128×32 sheet gives four
    // cells of 32×32.
    const Vector2 cell = pair_or(d.get("frame_size"), Vector2(sheet_h, sheet_h));
    if (cell.x < 1.0 || cell.y < 1.0) {
        log_warning(TAG, str_format("%.*s: frame_size must be positive", int(where.size()), where.data()));
        return art;
    }
    auto frames = std::make_shared<SpriteFrames>();
    // Only names from the file may count in the check at the end, which decides whether there are
    // any frames.
    frames->remove_animation("default");
    const Variant& anims = d.get("animations");
    if (anims.is_dict()) {
        for (const auto& [key, value] : anims.as_dict()) {
            const String name = key.as_string();
            // The reference below needs a dictionary that outlives the expression. An entry that
            // is not a dictionary then reads as all defaults: one looping frame at row 0, column
            // 0.
            static const Dictionary NONE;
            const Dictionary& a = value.is_dict() ? value.as_dict() : NONE;
            const int row = clamp_int(a.get_int("row", 0), 0, 4096);
            const int column = clamp_int(a.get_int("column", 0), 0, 4096);
            const int count = clamp_int(a.get_int("frames", 1), 1, 256);
            std::vector<Rect2> cells;
            for (int i = 0; i < count; ++i) {
                const Rect2 r((column + i) * cell.x, row * cell.y, cell.x, cell.y);
                // Ending exactly on the edge is allowed. On a 128×32 sheet with 32×32 cells,
                // column 2 with 4 frames keeps those ending at 96 and 128, then stops at 160 with
                // two frames.
                if (r.position.x + r.size.x > sheet_w || r.position.y + r.size.y > sheet_h) {
                    log_warning(TAG, str_format("%.*s: animation \"%s\" runs off the sheet after %d frames",
                                                int(where.size()), where.data(), name.c_str(), i));
                    break;
                }
                cells.push_back(r);
            }
            // An animation without cells is never added, so each name in the result has a frame 0,
            // which apply_to() reads for still sprites.
            if (cells.empty()) continue;
            frames->add_animation(name);
            frames->set_animation_speed(name, std::clamp(a.get_float("fps", DEFAULT_FPS), 0.0, 240.0));
            frames->set_animation_loop(name, a.get_bool("loop", true));
            for (const Rect2& r : cells) frames->add_frame(name, sheet, 1.0, -1, r);
        }
    }
    // Frames are set only with at least one animation in them; callers take the first name without
    // checking for an empty list.
    if (!frames->get_animation_names().empty()) art.frames = std::move(frames);
    return art;
}

const SceneArt& SceneArt::load(std::string_view scene_path) {
    const String key = ContentFiles::root() + "|" + String(scene_path);
    auto& scenes = cache();
    if (const auto it = scenes.find(key); it != scenes.end()) return it->second;
    const String file = String(scene_path) + ".json";
    const ContentFiles::JsonFile json = ContentFiles::read_json(file);
    SceneArt art;
    if (json.status == ContentFiles::JsonStatus::MISSING)
        log_warning(TAG, str_format("No scene file %s — the stand-in is drawn", file.c_str()));
    else if (json.status == ContentFiles::JsonStatus::UNREADABLE)
        log_warning(TAG, str_format("Can't read the scene file %s — the stand-in is drawn", file.c_str()));
    else
        art = parse(json.value, file);
    // Failed reads are stored too, as an art without frames. The reference returned is to the
    // map's entry, not to the local.
    return scenes.emplace(key, std::move(art)).first->second;
}

void SceneArt::clear() {
    // Destroys the stored entries, so references obtained from load() before this must not be used
    // afterwards.
    cache().clear();
}

bool SceneArt::apply_to(AnimatedSprite2D& sprite) const {
    if (!frames) return false;
    sprite.set_sprite_frames(frames);
    sprite.centered = true;
    sprite.offset = offset;
    return true;
}

bool SceneArt::apply_to(Sprite2D& sprite) const {
    // The null test must come first, as the name lookup goes through frames.
    return frames && apply_to(sprite, frames->get_animation_names().front());
}

bool SceneArt::apply_to(Sprite2D& sprite, std::string_view animation) const {
    // Both tests come before the first change, so a false result leaves the sprite as it was.
    if (!frames || !frames->has_animation(animation)) return false;
    sprite.centered = true;
    sprite.offset = offset;
    sprite.set_region(true, frames->get_frame_region(animation, 0));
    sprite.set_texture(frames->get_frame_texture(animation, 0));
    return true;
}
