// Scene files: the sheet cut into its animations, the settings, every key's default, the
// stand-in when the file or its sheet is missing, and the enemy scenes built from them.
#include "client/entities/scene_art.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../ui/account_fixture.h"
#include "client/client.h"
#include "client/entities/energy_axe.h"
#include "client/entities/fireball_projectile.h"
#include "client/entities/goblin.h"
#include "client/entities/smoke_puff.h"
#include "client/entities/spell_projectile.h"
#include "client/entities/talk_npc.h"
#include "client/vfx/eye_orb.h"
#include "platform/core/json.h"
#include "platform/core/scene_registry.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/image.h"
#include "platform/render/sprite_2d.h"
#include "platform/render/sprite_frames.h"
#include "platform/render/texture_cache.h"
#include "support/log_capture.h"

namespace {

// Writes small scene files and sheets under the content root, then checks both what SceneArt reads
// from them and what the registered scenes make of it. The path under test runs from JSON text
// through parse() or load() to a SceneArt, and from there into the views that SceneRegistry
// builds. load() remembers its answer for each path, a missing file included, so a file has to be
// written before its scene is first loaded, or clear() called in between. The log capture shows
// how often a problem was told.
class SceneArtTest : public AccountScreenTest {
protected:
    // The remembered art outlives a test, so it is cleared on both sides: nothing from earlier
    // tests leaks in, and nothing read from this test's files leaks out.
    SceneArtTest() { SceneArt::clear(); }
    ~SceneArtTest() override { SceneArt::clear(); }

    // Creates the folders as needed and replaces an earlier file of the same name. The stream is a
    // temporary, so the text is flushed and closed before the next statement loads it.
    void write(const std::string& rel, const std::string& text) {
        const std::filesystem::path p = std::filesystem::path(ContentFiles::root()) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // A 4 x 2 grid of 16 x 24 cells.
    void write_sheet(const std::string& rel) {
        const std::filesystem::path p = std::filesystem::path(ContentFiles::root()) / rel;
        std::filesystem::create_directories(p.parent_path());
        // 64 / 16 gives 4 columns and 48 / 24 gives 2 rows. A failed assertion here leaves just
        // this helper; the calling test carries on.
        ASSERT_TRUE(Image(64, 48, Color(1, 0, 0)).save_png(p.string()));
    }
    LogCapture log;
};

TEST_F(SceneArtTest, TheSheetIsCutIntoItsAnimationsWithTheirSettings) {
    write_sheet("assets/e.png");
    // The three animations cover a fully specified strip, one that asks for more frames than the
    // row holds, and one whose row does not exist.
    write("client/entities/Thing.json", R"({"display_name": "Thing", "rise_on_spawn": true,
        "sheet": "assets/e.png", "frame_size": [16, 24], "offset": [2, -12],
        "animations": {"idle_down": {"row": 1, "column": 1, "frames": 2, "fps": 4, "loop": false},
                       "walk_down": {"frames": 9},
                       "gone_down": {"row": 5}}})");
    const SceneArt& art = SceneArt::load("client/entities/Thing");
    EXPECT_TRUE(art.found);
    EXPECT_EQ(art.display_name, "Thing");
    EXPECT_TRUE(art.rise_on_spawn);
    EXPECT_EQ(art.offset, Vector2(2, -12));
    ASSERT_TRUE(art.frames);
    const SpriteFrames& f = *art.frames;
    // gone_down wants row 5 of a sheet with rows 0 and 1, so it gets no entry at all instead of an
    // empty one.
    EXPECT_EQ(f.get_animation_names(), (std::vector<String>{"idle_down", "walk_down"}));
    EXPECT_EQ(f.get_frame_count("idle_down"), 2);
    // The strip starts at column 1, so its frame 1 is column 2: x = 2 x 16 = 32, and row 1 gives y
    // = 24.
    EXPECT_EQ(f.get_frame_region("idle_down", 1), Rect2(32, 24, 16, 24));
    EXPECT_DOUBLE_EQ(f.get_animation_speed("idle_down"), 4.0);
    EXPECT_FALSE(f.get_animation_loop("idle_down"));
    // Row 0 from column 0 by default, ending where the sheet does; a row off the sheet is dropped.
    EXPECT_EQ(f.get_frame_count("walk_down"), 4);
    EXPECT_DOUBLE_EQ(f.get_animation_speed("walk_down"), SceneArt::DEFAULT_FPS);
    EXPECT_TRUE(f.get_animation_loop("walk_down"));
    // One message for walk_down, cut from 9 frames to 4, and one for the dropped gone_down.
    EXPECT_EQ(log.count_containing("runs off the sheet"), 2u);
    // Read once: the same row again, without reading the file.
    std::filesystem::remove(std::filesystem::path(ContentFiles::root()) / "client/entities/Thing.json");
    // Comparing addresses proves that the stored entry itself is returned; with the file gone, a
    // second read would have found nothing.
    EXPECT_EQ(&SceneArt::load("client/entities/Thing"), &art);
}

TEST_F(SceneArtTest, AnyBrokenFileGivesNoFramesAndDefaults) {
    write_sheet("assets/e.png");
    // Each text is valid JSON with the wrong shape: a list at the top, a sheet that is a number, a
    // path leading out of the root, a sheet that is not there, a zero frame width, animations as a
    // list, and settings of the wrong type.
    const std::vector<std::string> files = {
        R"([1, 2])",
        R"({"sheet": 7, "animations": {"idle_down": {}}})",
        R"({"sheet": "../e.png", "animations": {"idle_down": {}}})",
        R"({"sheet": "assets/missing.png", "animations": {"idle_down": {}}})",
        R"({"sheet": "assets/e.png", "frame_size": [0, 5], "animations": {"idle_down": {}}})",
        R"({"sheet": "assets/e.png", "animations": [1]})",
        R"({"sheet": "assets/e.png", "display_name": 3, "rise_on_spawn": "yes", "offset": [1],
            "frame_size": "big", "animations": {"idle_down": 5}})",
    };
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        // parse() takes the value directly, so nothing is remembered between cases. Text that
        // failed to parse would arrive as an empty Variant.
        const SceneArt art = SceneArt::parse(Json::parse(text).value_or(Variant()), "test");
        EXPECT_EQ(art.display_name, "");
        EXPECT_FALSE(art.rise_on_spawn);
        EXPECT_EQ(art.offset, Vector2());
        if (art.frames) {
            // Only the last case has an animation left: one whole-height cell at the defaults.
            EXPECT_EQ(art.frames->get_frame_region("idle_down", 0), Rect2(0, 0, 48, 48));
        }
    }
}

