// Talking NPCs: what entering the tree sets up, and wandering about home between idle spells.
#include "client/entities/talk_npc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../ui/account_fixture.h"
#include "client/entities/fishing_shopkeeper.h"
#include "platform/core/rng.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/label_2d.h"
#include "platform/render/sprite_frames.h"

namespace {

// Places talking NPCs at (320, 320) with scripted random numbers and checks what they set up on
// entering the tree, then how they wander. npc() returns the NPC outside the tree so that a test
// can fill in its fields and queue its numbers first, since add() is what reads both. The script
// is used in a fixed order: the first idle time, then the x and y offsets of a walk, then the idle
// time after it.
class TalkNpcTest : public AccountScreenTest {
protected:
    // An NPC at (320, 320) whose sprite has the given animations (each one frame, no art).
    std::unique_ptr<TalkNpc> npc(std::initializer_list<std::string_view> animations) {
        auto n = std::make_unique<TalkNpc>("Baker");
        n->position = Vector2(320.0, 320.0);
        // Has to come before the NPC enters the tree, where the first idle time is drawn.
        n->set_rng(&rng);
        auto frames = std::make_shared<SpriteFrames>();
        frames->remove_animation("default");
        for (std::string_view a : animations) {
            frames->add_animation(a);
            frames->add_frame(a, nullptr);
        }
        n->get_sprite()->set_sprite_frames(frames);
        return n;
    }
    ScriptedRng rng;
};

}  // namespace

TEST_F(TalkNpcTest, EnteringTheTreeSetsHomeGroupLabelAndIdle) {
    auto made = npc({"idle", "walk"});
    made->npc_id = "baker";
    made->label_text = "Baker Bess";
    rng.push_real(0.5);  // first idle: 1.5 + 0.5 x 2
    TalkNpc* n = add(std::move(made));
    // Nothing sets this key in the test: it comes from the node name given in npc().
    EXPECT_EQ(n->get_home_key(), "Baker");
    EXPECT_TRUE(n->is_in_group(ShopNpc::GROUP));
    EXPECT_EQ(n->get_node_as<Label2D>("NameLabel")->text, "Baker Bess");
    EXPECT_EQ(n->get_sprite()->get_animation(), "idle");
    EXPECT_TRUE(n->get_sprite()->is_playing());
    EXPECT_EQ(n->get_home(), Vector2(320.0, 320.0));
    EXPECT_DOUBLE_EQ(n->get_idle_left(), 2.5);
    // Wandering is off by default: nothing moves however long it stands.
    for (int i = 0; i < 100; ++i) frame(0.1);
    EXPECT_EQ(n->position, Vector2(320.0, 320.0));
}

TEST_F(TalkNpcTest, ALabelWithoutItsNodeIsLoggedAndAnAppearanceLiftsTheSprite) {
    auto made = npc({"idle"});
    made->label_text = "Ghost";
    made->appearance = "female/skin2/cloth3";
    // Taken away before entering the tree, so the label text has nowhere to go; this has to end in
    // a logged error and not in a crash.
    made->remove_child(made->get_node_or_null("NameLabel"));
    TalkNpc* n = add(std::move(made));
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "[TalkNpc] Baker has no NameLabel for label_text 'Ghost'"));
    EXPECT_DOUBLE_EQ(n->get_sprite()->position.y, -28.0);
}

