// One skill and one mastery, so both curves of the skills window show something.
#include "support/stub_scenario_progress.h"

#include "shared/net_msg.h"

// Sends fixed Will and XP totals each time a character is selected or created. Counting starts at
// the calls the server already holds, so an earlier world entry gets no answer, and _seen then
// moves past each call once.
StubProgressScenario::StubProgressScenario(StubServer& server)
    : _server(server), _seen(server.calls().size()) {}

void StubProgressScenario::poll() {
    const std::vector<StubCall> calls = _server.calls();
    for (; _seen < calls.size(); ++_seen) {
        const int64_t type = calls[_seen].msg_type();
        if (type != NetMsg::MSG_SELECT_CHARACTER && type != NetMsg::MSG_CREATE_CHARACTER) continue;
        _server.send(NetMsg::MSG_WILL_UPDATE, Dictionary{{"wp_current", WP_CURRENT}, {"wp_max", WP_MAX}});
        _server.send(NetMsg::MSG_XP_GAIN, Dictionary{{"skill", "melee"}, {"total_xp", MELEE_XP}});
        _server.send(NetMsg::MSG_XP_GAIN,
                     Dictionary{{"skill", "provisioning"}, {"total_xp", PROVISIONING_XP}});
    }
}
