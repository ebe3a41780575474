// The default scenario's items: the pack, the bank, the general store, loot on the ground and a
// trade with Rowan, each checked as a server checks it (coins, room, stock, reach).
#include <algorithm>
#include <array>

#include "shared/constants.h"
#include "shared/item_db.h"
#include "shared/net_msg.h"
#include "support/stub_scenario_world.h"

namespace {

// Requests from the player arrive as dictionaries in the on_ methods, which check them against the
// player's pack, bank and coins and against the shop, ground or trade state, and drop a bad one
// before anything changes. Goods bought or looted go through gain, which adds the full quantity or
// none. Changes to the pack are followed by send_inventory, and bank, shop and trade changes by
// their own message, so the client's view follows the state here. A trade runs from open_trade
// through offers and a confirmation to finish_trade, and end_trade closes it however it ends.
struct ShopRow {
    const char* item_id;
    int stock;
};

// The general store's shelves, in the order its window shows them.
constexpr std::array<ShopRow, 7> GENERAL_STORE = {{
    {"small_net", 5},
    {"fishing_rod", 5},
    {"bait", 100},
    {"hoe", 5},
    {"watering_can", 5},
    {"potato_seed", 50},
    {"carrot_seed", 50},
}};

// An item whose value is 0 still costs one coin.
int buy_price(const String& item_id) {
    return std::max(1, ItemDB::get_item(item_id).value);
}

// What a shop pays: half the value, rounded down, but never nothing for an item of worth.
int sell_price(const String& item_id) {
    // A value of 5 pays 2, a value of 1 pays 1 rather than the 0 that halving gives, and a value
    // of 0 pays nothing.
    const int value = ItemDB::get_item(item_id).value;
    return value <= 0 ? 0 : std::max(1, value / 2);
}

// A negative quantity becomes 0, which the callers treat as nothing to do; the upper bound makes
// the narrowing to int lossless.
int clamp_quantity(int64_t quantity) {
    return static_cast<int>(std::clamp<int64_t>(quantity, 0, 1000000));
}

}  // namespace

// Net number sold from a shelf, negative once the player has sold the shop more than was bought.
// The first call fills the counters with zeros; later resizes keep the same size, so a reference
// already handed out stays valid. The row must be an index into GENERAL_STORE.
int& StubWorldScenario::sold_of(size_t row) {
    _sold.resize(GENERAL_STORE.size(), 0);
    return _sold[row];
}

void StubWorldScenario::send_inventory() {
    _server.send(NetMsg::MSG_INVENTORY_UPDATE, Dictionary{{"inventory", _player.serialize_inventory()},
                                                          {"equipment", _player.serialize_equipment()}});
}

void StubWorldScenario::send_bank() {
    _server.send(NetMsg::MSG_BANK_DATA, Dictionary{{"bank", _player.serialize_bank()}});
}

void StubWorldScenario::send_shop() {
    Array rows;
    for (size_t i = 0; i < GENERAL_STORE.size(); ++i)
        rows.push_back(Dictionary{{"item_id", GENERAL_STORE[i].item_id},
                                  {"price", buy_price(GENERAL_STORE[i].item_id)},
                                  {"stock", GENERAL_STORE[i].stock - sold_of(i)}});
    _server.send(NetMsg::MSG_SHOP_DATA, Dictionary{{"shop_id", SHOP_ID}, {"items", rows}});
}

// Gives the items, or says the pack is full and gives nothing.
bool StubWorldScenario::gain(const String& item_id, int quantity) {
    // Room is checked for the whole quantity first, so a stack is never split. Success sends
    // nothing: callers finish their own changes and then send the inventory.
    if (!_player.has_space_for(item_id, quantity)) {
        _server.send(NetMsg::MSG_INVENTORY_FULL, Dictionary{});
        return false;
    }
    _player.add_to_inventory(item_id, quantity);
    return true;
}

void StubWorldScenario::on_buy(const Dictionary& p) {
    if (p.get_string("shop_id", "") != SHOP_ID) return;
    const String item = p.get_string("item_id", "");
    const int quantity = clamp_quantity(p.get_int("quantity", 1));
    const auto row = std::find_if(GENERAL_STORE.begin(), GENERAL_STORE.end(),
                                  [&](const ShopRow& r) { return item == r.item_id; });
    if (row == GENERAL_STORE.end() || quantity == 0) return;
    int& sold = sold_of(static_cast<size_t>(row - GENERAL_STORE.begin()));
    // The request is cut to what is left: 10 hoes asked for with 2 of the 5 sold gives 3, and only
    // those 3 are charged.
    const int n = std::min(quantity, row->stock - sold);
    if (n <= 0) return;
    const int64_t cost = static_cast<int64_t>(buy_price(item)) * n;
    if (_player.count_item("coins") < cost) {
        _server.send(NetMsg::MSG_INSUFFICIENT_COINS, Dictionary{});
        return;
    }
    // The goods go in before the coins come out, so a full pack leaves coins and stock untouched.
    // Slots the payment would empty do not count as room.
    if (!gain(item, n)) return;
    _player.remove_item("coins", cost);
    sold += n;
    send_inventory();
    send_shop();
    quest_event("buy", item, n);
}

