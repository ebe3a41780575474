// The marker that makes the fishing shop's keeper a shop NPC: a fixed shop and NPC id, nothing drawn.
#pragma once

#include "client/entities/shop_npc.h"
#include "platform/core/node_2d.h"

class FishingShopkeeper : public Node2D, public ShopNpc {
public:
    static constexpr std::string_view shop_id = "fishing_shop";
    static constexpr std::string_view npc_id = "michael";

    explicit FishingShopkeeper(String name = "FishingShopkeeper") : Node2D(std::move(name)) {}

    std::string_view get_npc_id() const override { return npc_id; }
    std::string_view get_shop_id() const override { return shop_id; }

protected:
    void _enter_tree() override { add_to_group(GROUP); }
};
