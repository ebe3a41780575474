// The root of the client scene: owns the connection to the game server, shows the account
// screens, keeps the pending login, enters the world and is both ends of the remote calls.
// Its members are defined one file per concern (client_<concern>.cpp), each beside the state
// it uses below.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/cutscenes/cutscene_host.h"
#include "client/entities/goblin.h"
#include "client/entity_info_table.h"
#include "client/interface_panels.h"
#include "client/pending_login.h"
#include "client/pending_requests.h"
#include "client/player/local_player.h"
#include "client/player/remote_player.h"
#include "client/ui/minimap_view.h"
#include "client/world_entry.h"
#include "platform/core/color.h"
#include "platform/core/node.h"
#include "platform/core/node_2d.h"
#include "platform/core/signal.h"
#include "platform/core/variant.h"
#include "platform/core/vector2i.h"
#include "platform/net/remote_calls.h"
#include "platform/render/canvas_layer.h"
#include "shared/enemy_tick_record.h"
#include "shared/inventory_list.h"
#include "shared/player_tick_record.h"
#include "shared/xp_totals.h"

class Control;
class Avatar;
class Camera2D;
class DayNight;
class CharacterSelect;
class ZoneRenderer;
struct CombatZoneInfo;
class ClickHandler;
class Decor;
class GroundItem;
class LoginScreen;
class NetworkHandler;
class ShopNpc;

class Client : public Node, public CutsceneHost {
public:
    static constexpr std::string_view MAIN_THEME = "main_theme";
    static constexpr int RUN_TIP_WALK_TICKS = 10;
    static constexpr double RIGHT_CLICK_TIP_DELAY = 20.0;
    static constexpr double MORNING_HOLD_SECS = 45.0;
    static constexpr int ITEM_POPUP_WINDOW_MS = 1500;
    // Still ticks on the tile a walk was asked from that are taken as sent before the server
    // heard of the walk: an approach is not judged on them, or a click on a far tree would be
    // dropped whenever a tick crossed the request on the wire.
    static constexpr int WALK_START_TICKS = 2;
    static constexpr std::array<std::string_view, 3> FEEDBACK_COMMANDS = {"/bug", "/feedback", "/idea"};
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> ENEMY_PROJECTILES = {{
        {"shot", "client/entities/ShotProjectile"},
        {"bubble", "client/entities/BubbleProjectile"},
        {"eye", "client/entities/EyeProjectile"},
    }};

    static constexpr std::string_view LOGIN_SCREEN_SCENE = "client/ui/LoginScreen";
    static constexpr std::string_view CHARACTER_SELECT_SCENE = "client/ui/CharacterSelect";

    // Registers the client scene and the account screens with the scene registry.
    static void register_scenes();

    Client();
    ~Client() override;

    // ---- connection (client_connection.cpp) ----
    void connect_to_server(const String& ip, int port);
    void reconnect_to_server();
    void disconnect_from_server();
    // Dropped without a word while the connection does not stand; nothing is queued. True when
    // the message left: false while not connected or when the peer refused it (over its
    // outbound limit).
    bool send_reliable(int32_t msg_type, const Dictionary& payload = {});
    bool send_unreliable(int32_t msg_type, const Dictionary& payload = {});
    // The server's calls toward this client.
    void _recv_reliable(int64_t msg_type, const Dictionary& payload);
    void _recv_unreliable(int64_t msg_type, const Dictionary& payload);
    // The server's own entry points, declared here with the same names so both sides match.
    void receive_reliable(int64_t msg_type, const Dictionary& payload);
    void receive_unreliable(int64_t msg_type, const Dictionary& payload);
    void _on_connected();
    void _on_connection_failed();
    void _on_server_disconnected();
    void _on_reconnected();
    RemoteCalls::Status get_connection_status() const;

    // ---- account screens (client_account.cpp) ----
    void show_login_screen();
    void show_character_select(const Array& characters);
    void _on_login_submitted(const String& host, int port, const String& username, const String& password,
                             bool is_register);
    void _on_character_list_received(const Array& characters);
    void _on_character_selected(int character_id);
    void _on_character_create_submitted(const String& name, int slot_index, const String& appearance);
    // The character screen's Back: the login screen again.
    void _on_char_select_back();
    void _on_login_failed(const String& reason);

