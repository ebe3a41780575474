// Crops, growth stages, patch states, and the per-zone patch files with their cache.
#include "shared/farming_db.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/core/content_files.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

// As with any table written out twice, rows are matched by position, and the lookup by seed must
// lead back to the same row. The art names are compared letter for letter, spaces and spelling
// included.
TEST(FarmingDB, CropRows) {
    struct Row {
        const char* seed;
        const char* crop;
        const char* produce;
        int level, minutes, plant_xp, harvest_xp, yield_min, yield_max;
        const char* art;
    };
    const Row rows[] = {
        {"potato_seed", "Potatoes", "potato", 1, 5, 8, 9, 3, 6, "crops-potato"},
        {"carrot_seed", "Carrots", "carrot", 3, 6, 10, 11, 3, 6, "crops-carrot"},
        {"radish_seed", "Radishes", "radish", 5, 8, 12, 13, 3, 6, "crops-radish"},
        {"cabbage_seed", "Cabbages", "cabbage", 7, 10, 14, 16, 3, 6, "crops-red cabagge"},
        {"wheat_seed", "Wheat", "wheat", 9, 10, 15, 14, 4, 8, "crops-wheat"},
        {"garlic_seed", "Garlic", "garlic", 11, 14, 18, 20, 3, 6, "crops-garlic"},
        {"parsnip_seed", "Parsnips", "parsnip", 14, 16, 22, 24, 3, 6, "crops-parsnip"},
        {"bok_choy_seed", "Bok choy", "bok_choy", 17, 20, 26, 28, 3, 6, "crops-bok chok"},
        {"corn_seed", "Corn", "corn", 20, 25, 32, 34, 3, 7, "crops-corn"},
        {"cauliflower_seed", "Cauliflowers", "cauliflower", 24, 30, 40, 42, 3, 6, "crops-cauliflower"},
        {"pumpkin_seed", "Pumpkins", "pumpkin", 28, 40, 50, 60, 2, 4, "crops-pumpkin"},
    };
    // Fatal, because the loop indexes the crop table by the number of expected rows.
    ASSERT_EQ(FarmingDB::CROPS.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const CropDefinition& c = FarmingDB::CROPS[i];
        SCOPED_TRACE(r.seed);
        EXPECT_EQ(c.seed_id, r.seed);
        // Comparing addresses shows that the lookup returns the table's own row and not a copy
        // with equal fields.
        EXPECT_EQ(&FarmingDB::get_crop(r.seed), &c);
        EXPECT_TRUE(FarmingDB::is_seed(r.seed));
        EXPECT_EQ(c.crop, r.crop);
        EXPECT_EQ(c.produce, r.produce);
        EXPECT_EQ(
            std::vector<int>({c.req_level, c.grow_minutes, c.plant_xp, c.harvest_xp, c.yield[0], c.yield[1]}),
            std::vector<int>({r.level, r.minutes, r.plant_xp, r.harvest_xp, r.yield_min, r.yield_max}));
        EXPECT_EQ(c.art, r.art);
        // The table holds minutes and the clock functions work in seconds: 5 minutes for potatoes
        // become 300.
        EXPECT_EQ(FarmingDB::grow_seconds(r.seed), r.minutes * 60);
    }
    // The crop table is keyed by seed. The id of the harvested item is therefore unknown: it gives
    // an empty crop and a growing time of 0.
    EXPECT_FALSE(FarmingDB::is_seed("potato"));
    EXPECT_TRUE(FarmingDB::get_crop("potato").empty());
    EXPECT_EQ(FarmingDB::grow_seconds("potato"), 0);
    EXPECT_EQ(FarmingDB::PATCH_SIZE, Vector2i(3, 2));
    EXPECT_EQ(FarmingDB::GROWTH_STAGES, 6);
}

