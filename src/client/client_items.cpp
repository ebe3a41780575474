// Items: the server's inventory, shop, trade, bank and loot messages fanned out to the item
// windows, popups for items just gained, selling from the inventory, the item requests and tips.
#include <algorithm>
#include <vector>

#include "client/client.h"
#include "client/network_handler.h"
#include "client/ui/bank_panel.h"
#include "client/ui/character_panel.h"
#include "client/ui/chat_panel.h"
#include "client/ui/hotbar_panel.h"
#include "client/ui/item_icons.h"
#include "client/ui/npc_dialogue_panel.h"
#include "client/ui/shop_panel.h"
#include "client/ui/smithing_panel.h"
#include "client/ui/tip_popup.h"
#include "client/ui/trade_panel.h"
#include "client/vfx/item_popup.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "services/audio_manager.h"
#include "shared/constants.h"
#include "shared/item_db.h"

namespace {

constexpr double POPUP_BASE_Y = -118.0;
constexpr double POPUP_ROW_PX = 18.0;
// A stack that names no quantity is drawn as one item: gains and sales count it as that one.
constexpr int64_t HELD_WHEN_MISSING = 1;

// The item id of a slot entry the inventory panel hands back, "" for an empty slot.
String entry_item_id(const Variant& entry) {
    if (!entry.is_dict()) return {};
    const Variant& id = entry.as_dict().get("item_id");
    return id.is_string() ? id.as_string() : String();
}

}  // namespace

int64_t Client::now_msec() const {
    const SceneTree* tree = get_tree();
    return tree ? static_cast<int64_t>(tree->get_ticks_msec()) : 0;
}

int Client::sell_price(int value) {
    if (value <= 0) return 0;
    return std::max(1, value / 2);
}

void Client::_on_inventory_update(const Array& inventory, const Dictionary& equipment) {
    InventoryList next = InventoryList::from_entries(inventory);
    if (now_msec() - _character.last_busy_msec < ITEM_POPUP_WINDOW_MS)
        show_item_gains(_character.inventory, next);
    _character.inventory = std::move(next);
    refresh_bond();
    push_inventory(&equipment);
}

// Each window that shows items gets the list; the character panel the equipment too, when given.
void Client::push_inventory(const Dictionary* equipment) {
    const Array list = _character.inventory.to_entries();
    if (CharacterPanel* character = _panels.character_panel.get()) {
        character->apply_inventory(list);
        if (equipment) character->apply_equipment(*equipment);
    }
    if (BankPanel* bank = _panels.bank_window.get()) bank->apply_inventory(list);
    if (ShopPanel* shop = _panels.shop_window.get()) shop->apply_inventory(list);
    if (TradePanel* trade = _panels.trade_window.get()) trade->apply_inventory(list);
    if (HotbarPanel* hotbar = _panels.hotbar.get()) hotbar->refresh_inventory(list);
    if (SmithingPanel* crafting = _panels.crafting_window.get()) crafting->refresh(list, mastery_levels());
}

// One popup per item id whose count rose, in the order the ids first appear in the new list,
// stacked upward above the avatar. A stack without a quantity counts as the one item it is drawn
// as; the counts saturate, so a server's huge stacks cannot wrap into a loss or a bogus gain.
void Client::show_item_gains(const InventoryList& before, const InventoryList& after) {
    auto* avatar = dynamic_cast<Node2D*>(_world_state.local_player.get());
    if (!avatar) return;
    std::vector<String> order;
    for (int i = 0; i < InventoryList::SLOTS; ++i) {
        const std::optional<InventoryItem>& entry = after.slot(i);
        if (entry && std::find(order.begin(), order.end(), entry->item_id) == order.end())
            order.push_back(entry->item_id);
    }
    int row = 0;
    for (const String& id : order) {
        // Both counts lie in 0..INT64_MAX, so the difference cannot overflow.
        const int64_t gain = after.count_of(id, HELD_WHEN_MISSING) - before.count_of(id, HELD_WHEN_MISSING);
        if (gain <= 0) continue;
        auto popup = std::make_unique<ItemPopup>();
        popup->position = Vector2(0.0, POPUP_BASE_Y - POPUP_ROW_PX * row);
        ItemPopup* shown = avatar->add_child(std::move(popup));
        // Only a catalogue id names an icon file; any other id shows the text alone.
        shown->show_gain(ItemIcons::cached(id),
                         str_format("+%lld %s", static_cast<long long>(gain), ItemDB::item_name(id).c_str()));
        ++row;
    }
}