    // ---- world entry (client_world_entry.cpp) ----
    void _on_login_succeeded(const Dictionary& payload);
    // The renderer's zone signals; what each concern does on them is its own.
    void _on_zone_loaded(const String& zone_id);
    void _on_zone_left(const String& zone_id);

    // ---- ticks (client_ticks.cpp) ----
    // Who the ids of the coming ticks are; rows only fill the tables.
    void _on_entity_info(const Dictionary& payload);
    // The heartbeat: moves the player and what hangs on its tile, releases pending requests on
    // a still tick, and makes, moves and frees the other players and the enemies.
    void _on_tick_state(const Dictionary& payload);
    // Holds the camera inside the zone of the tile; changes only on entering another zone.
    void _update_camera_bounds(Vector2i tile);
    LocalPlayer* get_local_avatar() const { return _world_state.local_player.get(); }
    RemotePlayer* get_remote_player(int peer_id) const;
    Goblin* get_enemy_view(int enemy_id) const;
    size_t remote_player_count() const { return _world_state.remote_players.size(); }
    size_t enemy_view_count() const { return _world_state.enemies.size(); }
    bool has_player_info(int peer_id) const { return _world_state.player_info.contains(peer_id); }
    bool has_enemy_info(int enemy_id) const { return _world_state.enemy_info.contains(enemy_id); }
    size_t player_info_count() const { return _world_state.player_info.size(); }
    size_t enemy_info_count() const { return _world_state.enemy_info.size(); }
    // At logout and at a new login: the ids of the last session mean nothing any more.
    void forget_entity_info();
    // Records of one kind (players, enemies) that one tick may show: far beyond any server's
    // view, so that a hostile tick of tens of thousands cannot stall the frame loop.
    static constexpr size_t MAX_TICK_RECORDS = 1024;
    bool is_local_moving() const { return _world_state.moving; }
    const String& get_camera_zone() const { return _world_state.camera_zone; }
    const String& get_chopping_node() const { return _character.chopping_node; }
    int64_t get_last_busy_msec() const { return _character.last_busy_msec; }
    // The request operations of the approach-then-act paths set these.
    PendingRequests& pending_requests() { return _requests; }
    // The view scene of an enemy type (an unknown type logs and gets the goblin scout's).
    static String enemy_scene_for(std::string_view enemy_type);
    // Every enemy view scene, each once.
    static std::vector<String> enemy_scenes();

    // ---- interface (client_interface.cpp) ----
    // Registers the HUD's and every panel's scene.
    static void register_interface_scenes();
    // Creates the HUD and each panel whose scene is registered, and wires them. World entry runs
    // it once; run again, it frees the HUD and builds a new one (with its minimap and its
    // connections) and keeps every other panel as it is.
    void build_interface();
    const InterfacePanels& get_panels() const { return _panels; }
    // A notice for the chat panel's "game" channel; dropped while nothing shows it.
    void post_game_message(const String& text) override;
    // Every notice posted, in order (the chat panel listens once it exists).
    Signal<const String&> game_message_posted;
    // What the minimap shows: empty without a local player.
    std::optional<MinimapView> _minimap_view() const;
    void show_examine(const String& text);
    void _on_item_action_requested(int slot, const String& action);
    void _on_craft_window_requested(const String& station, const String& group);
    void _on_dialogue_advanced();
    // "open_shop" asks for the shop named by param; "close" needs nothing.
    void _on_npc_dialogue_choice(const String& action, const String& param);
    // "bond" tells the server the wisp was bonded with; other names are only logged.
    void _on_cutscene_event(const String& name);
    void _on_trade_cancelled();
    void _on_hotbar_assign_requested(int hotbar_slot);
    void _on_hotbar_use_requested(int hotbar_slot, const String& item_id, int inv_slot);
    void _on_minimap_walk_requested(Vector2i tile);
    void _on_settings_toggled();
    void _on_use_spell_requested(const String& spell_id);
    void _on_use_echo_requested(const String& echo_id);
    // Opens the Will picker for the slot with the Will level and the unlocked echoes.
    void open_will_picker(int hotbar_slot);
    // The Will picker's choice: for an echo, where it is equipped (see echo_slot_for).
    void _on_will_picker_item_selected(int hotbar_slot, const String& type, const String& id);
    // The equipped slot holding the echo, else the first empty one among the open slots, else 0.
    static int echo_slot_for(const std::array<String, 2>& slots, int slots_available, const String& echo_id);
    // The equipped slot holding the echo, or -1.
    static int equipped_echo_index(const std::array<String, 2>& slots, const String& echo_id);
    // Mastery name -> level from the mastery XP held.
    Dictionary mastery_levels() const;
    // One menu open at a time: each toggle closes the others first (keeping its own panel).
    void _close_menus(const Node* keep = nullptr);
    void _on_inventory_toggled();
    void _on_equipment_toggled();
    void _on_char_panel_closed();
    void _on_quests_toggled();
    void _on_echo_panel_toggled();
    void _on_skills_toggled();
    const String& get_active_spell() const { return _character.active_spell_id; }