// Six stages, 0 to 5, leave five equal steps to grow through. Potatoes need 300 seconds, so a step
// is 60: 59 seconds is still stage 0, 60 is stage 1, 150 is 2 and 299.9 is 4. Only the full 300
// gives stage 5, where it stays. A pumpkin's step is 480 seconds.
TEST(FarmingDB, GrowthStages) {
    // Times are doubles in seconds. Rows with a clock earlier than the planting expect stage 0,
    // and an unknown or empty seed expects the last stage even with no time passed.
    struct Case {
        const char* seed;
        double planted, now;
        int stage;
    };
    const Case cases[] = {
        {"potato_seed", 1000, 1000, 0},   {"potato_seed", 1000, 500, 0},
        {"potato_seed", 1000, 1059, 0},   {"potato_seed", 1000, 1060, 1},
        {"potato_seed", 1000, 1150, 2},   {"potato_seed", 1000, 1299, 4},
        {"potato_seed", 1000, 1299.9, 4}, {"potato_seed", 1000, 1300, 5},
        {"potato_seed", 1000, 1e12, 5},   {"pumpkin_seed", 0, 2399, 4},
        {"pumpkin_seed", 0, 2400, 5},     {"pumpkin_seed", 0, 480, 1},
        {"unknown_seed", 1000, 1000, 5},  {"", 0, 0, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FarmingDB::stage_at(c.seed, c.planted, c.now), c.stage) << c.seed << c.now;
    // The same elapsed times as above from another starting point: only the difference between the
    // two times counts.
    EXPECT_EQ(FarmingDB::stage_at("potato_seed", 0, 150), 2);
    EXPECT_EQ(FarmingDB::stage_at("potato_seed", 0, 299), 4);
    EXPECT_EQ(FarmingDB::stage_at("potato_seed", 0, 300), 5);
    // Every comparison with NaN is false and converting it to an integer is undefined in C++, so a
    // clock that is not a number needs a settled answer: stage 0.
    EXPECT_EQ(FarmingDB::stage_at("potato_seed", 0, std::nan("")), 0);
}

// Only a growing patch changes with time. Planted at 100 with 300 seconds to go, it still reads
// "growing" at 399 and turns "grown" at exactly 400.
TEST(FarmingDB, PatchStateOverTime) {
    const Dictionary growing{{"state", "growing"}, {"seed", "potato_seed"}, {"planted_at", 100}};
    EXPECT_EQ(FarmingDB::state_at(growing, 399), "growing");
    EXPECT_EQ(FarmingDB::state_at(growing, 400), "grown");
    // The fraction of the planting time counts: 100.5 + 300 is 400.5, so at 400 the crop is not
    // ready. Cutting the time to a whole number would ripen it early.
    EXPECT_EQ(FarmingDB::state_at(
                  Dictionary{{"state", "growing"}, {"seed", "potato_seed"}, {"planted_at", 100.5}}, 400),
              "growing");
    // Without a planting time the patch stays growing however late it is. Reading the missing
    // value as 0 would make it grown at once.
    EXPECT_EQ(FarmingDB::state_at(Dictionary{{"state", "growing"}, {"seed", "potato_seed"}}, 1e9), "growing");
    // Any other stored state is returned as it is, even with a seed and a planting time long past.
    EXPECT_EQ(FarmingDB::state_at(
                  Dictionary{{"state", "watered"}, {"seed", "potato_seed"}, {"planted_at", 0}}, 1e9),
              "watered");
    // An empty record stands for a patch that was not touched yet.
    EXPECT_EQ(FarmingDB::state_at(Dictionary{}, 0), "untilled");
    EXPECT_EQ(FarmingDB::state_at(Dictionary{{"state", "grown"}}, 0), "grown");
}

// The content root and the patch cache are shared by the whole process, so each test gets a
// directory of its own and both are put back afterwards. Tests write a zone's file first and then
// query it through FarmingDB.
class FarmPatchFiles : public ::testing::Test {
protected:
    // The old root is saved before it is replaced. The cache is cleared as well, since a zone read
    // earlier under another root would otherwise be answered from memory and the files written
    // here ignored.
    void SetUp() override {
        _old_root = ContentFiles::root();
        // The test's name is part of the path, which keeps the tests of this fixture from sharing
        // files.
        _dir = fs::temp_directory_path() /
               ("farm_patches_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an interrupted run may have left behind, so a test that expects a missing
        // file does not find an old one.
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
        ContentFiles::set_root(_dir.string());
        FarmingDB::clear_cache();
    }
    // The cache is emptied here too, or later tests would still see patches from a directory that
    // is gone.
    void TearDown() override {
        FarmingDB::clear_cache();
        ContentFiles::set_root(_old_root);
        fs::remove_all(_dir);
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete when the next line reads it. Call this before the zone's first query, or
    // clear the cache after it.
    void write(const std::string& zone, const std::string& text) {
        std::ofstream(_dir / "data" / ("farm_patches_" + zone + ".json")) << text;
    }
    std::string _old_root;
    fs::path _dir;
};

// The first entry has no size and gets 3 by 2, the value of PATCH_SIZE; the second brings its own,
// and its unknown key is ignored without a log line.
TEST_F(FarmPatchFiles, LoadsEntriesInFileOrderWithDefaultSize) {
    write("town", R"([{"id": "town_patch_a", "x": 10, "y": 20},
                      {"id": "town_patch_b", "x": 11, "y": 21, "w": 1, "h": 4, "extra": true}])");
    LogCapture logs;
    const auto patches = FarmingDB::get_zone_patches("town");
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(patches[0], (FarmPatchRecord{"town_patch_a", 10, 20, 3, 2}));
    EXPECT_EQ(patches[1], (FarmPatchRecord{"town_patch_b", 11, 21, 1, 4}));
    EXPECT_EQ(FarmingDB::rect(patches[0]), Rect2i(10, 20, 3, 2));
    EXPECT_EQ(FarmingDB::get_patch("town", "town_patch_b").h, 4);
    EXPECT_TRUE(FarmingDB::get_patch("town", "nope").empty());
    // A patch belongs to its zone: the id exists in town, but asking another zone for it gives an
    // empty record.
    EXPECT_TRUE(FarmingDB::get_patch("northfields", "town_patch_a").empty());
    EXPECT_EQ(logs.size(), 0u);
}

TEST_F(FarmPatchFiles, PatchAtAndDistance) {
    // The second overlaps the first at (11, 21): the first listed wins.
    write("northfields", R"([{"id": "a", "x": 10, "y": 20}, {"id": "b", "x": 11, "y": 21, "w": 4, "h": 4}])");
    // The first patch covers x 10 to 12 and y 20 to 21, the second x 11 to 14 and y 21 to 24. Tile
    // (12, 21) lies in both and goes to the first, while (13, 21) and (12, 22) are just outside it
    // and go to the second.
    EXPECT_EQ(FarmingDB::patch_at("northfields", {11, 21}).id, "a");
    EXPECT_EQ(FarmingDB::patch_at("northfields", {12, 21}).id, "a");
    EXPECT_EQ(FarmingDB::patch_at("northfields", {13, 21}).id, "b");
    EXPECT_EQ(FarmingDB::patch_at("northfields", {12, 22}).id, "b");
    // A tile outside all patches yields a record with an empty id, here one step above and one
    // step left of the first patch.
    EXPECT_EQ(FarmingDB::patch_at("northfields", {10, 19}).id, "");
    EXPECT_EQ(FarmingDB::patch_at("northfields", {9, 20}).id, "");

    const FarmPatchRecord a{"a", 10, 20, 3, 2};
    // The distance is the larger of the horizontal and vertical gaps to the nearest covered tile,
    // and 0 inside. From (14, 20) to column 12 it is 2, the diagonal neighbour (13, 22) counts 1,
    // and (11, 30) is 9 from row 21.
    const std::pair<Vector2i, int> cases[] = {
        {{10, 20}, 0}, {{12, 21}, 0}, {{14, 20}, 2}, {{13, 22}, 1}, {{9, 19}, 1}, {{5, 21}, 5}, {{11, 30}, 9},
    };
    for (const auto& [tile, d] : cases) EXPECT_EQ(FarmingDB::distance_to(a, tile), d) << tile.to_string();
}

// One bad entry does not cost the zone its other patches. Refused are a value that is not an
// object, a missing id or coordinate, a size of zero or less, a coordinate given as text and an id
// given as a number.
TEST_F(FarmPatchFiles, InvalidEntriesAreSkippedWithTheirText) {
    write("cinderforge", R"([{"id": "ok", "x": 1, "y": 2}, 5, {"x": 1, "y": 1}, {"id": "nox", "y": 1},
                             {"id": "zero", "x": 1, "y": 1, "w": 0}, {"id": "neg", "x": 1, "y": 1, "h": -2},
                             {"id": "text", "x": "1", "y": 1}, {"id": 7, "x": 1, "y": 1},
                             {"id": "last", "x": 3, "y": 4, "w": 2, "h": 1}])");
    LogCapture logs;
    const auto patches = FarmingDB::get_zone_patches("cinderforge");
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(patches[0].id, "ok");
    EXPECT_EQ(patches[1], (FarmPatchRecord{"last", 3, 4, 2, 1}));
    const std::string p = "data/farm_patches_cinderforge.json: invalid patch entry ";
    // The whole list is compared, so the lines must come in file order, one for each refused
    // entry. Each quotes the entry as JSON, which is the only clue for those without a usable id.
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{
                                "[FarmingDB] " + p + "5 — skipped",
                                "[FarmingDB] " + p + R"({"x": 1, "y": 1} — skipped)",
                                "[FarmingDB] " + p + R"({"id": "nox", "y": 1} — skipped)",
                                "[FarmingDB] " + p + R"({"id": "zero", "x": 1, "y": 1, "w": 0} — skipped)",
                                "[FarmingDB] " + p + R"({"id": "neg", "x": 1, "y": 1, "h": -2} — skipped)",
                                "[FarmingDB] " + p + R"({"id": "text", "x": "1", "y": 1} — skipped)",
                                "[FarmingDB] " + p + R"({"id": 7, "x": 1, "y": 1} — skipped)",
                            }));
    EXPECT_EQ(logs.count(LogLevel::ERROR), 7u);
}

