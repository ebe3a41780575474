// The root of the client scene: owns the connection to the game server, shows the account
// screens, keeps the pending login, enters the world and is both ends of the remote calls.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "client/world_entry.h"
#include "platform/core/node.h"
#include "platform/core/node_2d.h"
#include "platform/core/variant.h"
#include "platform/core/vector2i.h"
#include "platform/render/canvas_layer.h"

class CharacterSelect;
class LoginScreen;
class NetworkHandler;
class RemoteCalls;

class Client : public Node {
public:
    static constexpr std::string_view MAIN_THEME = "main_theme";
    static constexpr int RUN_TIP_WALK_TICKS = 10;
    static constexpr double RIGHT_CLICK_TIP_DELAY = 20.0;
    static constexpr double MORNING_HOLD_SECS = 45.0;
    static constexpr int ITEM_POPUP_WINDOW_MS = 1500;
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

    // ---- connection ----
    void connect_to_server(const String& ip, int port);
    void reconnect_to_server();
    void disconnect_from_server();
    // Dropped without a word while the connection does not stand; nothing is queued.
    void send_reliable(int32_t msg_type, const Dictionary& payload = {});
    void send_unreliable(int32_t msg_type, const Dictionary& payload = {});

    // ---- remote-call end points ----
    // The server's calls toward this client.
    void _recv_reliable(int64_t msg_type, const Dictionary& payload);
    void _recv_unreliable(int64_t msg_type, const Dictionary& payload);
    // The server's own entry points, declared here with the same names so both sides match.
    void receive_reliable(int64_t msg_type, const Dictionary& payload);
    void receive_unreliable(int64_t msg_type, const Dictionary& payload);

    // ---- children and state ----
    NetworkHandler* get_network_handler() const { return _network_handler; }
    Node2D* get_world() const { return _world; }
    Node2D* get_entities() const { return _entities; }
    CanvasLayer* get_ui() const { return _ui; }
    Node* get_click_handler() const { return _click_handler; }
    RemoteCalls* get_remote_calls() const { return _remote.get(); }
    LoginScreen* get_login_screen() const;
    CharacterSelect* get_character_select() const;

    const String& get_server_host() const { return _server_host; }
    int get_server_port() const { return _server_port; }
    int get_local_peer_id() const { return _local_peer_id; }
    bool has_pending_login() const { return !_pending_login.empty(); }
    int get_pending_create_slot() const { return _pending_create_slot; }
    bool is_world_entered() const { return _world_entered; }
    // The login payload of the world entry, read with its defaults.
    const WorldEntry& get_world_entry() const { return _world_entry; }
    Vector2i get_local_tile() const { return _local_tile; }
    int get_will_level() const { return _will_level; }
    const Array& get_inventory() const { return _inventory; }
    const Dictionary& get_skill_xp() const { return _skill_xp; }
    const Dictionary& get_mastery_xp() const { return _mastery_xp; }

    // ---- account screens ----
    void show_login_screen();
    void show_character_select(const Array& characters);

    // ---- handlers ----
    void _on_login_submitted(const String& host, int port, const String& username, const String& password,
                             bool is_register);
    void _on_character_list_received(const Array& characters);
    void _on_character_selected(int character_id);
    void _on_character_create_submitted(const String& name, int slot_index, const String& appearance);
    void _on_back_navigated();
    void _on_login_failed(const String& reason);
    void _on_login_succeeded(const Dictionary& payload);
    void _on_reconnected();
    void _on_connected();
    void _on_connection_failed();
    void _on_server_disconnected();

protected:
    void _ready() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    void declare_remote_methods();
    void connect_network_signals();
    void show_login_status(const String& message);
    void play_music(std::string_view track);
    Node* add_scene_once(Node* parent, std::string_view scene_path, std::string_view node_name);

    std::unique_ptr<RemoteCalls> _remote;
    NetworkHandler* _network_handler = nullptr;
    Node2D* _world = nullptr;
    Node2D* _entities = nullptr;
    CanvasLayer* _ui = nullptr;
    Node* _click_handler = nullptr;

    // Connection.
    String _server_host;
    int _server_port;
    int _local_peer_id = 0;

    // Account screens.
    NodeRef<LoginScreen> _login_screen;
    NodeRef<CharacterSelect> _character_select;
    Dictionary _pending_login;
    int _pending_create_slot = -1;
    // The last status this shell put on the login screen, carried to the next client scene.
    String _login_status;

    // World.
    bool _world_entered = false;
    WorldEntry _world_entry;
    NodeRef<Node> _local_player;
    std::unordered_map<int, NodeRef<Node>> _remote_players;
    Dictionary _player_info;
    Dictionary _enemy_info;
    std::unordered_map<int, NodeRef<Node>> _enemies;
    std::unordered_map<int, NodeRef<Node>> _ground_items;
    std::unordered_map<int, NodeRef<Node>> _energy_orbs;
    Dictionary _farm_patches;
    Dictionary _axe_sweep_trees;
    NodeRef<Node> _tutorial_wisp;
    NodeRef<Node> _guardian;
    NodeRef<Node> _sable;
    Vector2i _local_tile{0, 0};
    bool _moving = false;
    bool _dash_mode = false;
    bool _auto_retaliate = true;

    // Character.
    Array _inventory;
    Dictionary _skill_xp;
    Dictionary _mastery_xp;
    int _will_level = 1;
    Array _echoes_unlocked;
    std::array<String, 2> _echo_slots{"", ""};
    int _echo_slots_available = 1;
    String _active_spell_id;
    Dictionary _quest_states;
    String _story_quest_state;
    bool _bonfire_reported = false;
    int _walked_ticks = 0;
    int64_t _last_busy_msec = -100000;
    String _chopping_node;

    // Approach-then-act requests.
    String _pending_shop_id;
    Vector2i _pending_shop_npc_tile{-1, -1};
    String _pending_dialogue_npc_id;
    Vector2i _pending_dialogue_npc_tile{-1, -1};
    Vector2i _pending_fish_tile{-1, -1};
    String _pending_fish_method;
    Vector2i _pending_chop_tile{-1, -1};
    Vector2i _pending_mine_tile{-1, -1};
    Vector2i _pending_pick_tile{-1, -1};
    NodeRef<Node> _pending_pickpocket;
    Dictionary _pending_station;
    Dictionary _pending_farm_action;

    // Overlays.
    NodeRef<Node> _path_debugger;
    NodeRef<Node> _debug_overlay;
    NodeRef<Node> _day_night;
    NodeRef<Node> _sun;
};
