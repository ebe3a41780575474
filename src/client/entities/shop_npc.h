// What every member of the group "shop_npc" answers: the fields talk, shop, pickpocket, approach
// and the minimap read, and the press a shop cancels before it opens.
#pragma once

#include <string_view>

class ShopNpc {
public:
    static constexpr const char* GROUP = "shop_npc";

    virtual ~ShopNpc() = default;
    virtual std::string_view get_npc_id() const = 0;
    virtual std::string_view get_shop_id() const = 0;
    // "" for members that cannot be pickpocketed.
    virtual std::string_view get_pickpocket() const { return {}; }
    // "" for members without a home of their own.
    virtual std::string_view get_home_key() const { return {}; }
    // Drops a press the member is holding; most members hold none.
    virtual void cancel_press() {}
};