void Client::_on_shop_data(const String& shop_id, const Array& items) {
    ShopPanel* shop = _panels.shop_window.get();
    if (!shop) return;
    if (ChatPanel* chat = _panels.chat.get(); chat && chat->is_visible()) chat->toggle_visible();
    if (NpcDialoguePanel* choices = _panels.npc_dialogue.get()) choices->hide();
    _cancel_npc_presses();
    CharacterPanel* character = _panels.character_panel.get();
    _close_menus(character);
    if (character) {
        if (!character->is_visible()) character->open_to("inventory");
        character->set_sell_mode(true);
    }
    shop->show_shop(shop_id, items);
}

void Client::_on_trade_update(const Dictionary& payload) {
    TradePanel* trade = _panels.trade_window.get();
    if (!trade) return;
    if (!trade->is_visible() && !payload.get_bool("cancelled", false))
        trade->show_trade(payload.get_string("other_username", ""));
    trade->apply_trade_update(payload);
}

void Client::_on_bank_data(const Array& bank) {
    BankPanel* window = _panels.bank_window.get();
    if (!window) return;
    window->apply_bank_data(bank);
    window->show_bank();
}

void Client::_on_loot_taken(int ground_id) {
    const auto it = _world_state.ground_items.find(ground_id);
    if (it == _world_state.ground_items.end()) return;
    if (Node* view = it->second.get()) view->queue_free();
    _world_state.ground_items.erase(it);
}

void Client::_on_inventory_full() {
    stop_chop_shake();
    if (AudioManager* audio = AudioManager::get()) audio->play_sfx("ui_error");
    post_game_message("Your inventory is full.");
    _show_tip("inventory_full");
}

void Client::_on_insufficient_coins() {
    post_game_message("You don't have enough coins.");
}

void Client::_on_inventory_slot_clicked_for_sell(int slot) {
    ShopPanel* shop = _panels.shop_window.get();
    CharacterPanel* character = _panels.character_panel.get();
    if (!shop || !shop->is_visible() || !character) return;
    const String id = entry_item_id(character->get_inventory_entry(slot));
    if (id.empty() || !ItemDB::exists(id)) return;
    shop->show_sell_item(id, sell_price(ItemDB::find(id).value),
                         _character.inventory.count_of(id, HELD_WHEN_MISSING));
}

void Client::_on_shop_inventory_action(int slot, const String& action) {
    ShopPanel* shop = _panels.shop_window.get();
    CharacterPanel* character = _panels.character_panel.get();
    if (!shop || !shop->is_visible() || !character) return;
    const String id = entry_item_id(character->get_inventory_entry(slot));
    if (id.empty() || !ItemDB::exists(id)) return;
    if (action == "select") {
        _on_inventory_slot_clicked_for_sell(slot);
    } else if (action == "sell") {
        shop->request_sell(id, 1);
    } else if (action == "sell_all") {
        shop->request_sell(id, _character.inventory.count_of(id, HELD_WHEN_MISSING));
    }
}

void Client::request_loot(int ground_id) {
    _network_handler->send_loot(ground_id);
}

void Client::request_open_shop(const String& shop_id) {
    _network_handler->send_open_shop(shop_id);
}

void Client::request_open_bank() {
    _network_handler->send_open_bank();
}

void Client::request_open_trade(int target_peer_id) {
    if (TradePanel* trade = _panels.trade_window.get()) trade->show_trade("");
    _network_handler->send_open_trade(target_peer_id);
}

void Client::_show_tip(std::string_view id) {
    // The popup's hold drops a tip asked for while a cutscene plays.
    if (TipPopup* tips = _panels.tip_popup.get()) tips->show_tip(id);
}
