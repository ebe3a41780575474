// Forwarding to the client.
#include "client/input/client_click_actions.h"

#include "client/client.h"
#include "services/haptics.h"

// Passes the click handler's questions and requests straight to the running client and hands its
// answers back unchanged. Nothing is checked, cached or stored here, so ids, tiles and empty
// strings arrive as the caller gave them, and any rule about them has to be kept by the caller or
// the client. Only the two vibration calls go elsewhere, to the haptics service.
bool ClientClickActions::is_in_dash_mode() const {
    return _client.is_in_dash_mode();
}
String ClientClickActions::get_active_spell() const {
    return _client.get_active_spell();
}
// The handler takes any result from zero up as an enemy id and a negative one as none, so that
// meaning must survive the forwarding.
int ClientClickActions::get_enemy_at_tile(Vector2i tile) const {
    return _client.get_enemy_at_tile(tile);
}
std::vector<int> ClientClickActions::get_enemies_at_point(Vector2 world) const {
    return _client.get_enemies_at_point(world);
}
// The order of the list matters: mark_option outlines the first id.
std::vector<int> ClientClickActions::get_enemies_clicked(Vector2i tile, Vector2 world) const {
    return _client.get_enemies_clicked(tile, world);
}
Node* ClientClickActions::enemy_node(int enemy_id) const {
    return _client.enemy_node(enemy_id);
}
String ClientClickActions::enemy_label(int enemy_id) const {
    return _client.enemy_label(enemy_id);
}
String ClientClickActions::enemy_examine(int enemy_id) const {
    return _client.enemy_examine(enemy_id);
}
int ClientClickActions::get_ground_item_at_tile(Vector2i tile) const {
    return _client.get_ground_item_at_tile(tile);
}
std::vector<int> ClientClickActions::get_ground_items_at_tile(Vector2i tile) const {
    return _client.get_ground_items_at_tile(tile);
}
String ClientClickActions::ground_item_id(int ground_id) const {
    return _client.ground_item_id(ground_id);
}
String ClientClickActions::ground_item_label(int ground_id) const {
    return _client.ground_item_label(ground_id);
}
String ClientClickActions::ground_item_examine(int ground_id) const {
    return _client.ground_item_examine(ground_id);
}
std::vector<String> ClientClickActions::farm_options(Vector2i tile) const {
    return _client.farm_options(tile);
}

void ClientClickActions::vibrate_tap() {
    // With no haptics service the tap is silently skipped, and the click itself goes on.
    if (Haptics* haptics = Haptics::get()) haptics->tap();
}
void ClientClickActions::vibrate_hold() {
    if (Haptics* haptics = Haptics::get()) haptics->hold();
}
// The outline may be null, as it is when walking, dashing or taking an item is marked; the mark is
// then for the place alone.
void ClientClickActions::show_click(Vector2 world, bool is_action, Node* outline, bool hostile) {
    _client.show_click(world, is_action, outline, hostile);
}

void ClientClickActions::request_move(Vector2i tile) {
    _client.request_move(tile);
}
void ClientClickActions::request_dash(Vector2i tile) {
    _client.request_dash(tile);
}
// The one call that reaches a client method of a different name; a rename there has to be followed
// here.
void ClientClickActions::request_talk(Vector2i npc_tile, const String& npc_id) {
    _client._on_npc_talk_requested(npc_tile, npc_id);
}
void ClientClickActions::request_walk_to_shop(Vector2i npc_tile, const String& shop_id) {
    _client.request_walk_to_shop(npc_tile, shop_id);
}
void ClientClickActions::request_pickpocket(Node* npc) {
    _client.request_pickpocket(npc);
}
void ClientClickActions::request_attack(int enemy_id) {
    _client.request_attack(enemy_id);
}
void ClientClickActions::request_cast_spell(int enemy_id) {
    _client.request_cast_spell(enemy_id);
}
// An empty recipe id means no particular recipe was chosen, as for "Bank" or "Trade"; a recipe
// label sends its id.
void ClientClickActions::request_station(Vector2i tile, const String& recipe_id) {
    _client.request_station(tile, recipe_id);
}
// The action is the menu label itself, such as "Hoe", or the whole text beginning with "Plant ",
// so rewording a label changes what is sent.
void ClientClickActions::request_farm(Vector2i tile, const String& action) {
    _client.request_farm(tile, action);
}
void ClientClickActions::read_decor(const Decor* decor) {
    _client.read_decor(decor);
}
void ClientClickActions::show_examine(const String& text) {
    _client.show_examine(text);
}
// The method is empty for plain "Fish" and the label, such as "Net", for the others.
void ClientClickActions::request_fish(Vector2i tile, const String& method) {
    _client.request_fish(tile, method);
}
void ClientClickActions::request_chop(Vector2i tile) {
    _client.request_chop(tile);
}
void ClientClickActions::request_mine(Vector2i tile) {
    _client.request_mine(tile);
}
void ClientClickActions::request_pick(Vector2i tile) {
    _client.request_pick(tile);
}
void ClientClickActions::request_loot(int ground_id) {
    _client.request_loot(ground_id);
}
