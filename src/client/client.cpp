// Connection handling, account routing and world entry of the client scene. Steps that
// need a part of the client built elsewhere (renderer, click handler, avatars, panels) go
// through that node or scene only when it exists, so the spine runs without them.
#include "client/client.h"

#include "client/net_transport_peers.h"
#include "client/network_handler.h"
#include "client/ui/character_select.h"
#include "client/ui/login_screen.h"
#include "client/world_entry.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/net/remote_calls.h"
#include "services/audio_manager.h"
#include "shared/constants.h"
#include "shared/net_transport.h"

namespace {

constexpr const char* TAG = "Client";
// Where a client scene leaves the login screen's status for the next one (on the tree's root,
// which outlives scene changes).
constexpr const char* CARRIED_STATUS_KEY = "client_login_status";

template <typename T>
std::unique_ptr<T> instantiate_as(std::string_view path) {
    std::unique_ptr<Node> node = SceneRegistry::instantiate(path);
    if (!node) return nullptr;
    if (auto* typed = dynamic_cast<T*>(node.get())) {
        node.release();
        return std::unique_ptr<T>(typed);
    }
    log_error(TAG, str_format("Scene %.*s is not the expected screen.", static_cast<int>(path.size()),
                              path.data()));
    return nullptr;
}

}  // namespace

void Client::register_scenes() {
    SceneRegistry::register_scene(String(NetworkHandler::CLIENT_SCENE),
                                  [] { return std::make_unique<Client>(); });
    SceneRegistry::register_scene(String(LOGIN_SCREEN_SCENE), [] { return std::make_unique<LoginScreen>(); });
    SceneRegistry::register_scene(String(CHARACTER_SELECT_SCENE),
                                  [] { return std::make_unique<CharacterSelect>(); });
}

Client::Client()
    : Node("Client"),
      _remote(std::make_unique<RemoteCalls>()),
      _server_host(Constants::SERVER_IP),
      _server_port(Constants::SERVER_PORT) {
    _network_handler = add_child(std::make_unique<NetworkHandler>());
    _network_handler->set_sender(
        [this](int32_t msg_type, const Dictionary& payload) { send_reliable(msg_type, payload); });
    _world = add_child(std::make_unique<Node2D>("World"));
    auto entities = std::make_unique<Node2D>("Entities");
    entities->y_sort_enabled = true;
    _entities = add_child(std::move(entities));
    _ui = add_child(std::make_unique<CanvasLayer>("UI"));
    _click_handler = add_child(std::make_unique<Node>("ClickHandler"));
    // Connection deadlines follow the frames, as every other timer of the client does.
    _remote->set_clock([this]() -> uint64_t {
        const SceneTree* tree = get_tree();
        return tree ? tree->get_ticks_msec() : 0;
    });
    declare_remote_methods();
    set_process(true);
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
    // A status the player has not yet read (a failed connection, a refusal) outlives the fade
    // back to a fresh login screen.
    SceneTree* tree = get_tree();
    if (!tree || !tree->get_root()) return;
    if (get_login_screen() && !_login_status.empty()) {
        tree->get_root()->meta[CARRIED_STATUS_KEY] = _login_status;
    }
}

void Client::_process(double /*delta*/) {
    _remote->poll();
}

// Connection order is handler order. The handlers of ticks, combat, items, Will, quests and
// the rest join this list as they are built, each in its place.
void Client::connect_network_signals() {
    NetworkHandler* nh = _network_handler;
    nh->character_list_received.connect(this, &Client::_on_character_list_received);
    nh->login_succeeded.connect(this, &Client::_on_login_succeeded);
    nh->reconnected.connect(this, &Client::_on_reconnected);
    nh->login_failed.connect(this, &Client::_on_login_failed);
}

// ---- connection ----

void Client::connect_to_server(const String& ip, int port) {
    _server_host = ip;
    _server_port = port;
    std::unique_ptr<WebSocketPeer> peer = NetTransportPeers::client_peer(ip, port);
    if (!peer) {
        _on_connection_failed();
        return;
    }
    // The link's watch (pings, a dead server) runs on the frame clock, which tests step.
    peer->set_clock([this] {
        const SceneTree* tree = get_tree();
        return tree ? static_cast<double>(tree->get_ticks_msec()) / 1000.0 : 0.0;
    });
    _remote->set_peer(std::move(peer));
    log_info(TAG, str_format("Connecting to %s …", NetTransport::url_for(ip, port).c_str()));
}

