// Appearance ids and the animation sets cut from strip sizes.
#include "shared/villager_appearance.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/log_capture.h"

namespace {

// Stands in for the image files: a path in the map has that size, and any other path reads as
// missing. It also records the requests, so a test can check which sheets were looked for and in
// what order.
class FakeImages : public ImageSizeSource {
public:
    // The transparent comparator std::less<> lets find take the string_view directly, without
    // building a std::string for each lookup.
    std::map<std::string, Vector2i, std::less<>> sizes;
    // Mutable because image_size is const in the interface but still has to note each request.
    mutable std::vector<std::string> asked;
    std::optional<Vector2i> image_size(std::string_view path) const override {
        // Recorded before the lookup, so that paths that turn out to be missing are listed too.
        asked.emplace_back(path);
        const auto it = sizes.find(path);
        if (it == sizes.end()) return std::nullopt;
        return it->second;
    }
};

const std::string SHEETS = "assets/villagers/";

}  // namespace

// The clothing names differ between the two sets: the female ids have cloth2-1 where the male ones
// have cloth1. A valid id passes through sanitized unchanged.
TEST(VillagerAppearance, AllSixteenIdsInOrderAndValid) {
    const std::vector<std::string> expected = {
        "male/skin1/base",   "male/skin1/cloth1",     "male/skin1/cloth2",   "male/skin1/cloth3",
        "male/skin2/base",   "male/skin2/cloth1",     "male/skin2/cloth2",   "male/skin2/cloth3",
        "female/skin1/base", "female/skin1/cloth2-1", "female/skin1/cloth2", "female/skin1/cloth3",
        "female/skin2/base", "female/skin2/cloth2-1", "female/skin2/cloth2", "female/skin2/cloth3",
    };
    EXPECT_EQ(VillagerAppearance::all_ids(), expected);
    for (const std::string& id : expected) {
        EXPECT_TRUE(VillagerAppearance::is_valid(id)) << id;
        EXPECT_EQ(VillagerAppearance::sanitized(id), id);
    }
    EXPECT_EQ(VillagerAppearance::DEFAULT_ID, "male/skin1/cloth1");
    EXPECT_TRUE(VillagerAppearance::is_valid(VillagerAppearance::DEFAULT_ID));
}

// An id is valid only as a whole combination. "female/skin1/cloth1" consists of parts that occur
// in valid ids and still fails, as do a different letter case, a trailing space, and a missing,
// empty or additional part.
TEST(VillagerAppearance, InvalidIdsSanitiseToTheDefault) {
    const char* invalid[] = {
        "",
        "female/skin1/cloth1",
        "male/skin1/cloth2-1",
        "male/skin1",
        "male/skin1/cloth1/extra",
        "male/skin3/base",
        "Male/skin1/base",
        "male//base",
        "/skin1/base",
        "male/skin1/",
        "male/skin1/cloth1 ",
        "robot/skin1/base",
    };
    for (const char* id : invalid) {
        EXPECT_FALSE(VillagerAppearance::is_valid(id)) << id;
        EXPECT_EQ(VillagerAppearance::sanitized(id), "male/skin1/cloth1") << id;
    }
    EXPECT_TRUE(VillagerAppearance::is_valid("female/skin2/cloth2-1"));
}

// Frames are squares as high as the strip, and the count is width divided by height, rounded down:
// 320 / 64 gives 5, 100 / 64 gives 1 and 192 / 48 gives 4. The frame size therefore follows each
// sheet and is not fixed at 64.
TEST(VillagerAppearance, FrameCountsFromStripSizes) {
    FakeImages images;
    // The last part of the id gets the prefix "villager-" in the file name, and the animation's
    // name is added at the end, so each animation has a sheet of its own.
    const std::string stem = SHEETS + "female/skin2/villager-cloth2-1";
    images.sizes[stem + "-idle.png"] = {320, 64};
    images.sizes[stem + "-walk.png"] = {100, 64};
    images.sizes[stem + "-hurt.png"] = {192, 48};
    LogCapture logs;
    const VillagerFrames set = VillagerAppearance::build_frames("female/skin2/cloth2-1", images);
    EXPECT_EQ(logs.size(), 0u);
    ASSERT_EQ(set.animations.size(), 3u);
    const VillagerAnimation& idle = set.animations[0];
    EXPECT_EQ(idle.name, "idle");
    EXPECT_TRUE(idle.loops);
    EXPECT_EQ(idle.fps, 8.0);
    EXPECT_EQ(idle.sheet_path, stem + "-idle.png");
    ASSERT_EQ(idle.frames.size(), 5u);
    EXPECT_EQ(idle.frames[0], Rect2i(0, 0, 64, 64));
    // Frame i starts at i times the strip height, so the fifth begins at 4 * 64 = 256.
    EXPECT_EQ(idle.frames[4], Rect2i(256, 0, 64, 64));
    const VillagerAnimation& walk = set.animations[1];
    EXPECT_EQ(walk.name, "walk");
    EXPECT_TRUE(walk.loops);
    EXPECT_EQ(walk.fps, 12.0);
    ASSERT_EQ(walk.frames.size(), 1u);  // the remainder of 36 pixels is ignored
    const VillagerAnimation& hurt = set.animations[2];
    EXPECT_EQ(hurt.name, "hurt");
    EXPECT_FALSE(hurt.loops);  // stops on its last frame
    EXPECT_EQ(hurt.fps, 12.0);
    ASSERT_EQ(hurt.frames.size(), 4u);
    EXPECT_EQ(hurt.frames[3], Rect2i(144, 0, 48, 48));
}

