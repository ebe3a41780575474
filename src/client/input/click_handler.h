// Turns presses on the world that no control took into requests: a short click or tap does the
// most likely thing on the tile, a right click or a held press asks for the options there.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "client/input/click_actions.h"
#include "client/input/resource_tiles.h"
#include "platform/core/node.h"
#include "platform/core/signal.h"
#include "platform/core/vector2.h"
#include "platform/core/vector2i.h"
#include "shared/farm_patch_record.h"
#include "shared/station_record.h"

class Decor;
class Node2D;

class ClickHandler : public Node {
public:
    static constexpr double TILE_PX = 32.0;
    static constexpr double HIT_BOX_CAP = 64.0;
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> STATION_VERBS = {{
        {"furnace", "Smelt"},
        {"anvil", "Smith"},
        {"spinning_wheel", "Spin"},
        {"mill", "Mill"},
        {"range", "Bake"},
        {"well", "Fill"},
    }};

    explicit ClickHandler(String name = "ClickHandler");
    ~ClickHandler() override;

    // Tests and other hosts hand in their own answers; without them the parent Client answers.
    void set_actions(ClickActions* actions) { _actions = actions; }
    // Screen pixels to world pixels; by default through the current camera.
    void set_screen_to_world(std::function<Vector2(Vector2)> fn) { _screen_to_world = std::move(fn); }

    void load_all_zone_resources() { _resources.load_all_zones(); }
    const ResourceTiles& get_resource_tiles() const { return _resources; }
    ResourceTiles& resource_tiles() { return _resources; }

    std::vector<String> fishing_verbs_at(Vector2i world_tile) const;
    Node2D* prop_at(Vector2i world_tile) const;
    Node2D* npc_at(Vector2 world) const;
    static Node2D* sprite_of(Node* node);
    // The patch of the tile's zone, with its zone; empty for no patch.
    FarmPatchRecord farm_patch_at(Vector2i world_tile, String* zone = nullptr) const;
    Decor* sign_at(Vector2i world_tile) const;
    String sign_text_at(Vector2i world_tile) const;
    static std::vector<String> station_options(const StationRecord& station);
    static String station_verb(std::string_view type);

    // Where the last context menu was asked for (world pixels).
    Vector2 menu_pos;

    // The clicked tile, the tile the chosen action applies to, and the option labels in order.
    Signal<Vector2i, Vector2i, const std::vector<String>&> context_menu_requested;

    // Runs the action a built menu holds for the option at `index`, told apart by place, not
    // label, so two equal labels reach their own targets. False when the option has none of its
    // own (walking, dashing and the tile's verbs are the client's).
    bool run_menu_action(size_t index);

    // ---- the chosen option (click_handler_choices.cpp) ----
    // How far from the chosen tile an NPC may stand and still be the one meant.
    static constexpr int NPC_CHOICE_RANGE = 2;
    // The option chosen from the last menu: it is marked where the menu opened, then the menu's
    // own action at `index` runs, or when there is none the action its label names on `tile`.
    void choose_option(int index, const String& label, Vector2i tile);
    void mark_option(const String& label);
    void act_on_option(const String& label, Vector2i tile);
    // Offers a station's options at a tile, as a right click on it does.
    void open_station_menu(Vector2i tile, const StationRecord& station);
    // The first member of "shop_npc", in group order, within NPC_CHOICE_RANGE of the tile (and,
    // `with_pickpocket`, one that can be pickpocketed).
    Node2D* first_npc(Vector2i tile, bool with_pickpocket) const;
    // The station recipe whose "<verb> <label>" is the label: {station type, recipe id}.
    static std::optional<std::pair<String, String>> station_recipe_for(std::string_view label);

    bool is_pressing() const { return _pressing; }
    Vector2i get_press_tile() const { return _press_tile; }
    static Vector2i tile_of(Vector2 world);

    // Left click on a tile: `world` is where the pointer is now (NPCs are hit there), `press_point`
    // where the press began (enemies are hit there).
    void left_click(Vector2i tile, Vector2 world, Vector2 press_point);
    void left_click(Vector2i tile, Vector2 world) { left_click(tile, world, world); }
    // Builds the options of a tile with the pointer at `world` and asks for the menu.
    void context_options(Vector2i tile, Vector2 world);

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _unhandled_input(const InputEvent& event) override;

private:
    void start_press(Vector2 world);
    // The shop_npc member at the chosen tile when the label needs one; true when it was acted on.
    bool act_on_npc(const String& label, Vector2i tile);
    Vector2 to_world(Vector2 screen) const;

    ClickActions* _actions = nullptr;
    std::unique_ptr<ClickActions> _own_actions;
    std::function<Vector2(Vector2)> _screen_to_world;
    ResourceTiles _resources;

    Vector2i _press_tile{-1, -1};
    Vector2 _press_pos;
    double _press_timer = 0.0;
    bool _pressing = false;
    bool _disabled = false;
    // One per option: the option's own action, or empty for the client's by-label handling.
    std::vector<std::function<void()>> _menu_actions;
};
