// What a click on the world may ask of the client: its answers about the tile under the
// pointer and its request operations. `Client` answers through ClientClickActions; tests fake it.
#pragma once

#include <vector>

#include "platform/core/node.h"
#include "platform/core/variant.h"
#include "platform/core/vector2.h"
#include "platform/core/vector2i.h"

class Decor;

class ClickActions {
public:
    virtual ~ClickActions() = default;

    // ---- questions ----
    virtual bool is_in_dash_mode() const = 0;
    virtual String get_active_spell() const = 0;
    virtual int get_enemy_at_tile(Vector2i tile) const = 0;
    virtual std::vector<int> get_enemies_at_point(Vector2 world) const = 0;
    virtual std::vector<int> get_enemies_clicked(Vector2i tile, Vector2 world) const = 0;
    virtual Node* enemy_node(int enemy_id) const = 0;
    virtual String enemy_label(int enemy_id) const = 0;
    virtual String enemy_examine(int enemy_id) const = 0;
    virtual int get_ground_item_at_tile(Vector2i tile) const = 0;
    virtual std::vector<int> get_ground_items_at_tile(Vector2i tile) const = 0;
    // The catalogue id of a ground item ("" when unknown): stacks of one item share a menu entry.
    virtual String ground_item_id(int ground_id) const = 0;
    virtual String ground_item_label(int ground_id) const = 0;
    virtual String ground_item_examine(int ground_id) const = 0;
    virtual std::vector<String> farm_options(Vector2i tile) const = 0;

    // ---- feedback ----
    virtual void vibrate_tap() = 0;
    virtual void vibrate_hold() = 0;
    // The marker where the click landed; `outline` (may be null) is outlined, red when hostile.
    virtual void show_click(Vector2 world, bool is_action, Node* outline, bool hostile) = 0;

    // ---- requests ----
    virtual void request_move(Vector2i tile) = 0;
    virtual void request_dash(Vector2i tile) = 0;
    virtual void request_talk(Vector2i npc_tile, const String& npc_id) = 0;
    virtual void request_walk_to_shop(Vector2i npc_tile, const String& shop_id) = 0;
    virtual void request_pickpocket(Node* npc) = 0;
    virtual void request_attack(int enemy_id) = 0;
    virtual void request_cast_spell(int enemy_id) = 0;
    // `recipe_id` "" uses the station as a click does; "cook" cooks; any other crafts that recipe.
    virtual void request_station(Vector2i tile, const String& recipe_id) = 0;
    virtual void request_farm(Vector2i tile, const String& action) = 0;
    virtual void read_decor(const Decor* decor) = 0;
    virtual void show_examine(const String& text) = 0;
    virtual void request_fish(Vector2i tile, const String& method) = 0;
    virtual void request_chop(Vector2i tile) = 0;
    virtual void request_mine(Vector2i tile) = 0;
    virtual void request_pick(Vector2i tile) = 0;
    virtual void request_loot(int ground_id) = 0;
};