// A missing sheet and one too narrow for a frame both leave their animation out, but only the
// missing one is logged. The animations that remain are still returned.
TEST(VillagerAppearance, MissingAndEmptySheetsAreLeftOut) {
    FakeImages images;
    const std::string stem = SHEETS + "male/skin1/villager-cloth1";
    images.sizes[stem + "-walk.png"] = {768, 64};
    images.sizes[stem + "-hurt.png"] = {63, 64};  // narrower than one frame
    LogCapture logs;
    // An invalid id draws the default look.
    const VillagerFrames set = VillagerAppearance::build_frames("female/skin1/cloth1", images);
    // The requested paths belong to the default look, which shows that the id was sanitised before
    // the paths were built. Each sheet is asked for once, in animation order.
    EXPECT_EQ(images.asked,
              (std::vector<std::string>{stem + "-idle.png", stem + "-walk.png", stem + "-hurt.png"}));
    ASSERT_EQ(set.animations.size(), 1u);
    EXPECT_EQ(set.animations[0].name, "walk");
    // 768 / 64 gives 12 frames.
    EXPECT_EQ(set.animations[0].frames.size(), 12u);
    EXPECT_TRUE(set.has("walk"));
    EXPECT_FALSE(set.has("idle"));
    EXPECT_EQ(logs.lines(),
              std::vector<std::string>{"[VillagerAppearance] Missing sheet: " + stem + "-idle.png"});
    EXPECT_EQ(logs.count(LogLevel::WARNING), 1u);

    // Every villager of that look misses the same sheet: it is named once.
    logs.clear();
    // A separate source object with the same sizes. The warning still does not come back, so the
    // memory of reported sheets is not tied to the source or to a single call.
    FakeImages again = images;
    EXPECT_EQ(VillagerAppearance::build_frames("male/skin1/cloth1", again).animations.size(), 1u);
    EXPECT_EQ(logs.size(), 0u);

    // These sheets exist but have no usable area. A height of 0 must be caught before the width is
    // divided by it, and a negative width must not give a frame count. Because the sheets were
    // found, nothing is logged.
    FakeImages zero;
    zero.sizes[stem + "-idle.png"] = {64, 0};
    zero.sizes[stem + "-walk.png"] = {0, 0};
    zero.sizes[stem + "-hurt.png"] = {-64, 64};
    logs.clear();
    // The empty id falls back to the default look, which is why the sizes stored under the same
    // stem are the ones used.
    EXPECT_TRUE(VillagerAppearance::build_frames("", zero).animations.empty());
    EXPECT_EQ(logs.size(), 0u);
}

// ANIMS and ANIM_SPEED are parallel lists: entry i of both must name the same animation, so a new
// animation goes into both at the same position.
TEST(VillagerAppearance, DrawingConstants) {
    EXPECT_EQ(VillagerAppearance::SPRITE_SCALE, 1.0);
    EXPECT_EQ(VillagerAppearance::FEET_OFFSET_Y, -28.0);
    // An ASSERT, because the loop uses the length of ANIMS to index ANIM_SPEED.
    ASSERT_EQ(VillagerAppearance::ANIMS.size(), VillagerAppearance::ANIM_SPEED.size());
    for (size_t i = 0; i < VillagerAppearance::ANIMS.size(); ++i) {
        EXPECT_EQ(VillagerAppearance::ANIMS[i].name, VillagerAppearance::ANIM_SPEED[i].name);
    }
}
