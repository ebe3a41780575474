// The stand-in server's puzzle dials: each use of a dial station turns that dial to its next
// symbol and tells the client where every dial of its puzzle now stands. It runs beside a
// StubScenario on the same server.
#pragma once

#include <vector>

#include "platform/core/variant.h"
#include "support/stub_server.h"

class StubPuzzleScenario {
public:
    struct Dial {
        String station_id;  // the id the client sends when the dial is used
        String puzzle_id;
        String piece_id;
        int position = 0;
    };

    // Answers the puzzle uses `server` receives from now on; the server must outlive the scenario.
    StubPuzzleScenario(StubServer& server, std::vector<Dial> dials);

    // Takes in new puzzle uses and answers each; call it often.
    void poll();

    const std::vector<Dial>& dials() const { return _dials; }

private:
    StubServer& _server;
    std::vector<Dial> _dials;
    size_t _seen = 0;
};