    // ---- story: Will, XP, quests, dialogue, spawns and the camera (client_story.cpp) ----
    static constexpr std::string_view STORY_QUEST = "the_awakening";
    static constexpr std::string_view BONFIRE_CUTSCENE = "awakening_bonfire";
    static constexpr std::string_view SABLE_SCENE = "client/entities/Sable";
    static constexpr std::string_view SABLE_NPC_ID = "sable";
    static constexpr std::string_view SABLE_LABEL = "Sable";
    // The villager look Sable wears while its scene file gives no figure.
    static constexpr std::string_view SABLE_STAND_IN_LOOK = "female/skin2/cloth3";
    static constexpr std::string_view TRACKER_OFF_MESSAGE =
        "Your quest tracker is off now, to keep the view clear. Switch it back on in your quest "
        "journal (the book on the bottom bar, or J).";
    // The views the story places in the world.
    static void register_story_scenes();
    void set_world_tint(const Color& colour) override;
    void clear_world_tint() override;
    // The override tint in force; none while the time of day rules.
    const std::optional<Color>& get_world_tint() const { return _story.world_tint; }
    // The time of day, once world entry made it.
    DayNight* get_day_night() const;
    Node* get_entities_layer() override { return _entities; }
    Camera2D* get_local_camera() override;
    Node2D* get_local_player() override;
    // The Will bar and Dash follow the points; at none left the guardian flickers.
    void _on_will_update(int wp_current, int wp_max);
    void _on_insufficient_wp();
    void _on_will_button_pressed();
    void request_cast_spell(int enemy_id);
    void request_altar();
    void _on_xp_gain(const String& skill, int total_xp);
    void _on_level_up(const String& skill, int level);
    void _on_quest_update(const String& quest_id, const String& state, const Dictionary& progress);
    void _on_cutscene_finished(const String& id);
    void _check_bonfire_reached(Vector2i tile);
    void _on_dialogue_start(const Dictionary& page);
    void _on_dialogue_end();
    void _on_entity_spawn(const Dictionary& payload);
    void _on_entity_despawn(const Dictionary& payload);
    void _on_wisp_clicked();
    void _spawn_guardian();
    void _on_item_drop(const Dictionary& payload);
    void _close_world_windows();
    const Dictionary& get_quest_states() const { return _character.quest_states; }
    const String& get_story_quest_state() const { return _character.story_quest_state; }
    Node* get_tutorial_wisp() const { return _world_state.tutorial_wisp.get(); }
    Node* get_guardian() const { return _world_state.guardian.get(); }
    Node* get_sable() const { return _world_state.sable.get(); }
    Node* get_ground_item(int ground_id) const;
    bool is_auto_retaliate() const { return _world_state.auto_retaliate; }

    // ---- echoes (client_echoes.cpp) ----
    // Keeps the equipped echoes, open slots and unlocked echoes the server reports.
    void _on_echo_state(const Dictionary& payload);
    void _on_echo_unlocked(const String& echo_id);
    // Slots 0 and 1 take the id; the echo window hears of any slot.
    void _on_echo_equipped(int slot_index, const String& echo_id);
    void _on_echo_equip_failed(const String& reason);
    void _on_echo_activated(const String& echo_id, int wp_current);
    void _on_echo_activation_failed(const String& echo_id, const String& reason);
    void _on_echo_charge_changed(const String& echo_id, bool is_charged);
    void request_echo_equip(int slot_index, const String& echo_id);
    const std::array<String, 2>& get_echo_slots() const { return _character.echo_slots; }
    int get_echo_slots_available() const { return _character.echo_slots_available; }
    const std::vector<String>& get_echoes_unlocked() const { return _character.echoes_unlocked; }