void StubWorldScenario::on_sell(const Dictionary& p) {
    if (p.get_string("shop_id", "") != SHOP_ID) return;
    const String item = p.get_string("item_id", "");
    // Asking for more than is held sells all that is held.
    const int n = static_cast<int>(
        std::min<int64_t>(clamp_quantity(p.get_int("quantity", 1)), _player.count_item(item)));
    // Coins cannot be sold for coins.
    if (item == "coins" || n <= 0 || !ItemDB::exists(item)) return;
    const int64_t paid = static_cast<int64_t>(sell_price(item)) * n;
    _player.remove_item(item, n);
    // A worthless item is still taken, but no coins are added for it.
    if (paid > 0) _player.add_to_inventory("coins", paid);
    // Only goods the store stocks return to a shelf; others are paid for and vanish. Selling 3
    // hoes with none sold yet makes the counter -3, so the window shows 8. The floor keeps a shelf
    // at most 1000 above its starting stock.
    for (size_t i = 0; i < GENERAL_STORE.size(); ++i)
        if (item == GENERAL_STORE[i].item_id) sold_of(i) = std::max(-1000, sold_of(i) - n);
    send_inventory();
    send_shop();
    quest_event("sell", item, n);
}

void StubWorldScenario::on_deposit(const Dictionary& p) {
    const int64_t slot = p.get_int("slot", -1);
    // The range check must come first, as the slot number comes from the request and is used as an
    // index.
    if (slot < 0 || slot >= Constants::INVENTORY_SLOTS || !_player.inventory[static_cast<size_t>(slot)])
        return;
    const String item = _player.inventory[static_cast<size_t>(slot)]->item_id;
    // The slot only names the item; the limit is the count of that item held, not what lies in
    // this one slot.
    const int n = static_cast<int>(
        std::min<int64_t>(clamp_quantity(p.get_int("quantity", 1)), _player.count_item(item)));
    if (n <= 0) return;
    _player.remove_item(item, n);
    _player.add_to_bank(item, n);
    send_inventory();
    send_bank();
    quest_event("deposit", item, n);
}

void StubWorldScenario::on_withdraw(const Dictionary& p) {
    const String item = p.get_string("item_id", "");
    // An item may fill several bank rows, so they are added up.
    int64_t held = 0;
    for (const ItemStack& row : _player.bank)
        if (row.item_id == item) held += row.quantity;
    const int n = static_cast<int>(std::min<int64_t>(clamp_quantity(p.get_int("quantity", 1)), held));
    if (n <= 0) return;
    // Room is checked before the bank is touched, so a refusal moves nothing.
    if (!_player.has_space_for(item, n)) {
        _server.send(NetMsg::MSG_INVENTORY_FULL, Dictionary{});
        return;
    }
    _player.remove_from_bank(item, n);
    _player.add_to_inventory(item, n);
    send_inventory();
    send_bank();
}

// Loot in reach is picked up at once; farther off, the player walks there and takes it on
// arrival.
void StubWorldScenario::on_loot(const Dictionary& p) {
    const int id = static_cast<int>(p.get_int("ground_id", 0));
    const auto item =
        std::find_if(_ground.begin(), _ground.end(), [&](const GroundItem& g) { return g.ground_id == id; });
    if (item == _ground.end()) return;
    // Set before the distance check because take_loot reads it; a later request replaces the one
    // still pending.
    _pending_loot = id;
    if (item->tile.chebyshev(tile()) > 1) {
        _walk.walk_to(item->tile);
        return;
    }
    take_loot();
}

// Can be called again while the player walks: out of reach it leaves the request pending, and it
// drops the request once the item is gone.
void StubWorldScenario::take_loot() {
    const int id = _pending_loot;
    const auto item =
        std::find_if(_ground.begin(), _ground.end(), [&](const GroundItem& g) { return g.ground_id == id; });
    if (item == _ground.end()) {
        _pending_loot = 0;
        return;
    }
    if (item->tile.chebyshev(tile()) > 1) return;  // still on the way
    // Cleared before the attempt, so a full pack is reported once and the item stays on the ground
    // until asked for again.
    _pending_loot = 0;
    if (!gain(item->item_id, item->quantity)) return;
    _server.send(NetMsg::MSG_LOOT_TAKEN, Dictionary{{"ground_id", id}});
    _ground.erase(item);
    send_inventory();
}

