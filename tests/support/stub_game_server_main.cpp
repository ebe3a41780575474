// The stand-in game server with its default scenario (a small server in the town, its dials and
// its chat answers), or with one of the focused scenarios: "walk" (the plaza with company, trees,
// Will points and XP, echo and chat answers), a fight, a whole play session or the bestiary, to
// try the client against by hand. The content root (CLIENT_CONTENT_ROOT unless given) holds the
// placement and zone files it shares with the client. The default world's crops grow a stage
// every three ticks, so a harvest comes seconds after planting.
//   stub_game_server [--port 7777] [--log-calls] [--scenario world|walk|fight|session|bestiary]
//                    [--content-root DIR] [--alone] [--world-time UNIX_SECONDS]
// --alone leaves out the walk's company (a still world to measure at rest); --world-time sends
// that day clock with the world entry of the walk or the default world (noon or midnight). Either
// alone chooses the walk when no scenario is named.
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/core/content_files.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "shared/constants.h"
#include "shared/net_msg.h"
#include "support/stub_scenario.h"
#include "support/stub_scenario_bestiary.h"
#include "support/stub_scenario_fight.h"
#include "support/stub_scenario_progress.h"
#include "support/stub_scenario_puzzles.h"
#include "support/stub_scenario_session.h"
#include "support/stub_scenario_social.h"
#include "support/stub_scenario_trees.h"
#include "support/stub_scenario_world.h"
#include "support/stub_server.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

bool is_scenario(std::string_view name) {
    return name == "world" || name == "walk" || name == "fight" || name == "session" || name == "bestiary";
}
void on_signal(int) {
    g_stop = 1;
}

// One line per message a client sent; secrets are never written out.
void log_new_calls(const StubServer& server, size_t& seen) {
    const std::vector<StubCall> calls = server.calls();
    for (; seen < calls.size(); ++seen) {
        Dictionary shown = calls[seen].payload();
        for (const char* secret : {"password", "session_token"}) {
            if (shown.has(secret)) shown[secret] = "(hidden)";
        }
        // A report's screenshot is logged by its size only.
        if (shown.get("shot").is_bytes())
            shown["shot"] = str_format("(%zu bytes)", shown.get("shot").as_bytes().size());
        log_info("StubGameServer",
                 str_format("Received %lld %s", static_cast<long long>(calls[seen].msg_type()),
                            Json::stringify(Variant(shown)).c_str()));
    }
}

// One line per message sent but the ticks, so a log shows what the client was told.
void log_new_sent(const StubServer& server, size_t& seen) {
    const std::vector<StubReply> sent = server.sent();
    for (; seen < sent.size(); ++seen) {
        if (sent[seen].msg_type == NetMsg::MSG_TICK_STATE) continue;
        log_info("StubGameServer", str_format("Sent %d %s", sent[seen].msg_type,
                                              Json::stringify(Variant(sent[seen].payload)).c_str()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    StubServer::Options options;
    options.port = Constants::SERVER_PORT;
    bool log_calls = false;
    std::string_view chosen;
    bool alone = false;
    std::optional<double> world_time;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--log-calls") {
            log_calls = true;
            continue;
        }
        if (arg == "--scenario" && i + 1 < argc && is_scenario(argv[i + 1])) {
            chosen = argv[++i];
            continue;
        }
        if (arg == "--content-root" && i + 1 < argc) {
            ContentFiles::set_root(argv[++i]);
            continue;
        }
        if (arg == "--alone") {
            alone = true;
            continue;
        }
        if (arg == "--world-time" && i + 1 < argc) {
            const std::string_view value = argv[++i];
            double t = 0.0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), t);
            if (ec == std::errc() && end == value.data() + value.size() && std::isfinite(t)) {
                world_time = t;
                continue;
            }
        }
        if (arg == "--port" && i + 1 < argc) {
            const std::string_view value = argv[++i];
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), options.port);
            if (ec == std::errc() && end == value.data() + value.size() && options.port >= 0 &&
                options.port <= 65535)
                continue;
        }
        std::fprintf(
            stderr,
            "usage: stub_game_server [--port N] [--log-calls] [--scenario world|walk|fight|session|bestiary] "
            "[--content-root DIR] [--alone] [--world-time UNIX_SECONDS]  (port 0: any free port)\n");
        return 2;
    }
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);

    StubServer server(options);
    if (server.port() == 0) return 1;
    // The world answers for its trees, XP and Will points itself; the focused scenarios have the
    // trees and the plain XP beside them.
    std::optional<StubWorldScenario> world;
    std::optional<StubScenario> scenario;
    std::optional<StubFightScenario> fight_scenario;
    std::optional<StubSessionScenario> session_scenario;
    std::optional<StubBestiaryScenario> bestiary_scenario;
    std::optional<StubTreeScenario> trees;
    std::optional<StubProgressScenario> progress;
    std::optional<StubPuzzleScenario> dials;
    if (chosen.empty() && (alone || world_time)) chosen = "walk";
    if (chosen.empty() || chosen == "world") {
        world.emplace(server, 41, world_time);
        dials.emplace(server, StubWorldScenario::dials());
    } else {
        if (chosen == "fight") {
            fight_scenario.emplace(server);
        } else if (chosen == "session") {
            session_scenario.emplace(server);
        } else if (chosen == "bestiary") {
            bestiary_scenario.emplace(server);
        } else {
            scenario.emplace(server, /*company=*/!alone);
            if (world_time) {
                Dictionary login_ok = StubScenario::login_ok();
                login_ok["world_time"] = *world_time;
                StubScenario::answer_world_entry(server, login_ok);
            }
        }
        trees.emplace(server);
        progress.emplace(server);
    }
    // The default world keeps its character's echoes itself.
    StubSocialScenario social(server, /*echoes=*/!world);
    size_t seen = 0, sent_seen = 0;
    log_info("StubGameServer", str_format("Listening on %s.", server.url().c_str()));
    while (!g_stop) {
        if (world) world->poll();
        if (dials) dials->poll();
        if (scenario) scenario->poll();
        if (fight_scenario) fight_scenario->poll();
        if (session_scenario) session_scenario->poll();
        if (bestiary_scenario) bestiary_scenario->poll();
        if (trees) trees->poll();
        if (progress) progress->poll();
        social.poll();
        if (log_calls) {
            log_new_calls(server, seen);
            log_new_sent(server, sent_seen);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    log_info("StubGameServer", "Stopped.");
    return 0;
}
