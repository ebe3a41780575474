// The stand-in server's echo, chat and player-versus-player answers, beside the default
// scenario: echoes are reported on world entry and equipped or activated on request, chat
// lines come back on their channel, and skull and PvP notices are sent when a test asks.
// Feedback reports are only kept, as the real server keeps them.
#pragma once

#include <array>
#include <vector>

#include "support/stub_server.h"

class StubSocialScenario {
public:
    static constexpr const char* PLAYER_NAME = "Wanderer";
    static constexpr int WP_AFTER_ACTIVATION = 20;
    // Unlocked from the start; the first is equipped in slot 0, one slot of two is open.
    static constexpr std::array<const char*, 2> UNLOCKED = {"relentless", "grit"};
    static constexpr const char* EQUIP_REFUSED = "You haven't unlocked that echo.";
    static constexpr const char* ACTIVATION_REFUSED = "No echo in that slot.";

    // The server must outlive the scenario. Without `echoes` the echo requests are left to a
    // scenario that keeps a character of its own.
    explicit StubSocialScenario(StubServer& server, bool echoes = true);

    // Answers the calls that came in since the last poll; call it often.
    void poll();

    void skull();
    void clear_skull();
    void pvp_death(bool skulled);

    // The feedback reports received, in order.
    std::vector<Dictionary> reports() const;

private:
    void send_echo_state();
    void on_echo_equip(const Dictionary& payload);
    void on_echo_activate(const Dictionary& payload);
    void on_chat(const Dictionary& payload);

    StubServer& _server;
    bool _echoes = true;
    std::array<String, 2> _equipped{UNLOCKED[0], ""};
    size_t _seen = 0;
};
