// The looks a character or NPC can have (gender / skin / outfit), checking and sanitising
// appearance ids, and cutting a look's strip sheets into its animation set.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "shared/image_size_source.h"
#include "shared/villager_frames.h"

class VillagerAppearance {
public:
    struct GenderOutfits {
        std::string_view gender;
        std::array<std::string_view, 4> outfits;
    };
    struct Anim {
        std::string_view name;
        bool loops;
    };
    struct AnimSpeed {
        std::string_view name;
        double fps;
    };

    static constexpr std::array<std::string_view, 2> GENDERS = {"male", "female"};
    static constexpr std::array<std::string_view, 2> SKINS = {"skin1", "skin2"};
    // The genders differ in their second outfit.
    static constexpr std::array<GenderOutfits, 2> OUTFITS = {{
        {"male", {"base", "cloth1", "cloth2", "cloth3"}},
        {"female", {"base", "cloth2-1", "cloth2", "cloth3"}},
    }};
    static constexpr std::string_view DEFAULT_ID = "male/skin1/cloth1";
    static constexpr std::array<Anim, 3> ANIMS = {{{"idle", true}, {"walk", true}, {"hurt", false}}};
    static constexpr std::array<AnimSpeed, 3> ANIM_SPEED = {{{"idle", 8.0}, {"walk", 12.0}, {"hurt", 12.0}}};
    static constexpr double SPRITE_SCALE = 1.0;
    // The sprite is drawn this far above its node so the figure's feet stand on the node.
    static constexpr double FEET_OFFSET_Y = -28.0;
    // Sheets live in <folder>/<gender>/<skin>/villager-<outfit>-<anim>.png.
    static constexpr std::string_view SHEET_FOLDER = "assets/villagers";

    static bool is_valid(std::string_view id);
    static std::string sanitized(std::string_view id);
    // The 16 valid ids: gender-major, then skin, then outfit.
    static std::vector<std::string> all_ids();
    // The animation set of the sanitised id; a missing sheet is logged and left out.
    static VillagerFrames build_frames(std::string_view id, const ImageSizeSource& images);

private:
    // "<folder>/<gender>/<skin>/villager-<outfit>" of the sanitised id.
    static std::string sheet_stem(std::string_view id);
};