    // ---- chat, feedback commands and PvP notices (client_chat.cpp) ----
    void _on_chat_message(const Dictionary& payload);
    // A feedback command opens the feedback form; anything else is chat for the server.
    void _on_chat_sent(const String& message, const String& channel, const String& target);
    // The text after a feedback command that starts the trimmed line (any case), trimmed; none
    // when the line's first word is not one of FEEDBACK_COMMANDS.
    static std::optional<String> feedback_command_text(std::string_view message);
    // The chat window opened or closed: the side panels move to its line; an open shop closes.
    void _on_chat_visibility_changed();
    void _on_skulled();
    void _on_skull_cleared();
    void _on_pvp_death(const Dictionary& payload);

    // ---- feedback (client_feedback.cpp) ----
    // Opens the feedback form with a screenshot of the screen and the context; nothing without
    // the form.
    void open_feedback(const String& text);
    // Version, platform, screen, frame rate, time of day and renderer, as strings.
    Dictionary feedback_context() const;
    void _on_feedback_send_requested(const Dictionary& report);

    // ---- items (client_items.cpp) ----
    void _on_inventory_update(const Array& inventory, const Dictionary& equipment);
    void _on_shop_data(const String& shop_id, const Array& items);
    void _on_trade_update(const Dictionary& payload);
    void _on_bank_data(const Array& bank);
    void _on_loot_taken(int ground_id);
    void _on_inventory_full();
    void _on_insufficient_coins();
    // While the shop is open, a clicked inventory slot is offered for sale at its price.
    void _on_inventory_slot_clicked_for_sell(int slot);
    // "select" offers the slot as a click does; "sell" sells one, "sell_all" everything held.
    void _on_shop_inventory_action(int slot, const String& action);
    void request_loot(int ground_id);
    void request_open_shop(const String& shop_id);
    void request_open_bank();
    // The trade window opens at once, nameless until the server answers.
    void request_open_trade(int target_peer_id);
    // Nothing without the tip window or while a cutscene plays; the window shows a tip once.
    void _show_tip(std::string_view id);
    // What a sale of one item brings: nothing for a worthless item, else half, at least 1.
    static int sell_price(int value);
    // The stand-in for "now" in the item-popup window: the tree's milliseconds.
    int64_t now_msec() const;
    void set_last_busy_msec(int64_t msec) { _character.last_busy_msec = msec; }

