// A client in a panel test's tree: every message its network handler would send is recorded,
// and every game message it posts is collected.
#pragma once

#include <memory>
#include <vector>

#include "client/client.h"
#include "client/network_handler.h"
#include "client/recorded_sends.h"
#include "client/ui/panel_fixture.h"

class ClientTest : public PanelTest {
protected:
    ClientTest() {
        Client::register_scenes();
        add_settings();
        client = add(std::make_unique<Client>());
        client->get_network_handler()->set_sender([this](int32_t type, const Dictionary& payload) {
            sent.push_back({type, payload});
            return true;
        });
        client->game_message_posted.connect([this](const String& m) { messages.push_back(m); });
    }

    Client* client = nullptr;
    std::vector<Sent> sent;
    std::vector<String> messages;
};
