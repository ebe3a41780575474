// The stub server as a program, for trying the client by hand on 127.0.0.1:
//   stub_server_cli [--port 7777] [--id 2] [--answer TYPE=REPLY_TYPE:{json payload}]...
// It prints every call it receives and answers each listed message type with its replies.
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <string_view>

#include "platform/core/json.h"
#include "support/stub_server.h"

namespace {

// Turns command-line options into a scripted StubServer and prints the calls it records until a
// stop signal arrives. All options are parsed before the server exists, and any bad one ends the
// program with the usage text and exit code 2. Numbers must fill their whole text, so "77x" is
// rejected. The main thread then only polls the server's call list; the server's own thread does
// the network work.
bool read_int(std::string_view s, int& out) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// "TYPE=REPLY_TYPE:{json}"
bool read_answer(std::string_view s, int& type, StubReply& reply) {
    const size_t eq = s.find('=');
    // Looks for the colon from the '=' on, and the first one found ends the reply type, so colons
    // inside the JSON do no harm. In 5=6:{"a":1} the marks are at 1 and 3, giving type 5, reply
    // type 6 and JSON from position 4.
    const size_t colon = s.find(':', eq == std::string_view::npos ? 0 : eq);
    if (eq == std::string_view::npos || colon == std::string_view::npos) return false;
    if (!read_int(s.substr(0, eq), type) || !read_int(s.substr(eq + 1, colon - eq - 1), reply.msg_type)) {
        return false;
    }
    const auto payload = Json::parse(s.substr(colon + 1));
    if (!payload || !payload->is_dict()) return false;
    reply.payload = payload->as_dict();
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: stub_server_cli [--port N] [--id N] [--answer TYPE=REPLY_TYPE:{json}]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    StubServer::Options options;
    options.port = 7777;
    int id = 2;
    std::map<int, std::vector<StubReply>> answers;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--port" && has_value) {
            if (!read_int(argv[++i], options.port) || options.port < 1 || options.port > 65535)
                return usage();
        } else if (arg == "--id" && has_value) {
            if (!read_int(argv[++i], id) || id < 2) return usage();
        } else if (arg == "--answer" && has_value) {
            int type = 0;
            StubReply reply;
            if (!read_answer(argv[++i], type, reply)) return usage();
            // Repeating --answer for one type adds replies, sent in command-line order.
            answers[type].push_back(reply);
        } else {
            return usage();
        }
    }

    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // before the server thread starts, so it inherits it

    StubServer server(options);
    // Port 0 means that listening failed; the server has already logged why.
    if (server.port() == 0) return 1;
    server.set_assign_id(id);
    for (auto& [type, replies] : answers) server.answer(type, replies);
    std::printf("Stub server on %s (Ctrl-C stops it)\n", server.url().c_str());
    std::fflush(stdout);

    // Print calls as they come, until a stop signal.
    size_t shown = 0;
    // A tenth of a second, in nanoseconds.
    timespec tick{0, 100 * 1000 * 1000};
    for (;;) {
        const auto calls = server.calls();
        // The call list only grows, so an index is enough to print each call once.
        for (; shown < calls.size(); ++shown) {
            const StubCall& c = calls[shown];
            std::printf("%s channel %lld %s\n", c.method.c_str(), static_cast<long long>(c.channel),
                        Json::stringify(Variant(c.args)).c_str());
        }
        std::fflush(stdout);
        // Doubles as the pause between polls: it returns the signal's number, or -1 on a timeout.
        // A blocked signal stays pending, so one sent during printing is still seen.
        if (sigtimedwait(&stop, nullptr, &tick) > 0) break;
    }
    return 0;
}