    // ---- combat (client_combat.cpp) ----
    static constexpr std::array<std::string_view, 4> PROJECTILE_STYLES = {"will", "archery", "ranged",
                                                                          "magic"};
    static constexpr std::string_view SPELL_PROJECTILE_SCENE = "client/entities/SpellProjectile";
    static constexpr int SPECIAL_ORBS_HOVERING = 8;
    // The hovering ring's width: a diameter.
    static constexpr double SPECIAL_ORB_RING_PX = 34.0;
    static constexpr double SPECIAL_ORB_RING_SQUASH = 0.7;
    static constexpr double SPECIAL_ORB_RAISE_PX = 16.0;
    static constexpr double BEAM_MOUTH_UP_PX = 22.0;
    static constexpr double BEAM_MOUTH_OUT_PX = 16.0;
    static constexpr double ENEMY_PROJECTILE_RAISE_PX = 12.0;
    static constexpr int SPECIAL_CHARGE_TICKS = 2;
    static constexpr int SPECIAL_SWEEP_TICKS = 8;
    // What one special attack may ask for, whatever the payload says: at most 12 s of charge or
    // sweep, 32 flying orbs and 64 sweep ends; tiles far outside any world are pulled in.
    static constexpr int64_t SPECIAL_MAX_TICKS = 20;
    static constexpr size_t SPECIAL_MAX_RAYS = 32;
    static constexpr size_t SPECIAL_MAX_ENDS = 64;
    static constexpr double SPECIAL_TILE_LIMIT = 65536.0;
    // The projectile, beam and orb scenes that combat places in the world.
    static void register_combat_scenes();
    // Combat flagging for the attacker, then the target; hits and misses alike.
    void _on_combat_activity(const Dictionary& payload);
    void _on_combat_hit_sfx(const Dictionary& payload);
    void _on_combat_hit_auto_retaliate(const Dictionary& payload);
    void _on_combat_hit_hitsplat(const Dictionary& payload);
    // Hits and misses alike: an enemy attacker turns to the player it attacks and swings.
    void _on_combat_hit_attack_anim(const Dictionary& payload);
    void _on_combat_hit_projectile(const Dictionary& payload);
    void _on_combat_miss_projectile(const Dictionary& payload);
    void _on_combat_miss_sfx(const Dictionary& payload);
    void _on_combat_miss_hitsplat(const Dictionary& payload);
    void _on_enemy_died(int enemy_id);
    void _on_player_died(int peer_id);
    void _on_energy_orb_spawn(int orb_id, Vector2i tile, int tier);
    void _on_energy_absorbed(int orb_id, int wp_restored);
    void _on_enemy_special(const Dictionary& payload);
    void _on_energy_axe_sweep(const Dictionary& payload);
    Node* get_energy_orb(int orb_id) const;
    size_t energy_orb_count() const { return _world_state.energy_orbs.size(); }
    // Whether a running axe is still on its way to the tree.
    bool is_axe_marked(const String& node_id) const { return _world_state.axe_sweep_trees.has(node_id); }
    void set_auto_retaliate(bool on) { _world_state.auto_retaliate = on; }

    // ---- resources (client_resources.cpp) ----
    void _on_resource_depleted(const String& node_id, Vector2i tile, bool snapshot);
    void _on_resource_respawned(const String& node_id, Vector2i tile);

    // ---- gathering, cooking and pickpocketing (client_gathering.cpp) ----
    // Each gathering request goes out at once when the player stands within reach of the world
    // tile; otherwise the player walks there and the first still tick sends it. Only one kind
    // of gathering waits at a time. All do nothing before world entry.
    void request_fish(Vector2i tile, const String& method = "");
    void request_chop(Vector2i tile);
    void request_mine(Vector2i tile);
    void request_pick(Vector2i tile);
    void request_cook();
    // `npc` is a villager of the group "shop_npc"; anything else is ignored.
    void request_pickpocket(Node* npc);
    // The tile a node stands on, from its world position (zone-local until it is reparented).
    static Vector2i node_tile(const Node2D& node);

    // ---- farm patches (client_farming.cpp) ----
    // The options of the patch under a world tile, "Inspect" last; none without a patch.
    std::vector<String> farm_options(Vector2i world_tile) const;
    // `label` is one of farm_options(world_tile); "" takes the first.
    void request_farm(Vector2i world_tile, const String& label);
    void _on_farm_state(const Array& patches);
    // Patch id -> the server's last view of it.
    const Dictionary& get_farm_views() const { return _world_state.farm_patches; }

