// The talking NPCs of every zone as the stand-in server knows them: read from the same zone files
// the client draws them from, so a server's reach checks for talk, shops and pickpockets measure
// from where the client shows each figure.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"
#include "platform/core/vector2.h"
#include "platform/core/vector2i.h"

class StubScenarioNpcs {
public:
    struct Npc {
        String home_key;  // the figure's node name, which pickpocket requests carry
        String npc_id;
        String shop_id;
        String pickpocket;  // a pickpocket target key, "" when nobody may pick this pocket
        Vector2i tile;      // world tile: its position divided by the tile size
        Vector2i body;      // the tile above when it stands on a tile's lower edge, else `tile`
        int roam = 0;       // tiles it may wander from home, which the server does not follow
    };

    // Every zone file below the content root; a zone without a file has no NPCs.
    StubScenarioNpcs();

    const std::vector<Npc>& all() const { return _npcs; }
    // The first NPC that `match` takes and that stands within `range` tiles of `from`, counting
    // its roam; nothing when none does.
    const Npc* in_reach(const std::function<bool(const Npc&)>& match, Vector2i from, int range) const;

private:
    void read_layers(const Array& layers, std::string_view zone_id, Vector2 offset, int depth);

    std::vector<Npc> _npcs;
};
