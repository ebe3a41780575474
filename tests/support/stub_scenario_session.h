// The stand-in server's whole play session at noon, for a scripted run through the game: the
// default scenario's login and walking (briskly), the fight's goblin standing by the plaza, a
// pack with a sword that a use equips, the town crier's talk and the logout answered. The trees
// and social scenarios run beside it (chops, chat said back, reports kept).
#pragma once

#include <array>
#include <chrono>

#include "platform/core/variant.h"
#include "support/stub_scenario.h"
#include "support/stub_server.h"

class StubSessionScenario {
public:
    // Tiles a tick: a zone border is some fifty tiles from the plaza. Any farther than this and
    // the client would jump rather than glide.
    static constexpr int STRIDE = 5;
    static constexpr const char* SWORD = "bronze_sword";
    static constexpr const char* NPC_ID = "town_crier";
    static constexpr std::array<const char*, 2> CRIER_PAGES = {
        "Hear ye! The furnace east of the plaza is lit for all.",
        "Mind the goblin by the well, and keep to the paths."};
    // The pack and the goblin come this many ticks after world entry, once the world stands.
    static constexpr int SETTLE_TICKS = 2;

    // Scripts `server`'s answers; the server must outlive the scenario.
    explicit StubSessionScenario(StubServer& server);

    // Takes in new calls, answers them and sends what a tick brings when one is due; call it often.
    void poll();

    // The pack as the server keeps it: the sword in the first slot and two ores after it, or the
    // first slot empty and the sword worn.
    static Dictionary inventory_payload(bool sword_worn);

private:
    void take(const StubCall& call);
    void send_tick();

    StubServer& _server;
    StubScenario _walk;
    bool _in_world = false;
    bool _sword_worn = false;
    bool _attacking = false;
    int _goblin_hp = 0;
    int _page = -1;  // the crier's page shown; -1 while not talking
    int _tick = 0;
    size_t _seen = 0;
    std::chrono::steady_clock::time_point _next_tick;
};
