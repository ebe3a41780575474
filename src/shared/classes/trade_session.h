// The server's record of a trade between two players: each side's offer and confirmation.
#pragma once

#include <optional>
#include <vector>

#include "shared/classes/item_stack.h"

class TradeSession {
public:
    int peer_a = 0;
    int peer_b = 0;
    bool confirmed_a = false;
    bool confirmed_b = false;

    // The empty record; a real trade comes from create().
    TradeSession() = default;
    // A trade between two different players; a peer trading with itself is refused (nothing).
    static std::optional<TradeSession> create(int peer_a, int peer_b);

    // Offers change only through set_offer, so a confirmation never outlives the offer it was
    // given for.
    const std::vector<ItemStack>& offer_a() const { return _offer_a; }
    const std::vector<ItemStack>& offer_b() const { return _offer_b; }
    // Replaces that member's offer and clears both confirmations. False (nothing changed) for a
    // peer that is not a member or a stack with a quantity below 1.
    bool set_offer(int peer_id, std::vector<ItemStack> offer);

    // The other member; a peer that is neither logs and gives 0.
    int get_other_peer(int peer_id) const;
    void reset_confirmations();
    bool both_confirmed() const;

private:
    TradeSession(int a, int b) : peer_a(a), peer_b(b) {}

    std::vector<ItemStack> _offer_a;
    std::vector<ItemStack> _offer_b;
};
