// Chat both ways, the feedback commands typed into it, what the other panels do when the chat
// window opens or closes, and the skull and player-versus-player notices.
#include <algorithm>
#include <cctype>

#include "client/client.h"
#include "client/network_handler.h"
#include "client/ui/account_text.h"
#include "client/ui/character_panel.h"
#include "client/ui/chat_panel.h"
#include "client/ui/hud.h"
#include "client/ui/settings_panel.h"
#include "client/ui/shop_panel.h"
#include "client/ui/skill_panel.h"
#include "platform/ui/markup.h"
#include "services/audio_manager.h"

void Client::connect_chat_signals() {
    NetworkHandler* nh = _network_handler;
    nh->chat_message_received.connect(this, &Client::_on_chat_message);
    nh->skulled_received.connect(this, &Client::_on_skulled);
    nh->skull_cleared_received.connect(this, &Client::_on_skull_cleared);
    nh->pvp_death_received.connect(this, &Client::_on_pvp_death);
}

// The chat panel escapes other players' names and lines itself, except on the "game" channel,
// which it keeps for the client's own notices: a server line there is escaped here.
void Client::_on_chat_message(const Dictionary& payload) {
    ChatPanel* chat = _panels.chat.get();
    if (!chat) return;
    // A payload without a channel counts as local, so its text is passed on unescaped for the
    // panel to deal with.
    const String channel = payload.get_string("channel", "local");
    String username = payload.get_string("username", "");
    String message = payload.get_string("message", "");
    if (channel == "game") {
        username = Markup::escape_markup(username);
        message = Markup::escape_markup(message);
    }
    chat->receive_message(channel, username, message);
}

// Gives nullopt for ordinary chat, an empty string for a command alone, and otherwise the trimmed
// text after it. If "/note" were listed, "/NOTE  too dark" would give "too dark".
std::optional<String> Client::feedback_command_text(std::string_view message) {
    const String line = AccountText::trimmed(message);
    // With no blank in the line this is npos, and the substr below then takes the whole line as
    // the command.
    const size_t blank = line.find_first_of(" \t\n\r\f\v");
    String command = line.substr(0, blank);
    std::transform(command.begin(), command.end(), command.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(FEEDBACK_COMMANDS.begin(), FEEDBACK_COMMANDS.end(), command) == FEEDBACK_COMMANDS.end())
        return std::nullopt;
    // The npos test has to come first, since substr throws when it starts past the end.
    return blank == String::npos ? String() : AccountText::trimmed(std::string_view(line).substr(blank));
}

void Client::_on_chat_sent(const String& message, const String& channel, const String& target) {
    // A feedback command opens the form and is not sent as chat, whatever channel or target was
    // chosen.
    if (const std::optional<String> text = feedback_command_text(message)) {
        open_feedback(*text);
        return;
    }
    _network_handler->send_chat(message, channel, target);
}

void Client::_on_chat_visibility_changed() {
    const ChatPanel* chat = _panels.chat.get();
    // A missing chat panel counts as closed, so the other panels are still told.
    const bool open = chat && chat->is_visible();
    if (CharacterPanel* character = _panels.character_panel.get()) character->notify_chat_state(open);
    if (SkillPanel* skills = _panels.skills.get()) skills->notify_chat_state(open);
    if (SettingsPanel* settings = _panels.settings_panel.get()) settings->notify_chat_state(open);
    // Opening the chat closes a visible shop; closing the chat does not bring it back.
    if (ShopPanel* shop = _panels.shop_window.get(); shop && open && shop->is_visible()) shop->force_close();
}

void Client::_on_skulled() {
    if (HUD* hud = _panels.hud.get())
        hud->show_toast("You are now skulled! You will drop all items on death.");
}

void Client::_on_skull_cleared() {
    post_game_message("Skull cleared.");
}

void Client::_on_pvp_death(const Dictionary& payload) {
    // The sound comes before the HUD check, so it plays even when there is no HUD for the toast.
    if (AudioManager* audio = AudioManager::get()) audio->play_sfx("death");
    HUD* hud = _panels.hud.get();
    if (!hud) return;
    // Without the flag in the payload the player is told that three items were kept.
    hud->show_toast(payload.get_bool("skulled", false)
                        ? "You were killed in PvP and lost all your items."
                        : "You were killed in PvP. You kept your 3 most valuable items.");
}
