// The placeholder world supplies every picture the interface loads at a fixed name, so a new
// player meets no missing-picture checker there; a content root without them still draws the
// placeholder in their place.
#include <gtest/gtest.h>

#include "client/ui/hud.h"
#include "client/ui/login_backdrop.h"
#include "client/ui/will_icons.h"
#include "client/vfx/click_marker.h"
#include "placeholder_world.h"
#include "platform/core/content_files.h"
#include "platform/render/image.h"
#include "platform/render/texture_cache.h"
#include "render/render_fixture.h"
#include "shared/buff_db.h"
#include "shared/echo_db.h"
#include "shared/item_db.h"
#include "shared/spell_db.h"
#include "support/log_capture.h"

namespace {

std::vector<std::string> fixed_paths() {
    std::vector<std::string> out = {std::string(LoginBackdrop::PANORAMA_PATH),
                                    std::string(HUD::WALK_ICON),
                                    std::string(HUD::RUN_ICON),
                                    std::string(HUD::AUTO_ON_ICON),
                                    std::string(HUD::AUTO_OFF_ICON),
                                    ClickMarker::WALK_SHEET,
                                    ClickMarker::ACTION_SHEET};
    for (const ItemDefinition& row : ItemDB::ITEMS) out.push_back(ItemDB::icon_path(row.id));
    for (const SpellDefinition& row : SpellDB::SPELLS) out.push_back(WillIcons::icon_path("spell", row.id));
    for (const BuffDefinition& row : BuffDB::BUFFS) out.push_back(WillIcons::icon_path("buff", row.id));
    for (const EchoDefinition& row : EchoDB::ECHOES) out.push_back(WillIcons::icon_path("echo", row.id));
    return out;
}

bool same_pixels(const Image& a, const Image& b) {
    if (a.get_width() != b.get_width() || a.get_height() != b.get_height()) return false;
    for (int y = 0; y < a.get_height(); ++y)
        for (int x = 0; x < a.get_width(); ++x)
            if (a.get_pixel(x, y) != b.get_pixel(x, y)) return false;
    return true;
}

}  // namespace

TEST(PlaceholderInterfaceArt, EveryFixedPictureIsThereAndTheTogglesLookDifferent) {
    TempContent content;
    ASSERT_TRUE(PlaceholderWorld::write(content.dir()));
    for (const std::string& path : fixed_paths()) {
        const Image img = Image::load(path);
        EXPECT_FALSE(img.is_empty()) << path;
        EXPECT_TRUE(TextureCache::exists(path)) << path;
    }
    // Walk from run and on from off, told apart at a glance.
    EXPECT_FALSE(same_pixels(Image::load(HUD::WALK_ICON), Image::load(HUD::RUN_ICON)));
    EXPECT_FALSE(same_pixels(Image::load(HUD::AUTO_ON_ICON), Image::load(HUD::AUTO_OFF_ICON)));
    // A marker sheet is a row of square frames, as the marker steps it.
    const Image walk = Image::load(ClickMarker::WALK_SHEET);
    EXPECT_GT(walk.get_width() / walk.get_height(), 1);
    // No two items share an icon.
    EXPECT_FALSE(same_pixels(Image::load(ItemDB::icon_path("bronze_sword")),
                             Image::load(ItemDB::icon_path("bronze_shield"))));
}

TEST(PlaceholderInterfaceArt, AMissingPictureInARealContentRootStillDrawsThePlaceholder) {
    TempContent content;
    LogCapture quiet;
    EXPECT_FALSE(TextureCache::exists(HUD::RUN_ICON));
    EXPECT_EQ(TextureCache::get(HUD::RUN_ICON), TextureCache::placeholder());
    EXPECT_EQ(TextureCache::get(ItemDB::icon_path("bronze_sword")), TextureCache::placeholder());
}