void Client::reconnect_to_server() {
    connect_to_server(_server_host, _server_port);
}

void Client::disconnect_from_server() {
    if (_remote->has_peer()) _remote->set_peer(nullptr);
}

void Client::send_reliable(int32_t msg_type, const Dictionary& payload) {
    if (!_remote->has_peer() || _remote->get_status() != RemoteCalls::Status::CONNECTED) return;
    _remote->rpc(RemoteCalls::SERVER_PEER_ID, "receive_reliable", Array{msg_type, payload});
}

void Client::send_unreliable(int32_t msg_type, const Dictionary& payload) {
    if (!_remote->has_peer() || _remote->get_status() != RemoteCalls::Status::CONNECTED) return;
    _remote->rpc(RemoteCalls::SERVER_PEER_ID, "receive_unreliable", Array{msg_type, payload});
}

void Client::_recv_reliable(int64_t msg_type, const Dictionary& payload) {
    _network_handler->handle_message(msg_type, payload);
}

void Client::_recv_unreliable(int64_t msg_type, const Dictionary& payload) {
    _network_handler->handle_message(msg_type, payload);
}

void Client::receive_reliable(int64_t, const Dictionary&) {
    log_error(TAG, "receive_reliable called on client — this should never happen.");
}

void Client::receive_unreliable(int64_t, const Dictionary&) {
    log_error(TAG, "receive_unreliable called on client — this should never happen.");
}

void Client::_on_connected() {
    log_info(TAG, "Connected to server.");
    _network_handler->on_connected();
    if (!_pending_login.empty()) {
        const Dictionary login = std::move(_pending_login);
        _pending_login.clear();
        _network_handler->send_login(login.get_string("username", ""), login.get_string("password", ""),
                                     login.get_bool("is_register", false), login.get_string("invite", ""));
    } else if (!_network_handler->get_session_token().empty()) {
        _network_handler->send_reconnect();
    }
}

void Client::_on_connection_failed() {
    log_warning(TAG, "Connection failed.");
    // The login it waited for will never be sent: the typed password goes now rather than
    // with the scene.
    _pending_login.clear();
    _network_handler->on_connection_failed();
    if (LoginScreen* screen = get_login_screen()) {
        show_login_status("Could not connect to server.");
        screen->set_interactable(true);
    }
}

void Client::_on_server_disconnected() {
    log_warning(TAG, "Disconnected from server.");
    _network_handler->on_disconnected();
}

void Client::_on_reconnected() {
    _local_peer_id = _remote->get_unique_id();
    auto it = _remote_players.find(_local_peer_id);
    if (it != _remote_players.end()) {
        if (Node* avatar = it->second.get()) avatar->queue_free();
        _remote_players.erase(it);
    }
    log_info(TAG, str_format("Reconnected as peer %d", _local_peer_id));
}

// ---- account screens ----

LoginScreen* Client::get_login_screen() const {
    return _login_screen.get_live();
}

CharacterSelect* Client::get_character_select() const {
    return _character_select.get_live();
}

void Client::show_login_status(const String& message) {
    if (LoginScreen* screen = get_login_screen()) {
        screen->show_status(message);
        _login_status = message;
    }
}

void Client::show_login_screen() {
    if (CharacterSelect* select = get_character_select()) select->queue_free();
    _character_select.reset();
    play_music(MAIN_THEME);
    if (get_login_screen()) return;
    std::unique_ptr<LoginScreen> screen = instantiate_as<LoginScreen>(LOGIN_SCREEN_SCENE);
    if (!screen) return;
    screen->login_submitted.connect(this, &Client::_on_login_submitted);
    _login_screen = _ui->add_child(std::move(screen));
    if (SceneTree* tree = get_tree()) {
        Dictionary& carried = tree->get_root()->meta;
        const String status = carried.get_string(CARRIED_STATUS_KEY, "");
        carried.erase(Variant(CARRIED_STATUS_KEY));
        if (!status.empty()) show_login_status(status);
    }
}

void Client::show_character_select(const Array& characters) {
    if (LoginScreen* screen = get_login_screen()) screen->queue_free();
    _login_screen.reset();
    _login_status.clear();
    if (CharacterSelect* select = get_character_select()) select->queue_free();
    _character_select.reset();
    play_music(MAIN_THEME);
    std::unique_ptr<CharacterSelect> select = instantiate_as<CharacterSelect>(CHARACTER_SELECT_SCENE);
    if (!select) return;
    select->character_selected.connect(this, &Client::_on_character_selected);
    select->character_create_submitted.connect(this, &Client::_on_character_create_submitted);
    select->back_navigated.connect(this, &Client::_on_back_navigated);
    CharacterSelect* shown = _ui->add_child(std::move(select));
    _character_select = shown;
    shown->setup(characters);
}