TEST_F(TalkNpcTest, AWanderStaysWithinItsRadiusOfHomeAndFacesItsWay) {
    struct Case {
        double rx, ry;
        Vector2 target;
        bool flip;
    };
    // Offsets run over -2..2 tiles on each axis.
    const Case cases[] = {
        {0.0, 0.0, {256.0, 256.0}, true},
        {1.0, 1.0, {384.0, 384.0}, false},
        {0.75, 0.25, {352.0, 288.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rx);
        auto made = npc({"idle", "walk"});
        made->wanders = true;
        rng.push_real(0.0);  // first idle 1.5 s
        rng.push_real(c.rx);
        rng.push_real(c.ry);
        // The same 0.0 gives 2.0 s here and 1.5 s above, as the idle after a walk has a longer
        // minimum than the first.
        rng.push_real(0.0);  // next idle 2.0 s
        TalkNpc* n = add(std::move(made));
        frame(1.0);
        EXPECT_FALSE(n->is_walking());
        // 1.6 s in total passes the 1.5 s idle and starts the walk.
        frame(0.6);
        ASSERT_TRUE(n->is_walking());
        EXPECT_EQ(n->get_target(), c.target);
        EXPECT_EQ(n->get_sprite()->get_animation(), "walk");
        EXPECT_EQ(n->get_sprite()->flip_h, c.flip);
        // Measured from where the NPC stands now, so the check does not depend on whether the
        // frame that began the walk also moved it.
        const double distance = n->position.distance_to(c.target);
        frame(0.5);
        EXPECT_NEAR(n->position.distance_to(c.target), distance - 21.0, 1e-9);  // 42 px/s
        // The longest walk, 64 px on both axes, is about 90.5 px or 2.2 s; the cap of 10 s just
        // ends a walk that never arrives.
        for (int i = 0; i < 200 && n->is_walking(); ++i) frame(0.05);
        EXPECT_FALSE(n->is_walking());
        EXPECT_LE(n->position.distance_to(c.target), 1.0);  // within 1 px it has arrived
        EXPECT_EQ(n->get_sprite()->get_animation(), "idle");
        EXPECT_DOUBLE_EQ(n->get_idle_left(), 2.0);
        // Otherwise this NPC would go on stepping during the next case and take numbers queued for
        // that one.
        n->get_parent()->remove_child(n);
    }
}

TEST_F(TalkNpcTest, AWanderOntoItsOwnSpotArrivesAtOnce) {
    auto made = npc({"idle", "walk"});
    made->wanders = true;
    for (double r : {0.0, 0.5, 0.5}) rng.push_real(r);  // the offset is (0, 0)
    TalkNpc* n = add(std::move(made));
    frame(1.6);
    ASSERT_TRUE(n->is_walking());
    frame(0.01);
    EXPECT_FALSE(n->is_walking());
    // The way to the target has zero length here, and dividing by it would make the position NaN.
    EXPECT_TRUE(std::isfinite(n->position.x) && std::isfinite(n->position.y));
    EXPECT_EQ(n->position, Vector2(320.0, 320.0));
}

TEST_F(TalkNpcTest, WithoutAWalkAnimationAWandererStandsStill) {
    auto made = npc({"idle"});
    made->wanders = true;
    TalkNpc* n = add(std::move(made));
    // Ten seconds give the idle time ample chance to run out; with no "walk" animation no walk may
    // start.
    for (int i = 0; i < 100; ++i) frame(0.1);
    EXPECT_FALSE(n->is_walking());
    EXPECT_EQ(n->position, Vector2(320.0, 320.0));
}

TEST_F(TalkNpcTest, TheFishingShopkeeperIsAShopNpcWithFixedIds) {
    auto* keeper = add(std::make_unique<FishingShopkeeper>());
    TalkNpc* n = add(npc({"idle"}));
    // The order of adding is the order in the group here, so members[0] is the shopkeeper and
    // members[1] the NPC.
    const auto members = tree.get_nodes_in_group(ShopNpc::GROUP);
    ASSERT_EQ(members.size(), 2u);
    auto* first = dynamic_cast<ShopNpc*>(members[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->get_shop_id(), "fishing_shop");
    EXPECT_EQ(first->get_npc_id(), "michael");
    EXPECT_EQ(first->get_home_key(), "");  // only talking NPCs have a home
    EXPECT_EQ(dynamic_cast<ShopNpc*>(members[1])->get_home_key(), "Baker");
    EXPECT_EQ(keeper->get_pickpocket(), "");
    EXPECT_EQ(n->get_pickpocket(), "");
}
