// The stand-in server's Will points and XP: on world entry it tells the player's Will points and
// a few XP totals, as the server does after its login answer. It runs beside a StubScenario on
// the same server (echoes are the social scenario's).
#pragma once

#include "support/stub_server.h"

class StubProgressScenario {
public:
    static constexpr int WP_CURRENT = 24;
    static constexpr int WP_MAX = 30;
    static constexpr int MELEE_XP = 100;
    static constexpr int PROVISIONING_XP = 345;

    // Answers what `server` receives from now on; the server must outlive the scenario.
    explicit StubProgressScenario(StubServer& server);

    // Takes in new calls and answers them; call it often.
    void poll();

private:
    StubServer& _server;
    size_t _seen = 0;
};