    // ---- reading (client_reading.cpp) ----
    // The readable item in an inventory slot, in the note window; any other slot is refused.
    void _read_item(int slot);
    void show_note(const String& title, const String& text);
    // A decor with a note title opens as a note; any other is read as a sign.
    void read_decor(const Decor* decor);
    void read_sign(const String& text);
    // ---- requests and targeting (client_requests.cpp) ----
    static constexpr Color OUTLINE_FRIENDLY{1.0f, 0.92f, 0.3f, 1.0f};
    static constexpr Color OUTLINE_HOSTILE{1.0f, 0.25f, 0.2f, 1.0f};
    // Walks to a world tile: drops what a walk drops and asks the server.
    void request_move(Vector2i tile) override;
    void request_dash(Vector2i tile);
    // The HUD's dash button: dashes along the current path while walking, else toggles dash mode.
    void _on_dash_activated();
    void _on_player_dashed(int peer_id, Vector2i from, Vector2i to);
    bool is_in_dash_mode() const { return _world_state.dash_mode; }
    void request_walk_to_shop(Vector2i npc_tile, const String& shop_id);
    void _on_npc_talk_requested(Vector2i npc_tile, const String& npc_id);
    // The one way a talk opens, at once or on arrival: the NPC's local choice dialogue when it
    // has one, else the server's talk; the chat and the shop make way first.
    void _open_npc_dialogue(const String& npc_id);
    void _cancel_npc_presses();
    void request_attack(int enemy_id);
    int get_ground_item_at_tile(Vector2i tile) const;
    std::vector<int> get_ground_items_at_tile(Vector2i tile) const;
    String ground_item_label(int ground_id) const;
    String ground_item_examine(int ground_id) const;
    String ground_item_id(int ground_id) const;
    Node* enemy_node(int enemy_id) const;
    int get_enemy_at_tile(Vector2i tile) const;
    std::vector<int> get_enemies_at_tile(Vector2i tile) const;
    std::vector<int> get_enemies_at_point(Vector2 world) const;
    std::vector<int> get_enemies_clicked(Vector2i tile, Vector2 world) const;
    String enemy_label(int enemy_id) const;
    String enemy_examine(int enemy_id) const;
    void show_click(Vector2 world, bool is_action, Node* target_sprite = nullptr, bool hostile = false);

    // ---- the context menu and stations (client_stations.cpp) ----
    // Opens the menu at the clicked tile's top-left corner on screen, about the action tile.
    void _on_context_menu_requested(Vector2i tile, Vector2i action_tile, const std::vector<String>& options);
    // The world menu closes once the player, enemy or ground item it was opened on is gone.
    void _close_menu_without_target();
    // Every window the client shows comes to the front of the others, and the world menu closes.
    void _raise_when_shown(Control* window);
    std::vector<NodeRef<Control>> _raised_windows;
    // The menu's choice: `index` tells equal labels apart; -1 acts on the label alone.
    void _on_context_option_selected(const String& label, Vector2i tile, int index = -1);
    // Uses the station at the tile at once when in reach and standing, else walks to it and
    // keeps the request for the first still tick. `recipe_id`: "" uses it, "cook" cooks, any
    // other crafts that recipe.
    void request_station(Vector2i world_tile, const String& recipe_id = "");
    // Also called for a pending station request released in reach.
    void _use_station(const StationRequest& request);
    bool station_in_reach(const StationRequest& request) const;
    // Turns the dials of one puzzle to the positions the server sent.
    void _on_puzzle_state(const String& puzzle_id, const Dictionary& dials);

    // ---- buffs (client_buffs.cpp) ----
    void _on_buff_applied(const String& buff_id);
    void _on_buff_removed(const String& buff_id);
    // The guardian's glow for a buff, by the id's prefix: 0 melee, 1 ranged, 2 magic.
    static int buff_glow_category(std::string_view buff_id);

    // ---- children and state ----
    NetworkHandler* get_network_handler() const { return _network_handler; }
    ZoneRenderer* get_world() const { return _world; }
    Node2D* get_entities() const { return _entities; }
    CanvasLayer* get_ui() const { return _ui; }
    ClickHandler* get_click_handler() const { return _click_handler; }
    RemoteCalls* get_remote_calls() const { return _remote.get(); }
    LoginScreen* get_login_screen() const;
    CharacterSelect* get_character_select() const;

    const String& get_server_host() const { return _connection.server_host; }
    int get_server_port() const { return _connection.server_port; }
    int get_local_peer_id() const { return _connection.local_peer_id; }
    bool has_pending_login() const { return _account.pending_login.has_value(); }
    int get_pending_create_slot() const { return _account.pending_create_slot; }
    bool is_world_entered() const { return _world_state.entered; }
    // The login payload of the world entry, read with its defaults.
    const WorldEntry& get_world_entry() const { return _world_state.entry; }
    Vector2i get_local_tile() const override { return _world_state.local_tile; }
    int get_will_level() const { return _character.will_level; }
    const InventoryList& get_inventory() const { return _character.inventory; }
    const XpTotals& get_skill_xp() const { return _character.skill_xp; }
    const XpTotals& get_mastery_xp() const { return _character.mastery_xp; }
    const PendingRequests& get_pending_requests() const { return _requests; }

protected:
    void _ready() override;
    void _exit_tree() override;
    void _process(double delta) override;
    // M and J, when no control took the key.
    void _unhandled_input(const InputEvent& event) override;

private:
    // ---- start-up (client.cpp) ----
    void declare_remote_methods();
    void connect_network_signals();
    Node* add_scene_once(Node* parent, std::string_view scene_path, std::string_view node_name);
    // Music is the audio service's; without one the client stays silent.
    void play_music(std::string_view track);

