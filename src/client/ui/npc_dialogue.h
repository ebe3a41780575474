// A dialogue the client holds itself and answers without the server: who speaks, what they say
// and the answers on offer.
#pragma once

#include <span>
#include <string_view>

#include "client/ui/npc_choice.h"

struct NpcDialogue {
    std::string_view npc_id{};
    std::string_view speaker = "???";
    std::string_view text = "...";
    std::span<const NpcChoice> choices{};
};
