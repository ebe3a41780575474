// Start-up of the client scene: its children, the remote-call end points, the tree hooks and
// the order in which the network handler's signals reach the handlers of every concern.
#include "client/client.h"

#include "client/debug/debug_overlay.h"
#include "client/debug/path_debugger.h"
#include "client/entities/scene_art.h"
#include "client/game_zone_source.h"
#include "client/input/click_handler.h"
#include "client/network_handler.h"
#include "client/ui/character_select.h"
#include "client/ui/login_screen.h"
#include "client/world/day_night.h"
#include "client/world/sun_light.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/net/remote_calls.h"
#include "services/audio_manager.h"
#include "shared/constants.h"

void Client::register_scenes() {
    SceneRegistry::register_scene(String(NetworkHandler::CLIENT_SCENE),
                                  [] { return std::make_unique<Client>(); });
    SceneRegistry::register_scene(String(LOGIN_SCREEN_SCENE), [] { return std::make_unique<LoginScreen>(); });
    SceneRegistry::register_scene(String(CHARACTER_SELECT_SCENE),
                                  [] { return std::make_unique<CharacterSelect>(); });
    register_interface_scenes();
    register_story_scenes();
    register_combat_scenes();
    SceneRegistry::register_scene(String(LocalPlayer::SCENE), [] { return std::make_unique<LocalPlayer>(); });
    SceneRegistry::register_scene(String(RemotePlayer::SCENE),
                                  [] { return std::make_unique<RemotePlayer>(); });
    DayNight::register_scene();
    SunLight::register_scene();
    for (const String& scene : enemy_scenes()) {
        SceneRegistry::register_scene(scene, [scene] {
            auto view = std::make_unique<Goblin>();
            view->apply_art(SceneArt::load(scene));
            return view;
        });
    }
#ifndef NDEBUG
    PathDebugger::register_scene();
    DebugOverlay::register_scene();
#endif
}

Client::Client() : Node("Client"), _remote(std::make_unique<RemoteCalls>()) {
    _connection.server_host = Constants::SERVER_IP;
    _connection.server_port = Constants::SERVER_PORT;
    _network_handler = add_child(std::make_unique<NetworkHandler>());
    _network_handler->set_sender(
        [this](int32_t msg_type, const Dictionary& payload) { return send_reliable(msg_type, payload); });
    _world = add_child(std::make_unique<ZoneRenderer>(std::make_shared<GameZoneSource>()));
    auto entities = std::make_unique<Node2D>("Entities");
    entities->y_sort_enabled = true;
    _entities = add_child(std::move(entities));
    _ui = add_child(std::make_unique<CanvasLayer>("UI"));
    _click_handler = add_child(std::make_unique<ClickHandler>());
    // Connection deadlines follow the frames, as every other timer of the client does.
    _remote->set_clock([this]() -> uint64_t {
        const SceneTree* tree = get_tree();
        return tree ? tree->get_ticks_msec() : 0;
    });
    declare_remote_methods();
    set_process(true);
    set_process_unhandled_input(true);
}

// The peer goes with the scene: a fresh client scene starts without a connection.
Client::~Client() = default;

// Every end point takes a message type and a payload map; the remote-call layer drops a call
// of any other shape before it gets here.
void Client::declare_remote_methods() {
    using T = Variant::Type;
    using EndPoint = void (Client::*)(int64_t, const Dictionary&);
    auto declare = [this](const char* name, RpcMode mode, RpcChannel channel, EndPoint end_point) {
        _remote->declare(name, mode, channel, {T::INT, T::DICTIONARY}, [this, end_point](const Array& a) {
            (this->*end_point)(a[0].as_int(), a[1].as_dict());
        });
    };
    declare("receive_reliable", RpcMode::ANY_PEER, RpcChannel::RELIABLE, &Client::receive_reliable);
    declare("receive_unreliable", RpcMode::ANY_PEER, RpcChannel::UNRELIABLE, &Client::receive_unreliable);
    declare("_recv_reliable", RpcMode::AUTHORITY, RpcChannel::RELIABLE, &Client::_recv_reliable);
    declare("_recv_unreliable", RpcMode::AUTHORITY, RpcChannel::UNRELIABLE, &Client::_recv_unreliable);
}

void Client::_ready() {
    // Picking of physics objects under the pointer is the input layer's; the click areas of
    // world objects turn it on when they exist.
    _remote->on_connected = [this] { _on_connected(); };
    _remote->on_connection_failed = [this] { _on_connection_failed(); };
    _remote->on_server_disconnected = [this] { _on_server_disconnected(); };
    connect_network_signals();
    show_login_screen();
}

void Client::_exit_tree() {
    carry_login_status();
}

void Client::_process(double /*delta*/) {
    _remote->poll();
    _close_menu_without_target();
}

// Connection order is handler order. The handlers of ticks, combat, items, Will, quests and
// the rest join this list as they are built, each in its place; the handlers themselves live
// in the file of their concern.
void Client::connect_network_signals() {
    NetworkHandler* nh = _network_handler;
    nh->character_list_received.connect(this, &Client::_on_character_list_received);
    nh->login_succeeded.connect(this, &Client::_on_login_succeeded);
    nh->reconnected.connect(this, &Client::_on_reconnected);
    nh->login_failed.connect(this, &Client::_on_login_failed);
    connect_story_signals();
    nh->tick_state_received.connect(this, &Client::_on_tick_state);
    nh->entity_info_received.connect(this, &Client::_on_entity_info);
    connect_combat_signals();
    nh->buff_applied_received.connect(this, &Client::_on_buff_applied);
    nh->buff_removed_received.connect(this, &Client::_on_buff_removed);
    nh->inventory_update_received.connect(this, &Client::_on_inventory_update);
    nh->shop_data_received.connect(this, &Client::_on_shop_data);
    nh->trade_update_received.connect(this, &Client::_on_trade_update);
    nh->bank_data_received.connect(this, &Client::_on_bank_data);
    nh->loot_taken_received.connect(this, &Client::_on_loot_taken);
    nh->inventory_full_received.connect(this, &Client::_on_inventory_full);
    nh->insufficient_coins_received.connect(this, &Client::_on_insufficient_coins);
    nh->player_dashed_received.connect(this, &Client::_on_player_dashed);
    connect_chat_signals();
    nh->resource_depleted_received.connect(this, &Client::_on_resource_depleted);
    nh->resource_respawned_received.connect(this, &Client::_on_resource_respawned);
    nh->farm_state_received.connect(this, &Client::_on_farm_state);
    nh->puzzle_state_received.connect(this, &Client::_on_puzzle_state);
    connect_echo_signals();
}

Node* Client::add_scene_once(Node* parent, std::string_view scene_path, std::string_view node_name) {
    if (Node* existing = parent->get_node_or_null(node_name)) return existing;
    if (!SceneRegistry::has(scene_path)) return nullptr;
    std::unique_ptr<Node> node = SceneRegistry::instantiate(scene_path);
    if (!node) return nullptr;
    node->set_name(String(node_name));
    return parent->add_child_node(std::move(node));
}

void Client::play_music(std::string_view track) {
    if (AudioManager* audio = AudioManager::get()) audio->play_track(track);
}