    // ---- account screens ----
    void show_login_status(const String& message);
    void carry_login_status();
    void close_account_screens();

    // ---- world entry, one step each, in their order ----
    void take_local_peer_id();
    void start_zone_streaming();
    void load_zone_resources();
    void start_zone_music();
    void add_debug_overlays();
    void add_day_night_and_sun();
    void add_local_player();
    void keep_xp_totals();
    void keep_inventory();
    void keep_will_level();
    void push_mastery_levels();
    void keep_unlocked_echoes();

    // ---- ticks ----
    struct PlayerInfo {
        String username;
        String appearance;
        int hp_max = 10;
    };
    struct EnemyInfo {
        String type;
        int hp_max = 0;
    };
    void warn_over_bound(const char* what, size_t count, bool& over);
    void apply_local_record(const PlayerTickRecord& record, int hp_max);
    void apply_remote_record(const PlayerTickRecord& record, int hp_max, const PlayerInfo* info);
    void apply_enemy_record(const EnemyTickRecord& record, const EnemyInfo& info);
    enum class Gather { FISH, CHOP, MINE, PICK };
    void request_gather(Gather kind, Vector2i tile, const String& method);
    // Sends the gathering request; a chop also starts shaking the tree's canopy.
    void send_gather(Gather kind, Vector2i tile, const String& method);
    void send_pickpocket_of(const ShopNpc& npc);
    void release_pending_requests();
    void release_pickpocket(bool walk_not_started);
    void release_farm(bool walk_not_started);
    // The player's tile clamped into the request's patch, in world tiles.
    Vector2i nearest_farm_tile(const FarmRequest& request) const;
    // Every patch prop of the id shows the kept view, if there is one.
    void show_farm_view(const String& patch_id);
    void step_chop_shake();
    void start_chop_shake(Vector2i tile);
    void stop_chop_shake();
    void ask_tips(const PlayerTickRecord& record, int hp_max, bool underground);
    // The zone renderer's part of a tick; each does nothing without a renderer.
    void stream_zones_around(Vector2i tile);
    void update_roofs_for_tile(Vector2i tile);
    CombatZoneInfo tile_combat_info(Vector2i tile) const;
    void thump_canopy(const String& node_id);
    void shake_canopy(const String& node_id, bool start);
    // ---- items ----
    void show_item_gains(const InventoryList& before, const InventoryList& after);
    void push_inventory(const Dictionary* equipment);
    // ---- requests ----
    void set_dash_mode(bool on);
    void show_debug_path(Vector2i tile);
    const GroundItem* ground_item(int ground_id) const;
    // Ids in ascending order, so "the first enemy" is the same on every run.
    std::vector<int> sorted_enemy_ids() const;

    // ---- combat ----
    void connect_combat_signals();
    // The avatar of a peer: the local one for the local peer id, else a shown remote one.
    Avatar* player_avatar(int peer_id) const;
    // The shown view of a "player" or "enemy" id, else nullptr.
    Node2D* combatant_view(const String& type, int id) const;
    void spawn_combat_projectile(const Dictionary& payload);
    void show_hitsplat_on(const Dictionary& payload, bool hit);
    // A new node of the scene in the entities layer, or nullptr when it is not that type.
    template <typename T>
    T* add_effect(std::string_view scene);
    void play_sound(std::string_view name) const;
    void unmark_axe_tree(const String& node_id);

    // ---- interface ----
    template <typename T>
    T* add_panel(std::string_view scene_path, Node* parent = nullptr);
    // Opens the character panel on the view; hides it when it already shows that view.
    void toggle_character_view(const String& view);

    // ---- echoes, chat ----
    void connect_echo_signals();
    void connect_chat_signals();