// Covers the ways a file can fail as a whole: valid JSON that is no array and JSON cut off midway
// give the same message, an unreadable file gets another, and a missing file gives none.
TEST_F(FarmPatchFiles, BrokenFilesAreLoggedOnceAndCachedEmpty) {
    write("kingsfordnw", R"({"id": "a", "x": 1, "y": 1})");
    write("kingsfordne", "[{\"id\": ");
    // Present but refused by the reader: a sparse file beyond its size limit.
    write("kingsfordsw", "[]");
    // 65 shifted by 20 bits is 65 MiB, or 68,157,440 bytes. The expected message is the one about
    // opening, so the file is refused before its content is looked at.
    fs::resize_file(_dir / "data" / "farm_patches_kingsfordsw.json", 65ull << 20);
    LogCapture logs;
    // The second pass must be answered from the cache. Were the empty result not stored, the three
    // messages would appear twice.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(FarmingDB::get_zone_patches("kingsfordnw").empty());
        EXPECT_TRUE(FarmingDB::get_zone_patches("kingsfordne").empty());
        EXPECT_TRUE(FarmingDB::get_zone_patches("kingsfordsw").empty());
        EXPECT_TRUE(FarmingDB::get_zone_patches("kingsfordse").empty());  // no file: silent
    }
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{
                                "[FarmingDB] data/farm_patches_kingsfordnw.json must be a JSON array",
                                "[FarmingDB] data/farm_patches_kingsfordne.json must be a JSON array",
                                "[FarmingDB] Could not open data/farm_patches_kingsfordsw.json",
                            }));
}