void Client::_on_login_submitted(const String& host, int port, const String& username, const String& password,
                                 bool is_register) {
    const LoginScreen* screen = get_login_screen();
    _pending_login = Dictionary{{"username", username},
                                {"password", password},
                                {"is_register", is_register},
                                {"invite", screen ? screen->invite_code() : String()}};
    _login_status.clear();
    connect_to_server(host, port);
}

void Client::_on_character_list_received(const Array& characters) {
    show_character_select(characters);
}

void Client::_on_character_selected(int character_id) {
    _pending_create_slot = -1;
    _network_handler->send_select_character(character_id);
}

void Client::_on_character_create_submitted(const String& name, int slot_index, const String& appearance) {
    _pending_create_slot = slot_index;
    _network_handler->send_create_character(name, appearance);
}

// The connection stays open; the next login opens a new one.
void Client::_on_back_navigated() {
    show_login_screen();
}

void Client::_on_login_failed(const String& reason) {
    if (CharacterSelect* select = get_character_select()) {
        if (_pending_create_slot >= 0) {
            select->show_slot_error(_pending_create_slot, reason);
            _pending_create_slot = -1;
        } else {
            select->show_status(reason);
        }
        return;
    }
    if (LoginScreen* screen = get_login_screen()) {
        show_login_status(reason);
        screen->set_interactable(true);
    }
}

// ---- world entry ----

Node* Client::add_scene_once(Node* parent, std::string_view scene_path, std::string_view node_name) {
    if (Node* existing = parent->get_node_or_null(node_name)) return existing;
    if (!SceneRegistry::has(scene_path)) return nullptr;
    std::unique_ptr<Node> node = SceneRegistry::instantiate(scene_path);
    if (!node) return nullptr;
    node->set_name(String(node_name));
    return parent->add_child_node(std::move(node));
}

// Music is the audio service's; without one the client stays silent.
void Client::play_music(std::string_view track) {
    if (AudioManager* audio = AudioManager::get()) audio->play_track(track);
}

void Client::_on_login_succeeded(const Dictionary& payload) {
    // 1. No account screen outlives world entry, whichever screen the server answered on.
    if (CharacterSelect* select = get_character_select()) select->queue_free();
    _character_select.reset();
    if (LoginScreen* screen = get_login_screen()) screen->queue_free();
    _login_screen.reset();
    _login_status.clear();
    _pending_create_slot = -1;
    // 2.
    _local_peer_id = _remote->get_unique_id();
    // The world, the player and the panels are made once per client scene.
    if (_world_entered) return;
    _world_entered = true;

    // 3.
    _world_entry = WorldEntry::from_payload(payload);
    const WorldEntry& entry = _world_entry;
    // 4-5. Zone streaming around the tile and the click handler's resource maps come with the
    // renderer (World) and the click handler.
    // 6.
    if (AudioManager* audio = AudioManager::get()) audio->play_zone_music(entry.zone);
        // 7.
#ifndef NDEBUG
    _path_debugger = add_scene_once(_entities, "client/debug/PathDebugger", "PathDebugger");
    _debug_overlay = add_scene_once(this, "client/debug/DebugOverlay", "DebugOverlay");
#endif
    // 8.
    _day_night = add_scene_once(_world, "client/world/DayNight", "DayNight");
    _sun = add_scene_once(_world, "client/world/Sun", "Sun");
    // 9. The avatar's set-up with name, tile, hit points and appearance is the avatar's own.
    if (SceneRegistry::has("client/player/LocalPlayer")) {
        if (std::unique_ptr<Node> player = SceneRegistry::instantiate("client/player/LocalPlayer")) {
            _local_player = _entities->add_child_node(std::move(player));
        }
    }
    // 10. The HUD and the panels join here when they are built.
    // 11.
    _skill_xp = entry.skills;
    _mastery_xp = entry.mastery_xp;
    // 12.
    _inventory = entry.inventory;
    // 13.
    _will_level = entry.will_level;
    // 14. The masteries panel takes entry.masteries once it exists.
}
