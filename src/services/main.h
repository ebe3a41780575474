// The start-up switch: picks the first scene from the command-line user arguments. The
// first match wins, and every change happens at the end of the frame.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/node.h"

class Main : public Node {
public:
    static constexpr std::string_view SERVER_SCENE = "server/Server";
    static constexpr std::string_view QUEST_BOT_SCENE = "tools/bot/QuestBot";
    static constexpr std::string_view BOT_CLIENT_SCENE = "tools/bot/BotClient";
    static constexpr std::string_view CLIENT_SCENE = "client/Client";
    static constexpr std::string_view AUTOPILOT_SCENE = "tools/recorder/Autopilot";
    static constexpr std::string_view AUTOPILOT_PREFIX = "--autopilot=";

    struct Start {
        std::string_view scene;
        bool autopilot = false;
        bool operator==(const Start&) const = default;
    };

    explicit Main(std::vector<String> user_args = {});

    // What the arguments select, tested in the order "--server", "--questbot", "--botclient",
    // then any argument beginning "--autopilot="; otherwise the client.
    static Start choose(const std::vector<String>& user_args);

    // Ends the process with `exit_code` once the frame is over.
    void quit_process(int exit_code = 0);

protected:
    void _enter_tree() override;

private:
    void start(Start start);

    std::vector<String> _user_args;
};