TEST_F(SceneArtTest, AMissingSceneFileIsToldOnceAndTheViewKeepsItsStandIn) {
    const SceneArt& art = SceneArt::load("client/entities/Nothing");
    // The second call checks that a missing file is remembered like a found one, so the log is not
    // filled each time such an enemy appears.
    SceneArt::load("client/entities/Nothing");
    EXPECT_FALSE(art.found);
    EXPECT_FALSE(art.frames);
    EXPECT_EQ(log.count_containing("No scene file client/entities/Nothing.json"), 1u);
    // The view stays outside the tree; applying art does not need one. The empty name in the art
    // must not overwrite the view's own.
    Goblin view;
    view.apply_art(art);
    EXPECT_EQ(view.display_name, "Goblin");
    EXPECT_NE(view.figure_box(), Rect2()) << "the stand-in figure";
}

TEST_F(SceneArtTest, EnemyScenesAreBuiltFromTheirFiles) {
    // Registering before the file exists works because the art is read when a scene is
    // instantiated.
    Client::register_scenes();
    write_sheet("assets/w.png");
    write("client/entities/Watcher.json", R"({"display_name": "Eye", "rise_on_spawn": true,
        "sheet": "assets/w.png", "frame_size": [16, 24],
        "animations": {"idle_down": {"frames": 2}, "idle_down_right": {"row": 1}}})");
    auto node = SceneRegistry::instantiate("client/entities/Watcher");
    // node keeps ownership and view just borrows it. The cast gives null if the scene was built as
    // another type, which the assertion stops on.
    auto* view = dynamic_cast<Goblin*>(node.get());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->display_name, "Eye");
    EXPECT_TRUE(view->rise_on_spawn);
    // No setting says so in the file: the diagonal name idle_down_right is what marks the sheet as
    // eight-facing.
    EXPECT_TRUE(view->is_eight_facing());
    EXPECT_EQ(view->get_sprite()->get_animation(), "idle_down");
    EXPECT_EQ(view->figure_box(), Rect2()) << "the art, not the stand-in";
    // A scene without a file is the stand-in.
    auto bare = SceneRegistry::instantiate("client/entities/Rat");
    auto* rat = dynamic_cast<Goblin*>(bare.get());
    ASSERT_TRUE(rat);
    EXPECT_FALSE(rat->rise_on_spawn);
    EXPECT_NE(rat->figure_box(), Rect2());
}

