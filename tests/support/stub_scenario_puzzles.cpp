// Dial turns, answered at once with the whole puzzle's positions.
#include "support/stub_scenario_puzzles.h"

#include "shared/net_msg.h"
#include "shared/quests/puzzle_db.h"

// Keeps the dials' positions and answers each use of a station with a state message. Calls
// received before construction are skipped, and _seen ensures that a use turns its dial only once.
StubPuzzleScenario::StubPuzzleScenario(StubServer& server, std::vector<Dial> dials)
    : _server(server), _dials(std::move(dials)), _seen(server.calls().size()) {}

void StubPuzzleScenario::poll() {
    const std::vector<StubCall> calls = _server.calls();
    for (; _seen < calls.size(); ++_seen) {
        const StubCall& call = calls[_seen];
        if (call.msg_type() != NetMsg::MSG_PUZZLE_INTERACT) continue;
        const String station_id = call.payload().get_string("station_id", "");
        for (Dial& dial : _dials) {
            if (dial.station_id != station_id) continue;
            const size_t symbols = PuzzleDB::get_puzzle(dial.puzzle_id).symbols.size();
            // Wraps after the last symbol: with 3 symbols, position 2 goes to 3 % 3 = 0. A puzzle
            // without symbols stays at 0, which avoids a modulo by zero.
            dial.position =
                symbols ? static_cast<int>((static_cast<size_t>(dial.position) + 1) % symbols) : 0;
            Dictionary positions;
            // Pieces of other puzzles are left out of the message.
            for (const Dial& d : _dials)
                if (d.puzzle_id == dial.puzzle_id) positions[d.piece_id] = d.position;
            _server.send(NetMsg::MSG_PUZZLE_STATE,
                         Dictionary{{"puzzle", dial.puzzle_id}, {"dials", positions}});
        }
    }
}