    // ---- story ----
    void connect_story_signals();
    void _handle_awakening_state(const String& state, const String& previous);
    void _settle_quest_tracker(const String& state);
    void refresh_quest_props();
    void refresh_bond();
    void free_ref(NodeRef<Node>& ref);

    // Children.
    std::unique_ptr<RemoteCalls> _remote;
    NetworkHandler* _network_handler = nullptr;
    ZoneRenderer* _world = nullptr;
    Node2D* _entities = nullptr;
    CanvasLayer* _ui = nullptr;
    ClickHandler* _click_handler = nullptr;

    // The server last connected to and this client's peer id there (connection).
    struct ConnectionState {
        String server_host;
        int server_port = 0;
        int local_peer_id = 0;
    } _connection;

    // Account screens and what they are waiting for.
    struct AccountState {
        NodeRef<LoginScreen> login_screen;
        NodeRef<CharacterSelect> character_select;
        std::optional<PendingLogin> pending_login;
        int pending_create_slot = -1;
        // The last status this shell put on the login screen, carried to the next client scene.
        String login_status;
    } _account;

    // The world the ticks keep up to date: who and what is shown, and where the player stands.
    struct WorldState {
        bool entered = false;
        WorldEntry entry;
        NodeRef<LocalPlayer> local_player;
        std::unordered_map<int, NodeRef<RemotePlayer>> remote_players;
        EntityInfoTable<PlayerInfo> player_info;
        EntityInfoTable<EnemyInfo> enemy_info;
        // Whether the last tick named more players / enemies than are shown (warned once a run).
        bool players_over_bound = false;
        bool enemies_over_bound = false;
        // Kept from tick to tick so that applying one allocates nothing: its records and the
        // ids it named.
        std::vector<PlayerTickRecord> tick_players;
        std::vector<EnemyTickRecord> tick_enemies;
        std::vector<int> tick_seen;
        std::unordered_map<int, NodeRef<Goblin>> enemies;
        std::unordered_map<int, NodeRef<Node>> ground_items;
        std::unordered_map<int, NodeRef<Node>> energy_orbs;
        Dictionary farm_patches;
        // Node id -> the number of running axes still on their way to that tree.
        Dictionary axe_sweep_trees;
        NodeRef<Node> tutorial_wisp;
        NodeRef<Node> guardian;
        NodeRef<Node> sable;
        Vector2i local_tile{0, 0};
        bool moving = false;
        // Where the last walk was asked from, until a tick shows it under way.
        std::optional<Vector2i> walk_from;
        int still_ticks_at_walk_start = 0;
        String camera_zone;
        bool dash_mode = false;
        bool auto_retaliate = true;
        // What the open world menu is about: the view on its tile when it opened (none: -1).
        enum class MenuTargetKind { NONE, PLAYER, ENEMY, ITEM } menu_target_kind = MenuTargetKind::NONE;
        int menu_target_id = -1;
    } _world_state;

    // The character: items, XP, Will, echoes and story.
    struct CharacterState {
        InventoryList inventory;
        XpTotals skill_xp;
        XpTotals mastery_xp;
        int will_level = 1;
        std::vector<String> echoes_unlocked;
        std::array<String, 2> echo_slots{"", ""};
        int echo_slots_available = 1;
        String active_spell_id;
        Dictionary quest_states;
        String story_quest_state;
        bool bonfire_reported = false;
        int walked_ticks = 0;
        int64_t last_busy_msec = -100000;
        String chopping_node;
    } _character;

    // Approach-then-act requests waiting for the player to come within reach.
    PendingRequests _requests;

    // The HUD and the panels.
    InterfacePanels _panels;
    bool _right_click_tip_timer_started = false;

    // What the story keeps besides the character's own state.
    struct StoryState {
        std::optional<Color> world_tint;
    } _story;

    // Bound to the client's own state: slots tracking it drop before that state goes, even while
    // the node's children are freed by the base destructor.
    struct CombatLife : sigc::trackable {
    } _combat_life;

    // Overlays made at world entry.
    struct Overlays {
        NodeRef<Node> path_debugger;
        NodeRef<Node> debug_overlay;
        NodeRef<Node> day_night;
        NodeRef<Node> sun;
    } _overlays;
};
