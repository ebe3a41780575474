// Membership, offers and confirmations of a trade.
#include "shared/classes/trade_session.h"

#include "platform/core/log.h"

// The constructor that takes peers is private, so this check cannot be bypassed through it.
// Distinct peers matter because set_offer and get_other_peer tell the sides apart by id alone.
std::optional<TradeSession> TradeSession::create(int peer_a, int peer_b) {
    if (peer_a == peer_b) {
        log_warning("TradeSession", str_format("Refused a trade of peer %d with itself", peer_a));
        return std::nullopt;
    }
    return TradeSession(peer_a, peer_b);
}

bool TradeSession::set_offer(int peer_id, std::vector<ItemStack> offer) {
    if (peer_id != peer_a && peer_id != peer_b) {
        log_warning("TradeSession", str_format("peer_id %d is not a member of this trade (a=%d, b=%d)",
                                               peer_id, peer_a, peer_b));
        return false;
    }
    // The whole offer is checked before anything is stored, so one bad stack leaves the earlier
    // offer and both confirmations as they were.
    for (const ItemStack& stack : offer) {
        if (stack.quantity < 1) {
            log_warning("TradeSession",
                        str_format("Refused quantity %lld for item %s in an offer",
                                   static_cast<long long>(stack.quantity), stack.item_id.c_str()));
            return false;
        }
    }
    (peer_id == peer_a ? _offer_a : _offer_b) = std::move(offer);
    // The other side's confirmation goes too, since it was given for the offer just replaced.
    reset_confirmations();
    return true;
}

int TradeSession::get_other_peer(int peer_id) const {
    if (peer_id == peer_a) return peer_b;
    if (peer_id == peer_b) return peer_a;
    log_warning("TradeSession",
                str_format("peer_id %d is not a member of this trade (a=%d, b=%d)", peer_id, peer_a, peer_b));
    return 0;
}

void TradeSession::reset_confirmations() {
    confirmed_a = false;
    confirmed_b = false;
}

bool TradeSession::both_confirmed() const {
    // Both flags must be set after the latest set_offer, because each accepted offer clears them.
    return confirmed_a && confirmed_b;
}
