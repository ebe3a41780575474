// A client over a recording network handler, in the world and moved by ticks built from records:
// the fixture of the tick handler's tests and of the requests that wait on ticks.
#pragma once

#include <vector>

#include "client/client_fixture.h"
#include "shared/tick_codec.h"

class WorldTickTest : public ClientTest {
protected:
    // Town tiles: the zone's origin is (160, 384).
    static constexpr Vector2i HOME{200, 420};
    static constexpr int OTHER = 77;

    struct Rec {
        int id;
        Vector2i tile;
        int hp = 10;
        bool moving = false;
    };

    WorldTickTest() { me = client->get_local_peer_id(); }

    void enter_world() {
        client->_on_login_succeeded(Dictionary{{"zone", "town"}, {"username", "me"}});
        frame();
        sent.clear();
    }
    void tick(const std::vector<Rec>& players, const std::vector<Rec>& enemies = {}) {
        PackedInt32Array p;
        PackedInt32Array e;
        for (const Rec& r : players) TickCodec::put_player(p, r.id, r.tile, r.hp, r.moving, false);
        for (const Rec& r : enemies) TickCodec::put_enemy(e, r.id, r.tile, r.hp);
        client->_on_tick_state(Dictionary{{"p", p}, {"e", e}});
    }
    void info(const Array& players, const Array& enemies = {}) {
        client->_on_entity_info(Dictionary{{"p", players}, {"e", enemies}});
    }
    void stand(Vector2i tile) { tick({{me, tile}}); }
    void walk(Vector2i tile) { tick({{me, tile, 10, true}}); }

    int me = 0;
};