TEST_F(SceneArtTest, SableTheAxeTheBoltsTheEyeOrbAndThePuffTakeTheirArtOrTheirStandIns) {
    Client::register_scenes();
    for (const char* scene :
         {"client/entities/Sable", "client/entities/EnergyAxe", "client/entities/SpellProjectile",
          "client/entities/ShotProjectile", "client/vfx/EyeOrb", "client/entities/SmokePuff"})
        EXPECT_TRUE(SceneRegistry::has(scene)) << scene;
    auto instantiate = [](const char* scene) { return SceneRegistry::instantiate(scene); };

    // No files: Sable wears a villager look, the axe the placeholder, a bolt draws its disc.
    {
        auto sable = instantiate("client/entities/Sable");
        auto* npc = dynamic_cast<TalkNpc*>(sable.get());
        ASSERT_TRUE(npc);
        EXPECT_EQ(npc->npc_id, "sable");
        EXPECT_EQ(npc->label_text, "Sable");
        EXPECT_EQ(npc->appearance, String(Client::SABLE_STAND_IN_LOOK));
        auto axe = instantiate("client/entities/EnergyAxe");
        EXPECT_EQ(dynamic_cast<EnergyAxe*>(axe.get())->get_sprite()->get_texture(),
                  TextureCache::placeholder());
        auto bolt = instantiate("client/entities/ShotProjectile");
        // A null sprite is how a bolt without art is told apart; it then draws itself.
        EXPECT_FALSE(dynamic_cast<SpellProjectile*>(bolt.get())->get_sprite());
        auto puff = instantiate("client/entities/SmokePuff");
        EXPECT_FALSE(dynamic_cast<SmokePuff*>(puff.get())->texture);
    }

    // The first half left "no file" remembered for these scenes. Without this call the files
    // written below would go unread.
    SceneArt::clear();
    write_sheet("assets/fx.png");
    // The part shared by the files, without its braces so that Sable's can add a display_name. The
    // animation is called "a" to show that these views do not insist on a particular name.
    const std::string one =
        R"("sheet": "assets/fx.png", "frame_size": [16, 24], "animations": {"a": {"frames": 3}})";
    write("client/entities/Sable.json", "{" + one + R"(, "display_name": "Sable the Quiet"})");
    for (const char* scene : {"client/entities/EnergyAxe", "client/entities/ShotProjectile",
                              "client/vfx/EyeOrb", "client/entities/SmokePuff"})
        write(std::string(scene) + ".json", "{" + one + "}");
    auto sable = instantiate("client/entities/Sable");
    auto* npc = dynamic_cast<TalkNpc*>(sable.get());
    EXPECT_EQ(npc->label_text, "Sable the Quiet");
    EXPECT_EQ(npc->appearance, "") << "its own figure, not a villager look";
    EXPECT_TRUE(npc->get_sprite()->get_sprite_frames()->has_animation("a"));
    auto axe = instantiate("client/entities/EnergyAxe");
    Sprite2D* blade = dynamic_cast<EnergyAxe*>(axe.get())->get_sprite();
    EXPECT_EQ(blade->get_texture(), TextureCache::get("assets/fx.png"));
    // The axe is a plain sprite that spins as a whole, so it shows the first cell of the strip and
    // not the full sheet.
    EXPECT_EQ(blade->get_source_rect(), Rect2(0, 0, 16, 24));
    auto bolt = instantiate("client/entities/ShotProjectile");
    AnimatedSprite2D* flight = dynamic_cast<SpellProjectile*>(bolt.get())->get_sprite();
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->get_animation(), "a");
    // The flight animation runs as soon as the scene is built, before launch() is called.
    EXPECT_TRUE(flight->is_playing());
    auto orb = instantiate("client/vfx/EyeOrb");
    EXPECT_TRUE(dynamic_cast<EyeOrb*>(orb.get())->get_sprite()->get_sprite_frames()->has_animation("a"));
    auto puff = instantiate("client/entities/SmokePuff");
    EXPECT_EQ(dynamic_cast<SmokePuff*>(puff.get())->texture, TextureCache::get("assets/fx.png"));
}

TEST_F(SceneArtTest, TheFireballsPartsTakeTheAnimationsOfTheirNamesAndTheRestStayDiscs) {
    Client::register_scenes();
    write_sheet("assets/fire.png");
    // Here the animation names choose the part: column 1 puts Core at x = 16, and row 1 puts
    // ImpactFlash at y = 24. InnerCore is left out on purpose.
    write("client/entities/FireballProjectile.json", R"({"sheet": "assets/fire.png", "frame_size": [16, 24],
        "animations": {"Core": {"column": 1}, "ImpactFlash": {"row": 1}}})");
    auto node = SceneRegistry::instantiate("client/entities/FireballProjectile");
    auto* fireball = dynamic_cast<FireballProjectile*>(node.get());
    ASSERT_TRUE(fireball);
    const auto sheet = TextureCache::get("assets/fire.png");
    EXPECT_EQ(fireball->sprite("Core")->get_texture(), sheet);
    EXPECT_EQ(fireball->sprite("Core")->get_source_rect(), Rect2(16, 0, 16, 24));
    EXPECT_EQ(fireball->sprite("ImpactFlash")->get_source_rect(), Rect2(0, 24, 16, 24));
    EXPECT_FLOAT_EQ(fireball->sprite("Core")->modulate.g, 1.0f) << "drawn art is not tinted";
    // The parts are checked again after launch, with no target needed, because launching must not
    // put a disc over art that came from the file.
    fireball->launch(Vector2(), nullptr);
    EXPECT_EQ(fireball->sprite("Core")->get_texture(), sheet);
    EXPECT_NE(fireball->sprite("InnerCore")->get_texture(), sheet);
    EXPECT_TRUE(fireball->sprite("InnerCore")->get_texture()) << "the soft disc";
}

}  // namespace