// A missing file is remembered as an empty zone, so a file created later stays unseen until the
// cache is cleared. Anything that changes patch files at run time needs that call.
TEST_F(FarmPatchFiles, CacheHoldsUntilCleared) {
    EXPECT_TRUE(FarmingDB::get_zone_patches("testgrounds").empty());
    write("testgrounds", R"([{"id": "late", "x": 0, "y": 0}])");
    EXPECT_TRUE(FarmingDB::get_zone_patches("testgrounds").empty());  // the missing file was looked for once
    FarmingDB::clear_cache();
    ASSERT_EQ(FarmingDB::get_zone_patches("testgrounds").size(), 1u);
}

// The zone name is checked against a fixed list before a file is looked for, so both names are
// turned down although files were written for the test.
TEST_F(FarmPatchFiles, OnlyKnownZonesAreRead) {
    // A file that a crafted zone id would reach is never opened.
    write("elsewhere", R"([{"id": "x", "x": 0, "y": 0}])");
    fs::create_directories(_dir / "data" / "sub");
    std::ofstream(_dir / "data" / "sub" / "farm_patches_town.json") << R"([{"id": "x", "x": 0, "y": 0}])";
    LogCapture logs;
    EXPECT_TRUE(FarmingDB::get_zone_patches("elsewhere").empty());
    EXPECT_TRUE(FarmingDB::get_zone_patches("../data/sub/farm_patches_town").empty());
    EXPECT_TRUE(FarmingDB::get_zone_patches("").empty());
    EXPECT_TRUE(FarmingDB::patch_at("elsewhere", {0, 0}).empty());
    // An unknown zone is answered like one without patches, without a log line.
    EXPECT_EQ(logs.size(), 0u);
    // Each known zone gets a patch named after itself, so a mix-up between two zones' files or
    // cache entries shows as a wrong id. None of them was queried earlier in this test, which is
    // why the cache need not be cleared first.
    for (const char* zone :
         {"town", "northfields", "cinderforge", "kingsfordnw", "kingsfordne", "kingsfordsw", "kingsfordse",
          "testgrounds", "cinderforgemine", "sealedworkings"}) {
        write(zone, std::string(R"([{"id": ")") + zone + R"(", "x": 0, "y": 0}])");
        EXPECT_EQ(FarmingDB::get_patch(zone, zone).id, zone);
    }
}
