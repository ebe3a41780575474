// The account screens: which one is shown, what their submissions send, where refusals go,
// and the status carried to the next client scene.
#include "client/client.h"
#include "client/network_handler.h"
#include "client/ui/character_select.h"
#include "client/ui/login_screen.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"

namespace {

constexpr const char* TAG = "Client";
// Where a client scene leaves the login screen's status for the next one (on the tree's root,
// which outlives scene changes).
constexpr const char* CARRIED_STATUS_KEY = "client_login_status";

// Null means one of two things: nothing could be instantiated for the path, which is not logged
// here, or the scene has another root type, which is. In the second case node still owns the scene
// and destroys it on return.
template <typename T>
std::unique_ptr<T> instantiate_as(std::string_view path) {
    std::unique_ptr<Node> node = SceneRegistry::instantiate(path);
    if (!node) return nullptr;
    if (auto* typed = dynamic_cast<T*>(node.get())) {
        // Ownership is given up only once the cast has succeeded; the raw pointer is wrapped again
        // on the next line.
        node.release();
        return std::unique_ptr<T>(typed);
    }
    // A string_view need not end in a null character, so its length is passed to the format
    // explicitly.
    log_error(TAG, str_format("Scene %.*s is not the expected screen.", static_cast<int>(path.size()),
                              path.data()));
    return nullptr;
}

}  // namespace

LoginScreen* Client::get_login_screen() const {
    return _account.login_screen.get_live();
}

CharacterSelect* Client::get_character_select() const {
    return _account.character_select.get_live();
}

// The text is remembered only if a login screen is there to show it, so carry_login_status never
// passes on a message that was not displayed.
void Client::show_login_status(const String& message) {
    if (LoginScreen* screen = get_login_screen()) {
        screen->show_status(message);
        _account.login_status = message;
    }
}

// A status the player has not yet read (a failed connection, a refusal) outlives the fade back
// to a fresh login screen.
void Client::carry_login_status() {
    SceneTree* tree = get_tree();
    if (!tree || !tree->get_root()) return;
    if (get_login_screen() && !_account.login_status.empty()) {
        tree->get_root()->meta[CARRIED_STATUS_KEY] = _account.login_status;
    }
}

// Each reference is reset right after its screen is queued for deletion, so the getters stop
// returning a screen that is on its way out. The pending login is left as it is.
void Client::close_account_screens() {
    if (CharacterSelect* select = get_character_select()) select->queue_free();
    _account.character_select.reset();
    if (LoginScreen* screen = get_login_screen()) screen->queue_free();
    _account.login_screen.reset();
    _account.login_status.clear();
    _account.pending_create_slot = -1;
}

void Client::show_login_screen() {
    if (CharacterSelect* select = get_character_select()) select->queue_free();
    _account.character_select.reset();
    play_music(MAIN_THEME);
    // A login screen already up is kept with its signal connections and its text; connecting again
    // would make one submission arrive twice.
    if (get_login_screen()) return;
    std::unique_ptr<LoginScreen> screen = instantiate_as<LoginScreen>(LOGIN_SCREEN_SCENE);
    if (!screen) return;
    screen->login_submitted.connect(this, &Client::_on_login_submitted);
    // The reference must be stored before the carried status is read, because show_login_status
    // does nothing without a live screen.
    _account.login_screen = _ui->add_child(std::move(screen));
    if (SceneTree* tree = get_tree()) {
        Dictionary& carried = tree->get_root()->meta;
        // The status is copied, then erased from the root, so it appears on one login screen and
        // not on later ones.
        const String status = carried.get_string(CARRIED_STATUS_KEY, "");
        carried.erase(Variant(CARRIED_STATUS_KEY));
        if (!status.empty()) show_login_status(status);
    }
}

void Client::show_character_select(const Array& characters) {
    if (LoginScreen* screen = get_login_screen()) screen->queue_free();
    _account.login_screen.reset();
    _account.login_status.clear();
    // A new list replaces the whole screen instead of updating it, so its signals are connected
    // once per instance.
    if (CharacterSelect* select = get_character_select()) select->queue_free();
    _account.character_select.reset();
    play_music(MAIN_THEME);
    std::unique_ptr<CharacterSelect> select = instantiate_as<CharacterSelect>(CHARACTER_SELECT_SCENE);
    if (!select) return;
    select->character_selected.connect(this, &Client::_on_character_selected);
    select->character_create_submitted.connect(this, &Client::_on_character_create_submitted);
    select->back_navigated.connect(this, &Client::_on_char_select_back);
    CharacterSelect* shown = _ui->add_child(std::move(select));
    _account.character_select = shown;
    shown->setup(characters);
}

void Client::_on_login_submitted(const String& host, int port, const String& username, const String& password,
                                 bool is_register) {
    // The invite code is not among the signal's arguments and has to be read from the screen.
    const LoginScreen* screen = get_login_screen();
    _account.pending_login =
        PendingLogin{username, password, is_register, screen ? screen->invite_code() : String()};
    // Clearing comes before connecting: the last attempt's message is dropped, while one shown
    // during connect_to_server is kept.
    _account.login_status.clear();
    connect_to_server(host, port);
}

void Client::_on_character_list_received(const Array& characters) {
    show_character_select(characters);
}

void Client::_on_character_selected(int character_id) {
    // Choosing a character belongs to no creation slot, so a refusal from here on goes to the
    // screen's general status.
    _account.pending_create_slot = -1;
    _network_handler->send_select_character(character_id);
}

void Client::_on_character_create_submitted(const String& name, int slot_index, const String& appearance) {
    // The slot is not sent; it is kept to place a refusal. If slot 2 is refused, _on_login_failed
    // shows the reason on slot 2 and sets this back to -1.
    _account.pending_create_slot = slot_index;
    _network_handler->send_create_character(name, appearance);
}

// The connection stays open; the next login opens a new one.
void Client::_on_char_select_back() {
    show_login_screen();
}

void Client::_on_login_failed(const String& reason) {
    if (CharacterSelect* select = get_character_select()) {
        if (_account.pending_create_slot >= 0) {
            select->show_slot_error(_account.pending_create_slot, reason);
            _account.pending_create_slot = -1;
        } else {
            select->show_status(reason);
        }
        return;
    }
    if (LoginScreen* screen = get_login_screen()) {
        // The reason is stored as well as shown, so carry_login_status can take it along, and the
        // form is unlocked for another try.
        show_login_status(reason);
        screen->set_interactable(true);
    }
}
