// A walk drops what the player was about to do at a place, but not a shop or talk request.
#include "client/pending_requests.h"

#include <gtest/gtest.h>

TEST(PendingRequests, AWalkDropsEverythingButShopAndTalk) {
    Node villager("Villager");
    PendingRequests r;
    r.shop = NpcRequest{"general_store", {4, 5}};
    r.dialogue = NpcRequest{"elder", {6, 7}};
    r.fish = FishRequest{{1, 1}, "net"};
    r.chop = Vector2i(2, 2);
    r.mine = Vector2i(3, 3);
    r.pick = Vector2i(4, 4);
    r.pickpocket = &villager;
    r.station = StationRequest{StationRecord{}, "town", {5, 5}, "bread"};
    r.farm = FarmRequest{FarmPatchRecord{}, "plant", "potato_seed", "town"};

    r.drop_for_move();
    EXPECT_FALSE(r.fish || r.chop || r.mine || r.pick || r.pickpocket || r.station || r.farm);
    ASSERT_TRUE(r.shop && r.dialogue);
    EXPECT_EQ(r.shop->npc_id, "general_store");
    EXPECT_EQ(r.dialogue->npc_tile, Vector2i(6, 7));

    r.clear();
    EXPECT_FALSE(r.shop || r.dialogue);
}
