// The click handler's questions and requests answered by the running client.
#pragma once

#include "client/input/click_actions.h"

// Ties the click handler's abstract questions and requests to one running client. ClickHandler
// calls through the ClickActions interface, so it can be given other answers without knowing the
// client. The object holds no state but a reference, and the forward declaration is enough for
// that; the full client is needed only where the calls are made.
class Client;

class ClientClickActions : public ClickActions {
public:
    // Only binds the reference and calls nothing on the client; explicit keeps a Client from
    // turning into an adapter unasked.
    explicit ClientClickActions(Client& client) : _client(client) {}

    bool is_in_dash_mode() const override;
    String get_active_spell() const override;
    int get_enemy_at_tile(Vector2i tile) const override;
    std::vector<int> get_enemies_at_point(Vector2 world) const override;
    std::vector<int> get_enemies_clicked(Vector2i tile, Vector2 world) const override;
    Node* enemy_node(int enemy_id) const override;
    String enemy_label(int enemy_id) const override;
    String enemy_examine(int enemy_id) const override;
    int get_ground_item_at_tile(Vector2i tile) const override;
    std::vector<int> get_ground_items_at_tile(Vector2i tile) const override;
    String ground_item_id(int ground_id) const override;
    String ground_item_label(int ground_id) const override;
    String ground_item_examine(int ground_id) const override;
    std::vector<String> farm_options(Vector2i tile) const override;

    void vibrate_tap() override;
    void vibrate_hold() override;
    void show_click(Vector2 world, bool is_action, Node* outline, bool hostile) override;

    void request_move(Vector2i tile) override;
    void request_dash(Vector2i tile) override;
    void request_talk(Vector2i npc_tile, const String& npc_id) override;
    void request_walk_to_shop(Vector2i npc_tile, const String& shop_id) override;
    void request_pickpocket(Node* npc) override;
    void request_attack(int enemy_id) override;
    void request_cast_spell(int enemy_id) override;
    void request_station(Vector2i tile, const String& recipe_id) override;
    void request_farm(Vector2i tile, const String& action) override;
    void read_decor(const Decor* decor) override;
    void show_examine(const String& text) override;
    void request_fish(Vector2i tile, const String& method) override;
    void request_chop(Vector2i tile) override;
    void request_mine(Vector2i tile) override;
    void request_pick(Vector2i tile) override;
    void request_loot(int ground_id) override;

private:
    // Not owned: the client must outlive this object, and a reference cannot be pointed at another
    // client later.
    Client& _client;
};