// ---- Trade with Rowan ------------------------------------------------------------------------

void StubWorldScenario::send_trade(bool cancelled) {
    Array theirs;
    if (!cancelled) theirs.push_back(Dictionary{{"item_id", TRADE_ITEM}, {"quantity", TRADE_QUANTITY}});
    // A cancelled update shows both offers empty, whatever is stored.
    _server.send(NetMsg::MSG_TRADE_UPDATE, Dictionary{{"cancelled", cancelled},
                                                      {"other_username", OTHER_NAME},
                                                      {"you_confirmed", _you_confirmed},
                                                      {"they_confirmed", false},
                                                      {"your_offer", cancelled ? Array{} : _your_offer},
                                                      {"their_offer", theirs}});
}

// Rowan offers a trade to a player who stands by him for a moment, and puts up his shrimp at
// once; he asks again a while after a trade ends. He takes a trade asked of him too.
void StubWorldScenario::trade_tick() {
    if (_trading) return;
    // The rest runs down wherever the player is, but stands still during a trade.
    if (_trade_rest > 0) --_trade_rest;
    const bool by_him = other_shown() && !_other_engaged && _dead_for == 0 && standing() &&
                        other_tile().chebyshev(tile()) <= TRADE_OFFER_RANGE;
    // Any step away, walk, fight or death starts the count again, so the offer needs two ticks in
    // a row. The count also grows during the rest, so a player who waits beside him gets the offer
    // on the tick the rest reaches 0.
    _near_other = by_him ? _near_other + 1 : 0;
    if (_near_other >= 2 && _trade_rest == 0) open_trade();
}

void StubWorldScenario::open_trade() {
    _trading = true;
    _you_confirmed = false;
    _your_offer = Array{};
    send_trade();
}

// Refusals and completed trades both end here, so the client sees the cancelled flag in either
// case. The state is reset before sending, since send_trade reads the confirmation.
void StubWorldScenario::end_trade() {
    _trading = _you_confirmed = false;
    _your_offer = Array{};
    _trade_rest = TRADE_REST_TICKS;
    send_trade(true);
}

void StubWorldScenario::on_open_trade(const Dictionary& p) {
    const int64_t peer = p.get_int("target_peer_id", 0);
    // A request with peer 0, or with none named, closes the open trade.
    if (peer == 0) {
        if (_trading) end_trade();
        return;
    }
    // Asking works from four times the range at which Rowan offers, and neither waits for his rest
    // to end nor needs the player to stand still.
    if (peer != OTHER_PEER_ID || _trading || !other_shown() ||
        other_tile().chebyshev(tile()) > TRADE_OFFER_RANGE * 4)
        return;
    open_trade();
}

// An offer names only items the player holds, each at most as many as held.
void StubWorldScenario::on_trade_offer(const Dictionary& p) {
    if (!_trading) return;
    Array offer;
    // Tallies what earlier rows of this offer already claimed, so naming an item twice cannot
    // exceed what is held: with 5 held, rows of 3 and 4 become 3 and 2.
    Dictionary counted;
    for (const Variant& v : p.get_array("items")) {
        const Dictionary& row = v.as_dict();
        const String item = row.get_string("item_id", "");
        const int64_t want = clamp_quantity(row.get_int("quantity", 1));
        const int64_t left = _player.count_item(item) - counted.get_int(item, 0);
        const int64_t n = std::min(want, left);
        if (item.empty() || n <= 0) continue;
        counted[item] = counted.get_int(item, 0) + n;
        offer.push_back(Dictionary{{"item_id", item}, {"quantity", n}});
    }
    _your_offer = offer;
    // A changed offer withdraws the confirmation, which counts only for the offer it was given to.
    // The new list replaces the old one whole.
    _you_confirmed = false;
    send_trade();
}

// Only marks the offer as confirmed; no items move until finish_trade.
void StubWorldScenario::on_trade_confirm() {
    if (!_trading) return;
    _you_confirmed = true;
    send_trade();
}

// Rowan confirms on the tick after the player: the items change hands and the window closes.
void StubWorldScenario::finish_trade() {
    // Checked while the offer is still in the pack, so a refusal ends the trade with nothing
    // moved, and slots the offer would free do not count as room.
    if (!_player.has_space_for(TRADE_ITEM, TRADE_QUANTITY)) {
        _server.send(NetMsg::MSG_INVENTORY_FULL, Dictionary{});
        return end_trade();
    }
    for (const Variant& v : _your_offer) {
        const Dictionary& row = v.as_dict();
        _player.remove_item(row.get_string("item_id", ""), row.get_int("quantity", 1));
    }
    _player.add_to_inventory(TRADE_ITEM, TRADE_QUANTITY);
    send_inventory();
    end_trade();
}
